// Fuzz entry point of the reference-data readers. Every input is read as each of the five
// files. Whatever the text, a reader gives at most the record limit, every number it gives
// is a finite magnitude (a value in another form is refused, never read as 0), a refusal says
// why, and the browsers' texts can be made from every record.
#include "fuzz_support.h"
#include "refdata.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

void RequireMagnitudes(std::initializer_list<double> values)
{
    for (double v : values)
        Require(std::isfinite(v) && v >= 0);
}

template <class Entry> void RequireWellFormed(const ReferenceList<Entry>& list)
{
    Require(list.entries.size() <= std::size_t(kMaxReferenceRecords));
    Require(list.ok == list.message.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const ReferenceList<DiffusivityEntry> diffusivities = ParseDiffusivityData(bytes);
    RequireWellFormed(diffusivities);
    for (const DiffusivityEntry& e : diffusivities.entries)
        RequireMagnitudes({e.MolecularWeight, e.Diffusivity});

    const ReferenceList<SkinThicknessEntry> thicknesses = ParseSkinThicknessData(bytes);
    RequireWellFormed(thicknesses);
    for (const SkinThicknessEntry& e : thicknesses.entries)
        for (const ThicknessValue* t : {&e.StratumCorneum, &e.Epidermis, &e.WholeSkin})
            Require(!ThicknessText(*t).isEmpty() && !ThicknessText(*t).contains(QStringLiteral("+/- -")));

    const ReferenceList<SkinPermeationEntry> permeations = ParseSkinPermeationData(bytes);
    RequireWellFormed(permeations);
    for (const SkinPermeationEntry& e : permeations.entries) {
        RequireMagnitudes({e.MolecularWeight, e.Dsc, e.Dvs, e.Kscvs, e.Cs});
        Require(!PartitionText(e.PartitionOW).isEmpty());
        for (double v : {e.Dsc, e.Dvs, e.Kscvs, e.Cs})
            Require(!GivenValueText(v, u',').isEmpty());
    }

    const ReferenceList<PkDataEntry> pk = ParsePkData(bytes);
    RequireWellFormed(pk);
    for (const PkDataEntry& e : pk.entries)
        RequireMagnitudes({e.V1, e.V2, e.V3, e.K10, e.K12, e.K21, e.K13, e.K31});

    RequireWellFormed(ParseReferences(bytes));
    return 0;
}
