// Fuzz entry point of the reference-data readers. Every input is read as each of the five
// files. Whatever the text, a reader gives at most the record limit, every number it gives
// is finite (text that is not numeric reads as 0), and the browsers' texts can be made
// from every record.
#include "fuzz_support.h"
#include "refdata.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

void RequireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        Require(std::isfinite(v));
}

template <class Entry> void RequireWithinLimit(const std::vector<Entry>& entries)
{
    Require(entries.size() <= std::size_t(kMaxReferenceRecords));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const std::vector<DiffusivityEntry> diffusivities = ParseDiffusivityData(bytes);
    RequireWithinLimit(diffusivities);
    for (const DiffusivityEntry& e : diffusivities)
        RequireFinite({e.MolecularWeight, e.Diffusivity});

    const std::vector<SkinThicknessEntry> thicknesses = ParseSkinThicknessData(bytes);
    RequireWithinLimit(thicknesses);
    for (const SkinThicknessEntry& e : thicknesses)
        for (const ThicknessValue* t : {&e.StratumCorneum, &e.Epidermis, &e.WholeSkin})
            Require(!ThicknessText(*t).isEmpty());

    const std::vector<SkinPermeationEntry> permeations = ParseSkinPermeationData(bytes);
    RequireWithinLimit(permeations);
    for (const SkinPermeationEntry& e : permeations) {
        RequireFinite({e.MolecularWeight, e.Dsc, e.Dvs, e.Kscvs, e.Cs});
        Require(!PartitionText(e.PartitionOW).isEmpty());
        for (double v : {e.Dsc, e.Dvs, e.Kscvs, e.Cs})
            Require(!GivenValueText(v, u',').isEmpty());
    }

    const std::vector<PkDataEntry> pk = ParsePkData(bytes);
    RequireWithinLimit(pk);
    for (const PkDataEntry& e : pk)
        RequireFinite({e.V1, e.V2, e.V3, e.K10, e.K12, e.K21, e.K13, e.K31});

    RequireWithinLimit(ParseReferences(bytes));
    return 0;
}
