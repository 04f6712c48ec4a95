#include "refusedvalues.h"

#include "captions.h"
#include "defaults.h"
#include "numberformat.h"
#include "pagestore.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kPeak = QStringLiteral("txt6P(7)");
const QString kUptake = QStringLiteral("txt2P(3)");
const QString kStratumCorneum = QStringLiteral("txt2P(0)");

// The unit box `name` shows its value in, as the message names it ("mm"); empty for a box
// without a unit list.
QString UnitText(const QString& name, const PageValues& values, const PageRecords& records)
{
    const PageField* field = FindPageField(name);
    if (field == nullptr || field->UnitList.isEmpty() || field->Unit != UnitKind::Length)
        return {};
    int unit = values.Choice(field->UnitList);
    if (unit < 0)
        unit = field->UnitIndex(const_cast<PageRecords&>(records));  // read only
    return LengthUnitName[unit].remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// Box `name` as the page shows it, with its unit: "0.02 cm".
QString ShownWithUnit(const QString& name, const PageValues& values, const PageRecords& records)
{
    const QString unit = UnitText(name, values, records);
    const QString text = values.Boxes.value(name).Text.trimmed();
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

// The name a fault gives the box it is measured against: the caption, or how the page's
// line names it ("Skin Thickness (Distance to Dermal Microcirculation)").
QString OtherName(const BoxFault& fault, const PageNames& names)
{
    const QString caption = names.Box(fault.Other);
    return fault.OtherAs.isEmpty() ? caption : fault.OtherAs.arg(caption);
}

// The engine's count of node spacings: within 1e-9 relative of a whole number it is that number.
double SnappedSpacings(double spacings)
{
    const double whole = std::round(spacings);
    return std::fabs(spacings - whole) <= 1e-9 * std::max(1.0, std::fabs(whole)) ? whole : spacings;
}

// True when a two-layer peak `peak` cm below the skin's bottom `bottom` (stratum corneum
// `stratumCorneum` thick, `mesh` divisions in the viable skin) sat on the node of a peak at the
// bottom: one less than a node spacing below it, or so deep that the count of spacings has no
// value. One deeper sat on the bottom node itself.
bool PeakSatAtTheBottomsNode(double peak, double stratumCorneum, double bottom, int mesh)
{
    const double spacings = SnappedSpacings(mesh * (peak - stratumCorneum) / (bottom - stratumCorneum));
    return !std::isfinite(spacings) || std::trunc(spacings) <= mesh;
}

QString PeakNote(const BoxFault& fault, const PageReading& reading, const PageValues& values,
                 const PageRecords& records, int mesh, const PageNames& names, QChar separator)
{
    const std::optional<double> bottom = reading.BoxInBaseUnit(fault.Other);
    if (!bottom)
        return {};
    const QString bound = OtherName(fault, names);
    QString text = QStringLiteral("The %1 on the %2 page, %3 cm, lies below the skin's bottom, the %4 of %5.")
                       .arg(names.Box(fault.Box), names.Page(fault.Page), values.Boxes.value(fault.Box).Text.trimmed(),
                            bound, ShownWithUnit(fault.Other, values, records));
    bool placed = true;
    if (records.ModelChoice.SkinLayers == 0) {
        const std::optional<double> stratumCorneum = reading.BoxInBaseUnit(kStratumCorneum);
        const std::optional<double> peak = reading.Box(fault.Box);
        if (!stratumCorneum || !peak || !(*bottom > *stratumCorneum))
            return {};
        placed = PeakSatAtTheBottomsNode(*peak, *stratumCorneum, *bottom, mesh);
    }
    if (placed)
        return text
               + QStringLiteral(" Its run cut the peak of enzyme activity at the skin's bottom: a distance of %1 cm, "
                                "equal to the %2, places the peak where the run had it.")
                     .arg(FormatGeneralDouble(*bottom, separator), bound);
    return text
           + QStringLiteral(" Its run cut the peak of enzyme activity at the skin's bottom, on the bottom node of its "
                            "mesh of %1 divisions, which no distance the page accepts reaches: these results cannot be "
                            "computed again.")
                 .arg(mesh);
}

QString UptakeNote(const BoxFault& fault, const PageReading& reading, const PageValues& values,
                   const PageRecords& records, int mesh, const PageNames& names, QChar separator)
{
    const std::optional<double> thickness = reading.BoxInBaseUnit(fault.Other);
    if (!thickness || mesh < 1)
        return {};
    // The run placed a one-layer uptake at or below the skin's bottom on node 10 of a mesh of 10,
    // 0.9 of the thickness down, and that on its own mesh on the node nearest to it: the
    // (9·mesh + 5) div 10 spacings below the surface.
    const int spacings = (9 * mesh + 5) / 10;
    const double depth = *thickness * spacings / mesh;
    const PageField* field = FindPageField(fault.Box);
    int unit = values.Choice(field->UnitList);
    if (unit < 0)
        unit = field->UnitIndex(const_cast<PageRecords&>(records));  // read only
    const QString depthText = FormatGeneralDouble(ConvertUnit(UnitKind::Length, 0, unit, depth), separator)
                              + QLatin1Char(' ') + UnitText(fault.Box, values, records);
    const QString share = 10 * spacings == 9 * mesh ? QStringLiteral(", nine tenths of the skin's thickness")
                                                    : QString();
    return QStringLiteral("The %1 on the %2 page, %3, does not lie inside the skin, above its bottom, the %4 of %5. "
                          "Its run took the blood up at %6%7: a depth of %6 places the uptake where the run had it.")
        .arg(names.Box(fault.Box), names.Page(fault.Page), ShownWithUnit(fault.Box, values, records),
             OtherName(fault, names), ShownWithUnit(fault.Other, values, records), depthText, share);
}

}  // namespace

QString RefusedValueNote(const BoxFault& fault, const PageValues& values, const PageRecords& records, int meshCount,
                         const PageNames& names, QChar decimalSeparator)
{
    const PageReading reading(values, records);
    QString note;
    if (fault.Box == kPeak && fault.Also == Relation::NotDeeper)
        note = PeakNote(fault, reading, values, records, meshCount, names, decimalSeparator);
    else if (fault.Box == kUptake && fault.Also == Relation::Shallower && records.ModelChoice.SkinLayers == 1)
        note = UptakeNote(fault, reading, values, records, meshCount, names, decimalSeparator);
    if (!note.isEmpty())
        return note;
    return QStringLiteral("The %1 on the %2 page is %3; the page needs %4.")
        .arg(names.Box(fault.Box), names.Page(fault.Page), ShownWithUnit(fault.Box, values, records),
             WantedText(fault, names.Box));
}

QString RefusedValuesMessage(const ModelState& state, const QString& fileName, const PageNames& names,
                             QChar decimalSeparator)
{
    if (!HoldsSimulationResults(state))
        return {};
    const PageRecords records = PageRecordsOf(state);
    const PageValues values = ShowPageValues(records, decimalSeparator);
    const std::vector<BoxFault> faults = PagesFaults(values, records);
    if (faults.empty())
        return {};
    QStringList lines;
    lines.append(QStringLiteral("\"%1\" was opened with results that cannot be shown beside its inputs: the pages now "
                                "refuse %2 the results were computed with.")
                     .arg(fileName, faults.size() == 1 ? QStringLiteral("a value") : QStringLiteral("values")));
    for (const BoxFault& fault : faults)
        lines.append(RefusedValueNote(fault, values, records, state.MeshCount, names, decimalSeparator));
    lines.append(
        QStringLiteral("Results are shown only beside the inputs they were computed from: Next waits until "
                       "the pages accept every value, and the results go once a value is entered, as the "
                       "case's inputs are then no longer theirs. Enter a value and run the case for results beside "
                       "it; nothing of the file changes until then."));
    return lines.join(QStringLiteral("\n\n"));
}
