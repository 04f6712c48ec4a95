#include "refusedvalues.h"

#include "captions.h"
#include "defaults.h"
#include "noderule.h"
#include "numberformat.h"
#include "pagestore.h"
#include "units.h"

namespace {

const QString kPeak = QStringLiteral("txt6P(7)");
const QString kUptake = QStringLiteral("txt2P(3)");
const QString kStratumCorneum = QStringLiteral("txt2P(0)");

// Box `name` as the page shows it: a depth as typed, with its unit ("0.35 mm"), another box by
// its text.
QString Shown(const QString& name, const PageValues& values, const PageReading& reading)
{
    const PageField* field = FindPageField(name);
    if (field != nullptr && field->Unit == UnitKind::Length) {
        if (QString depth = DepthAsTyped(name, reading, values.DecimalSeparator); !depth.isEmpty())
            return depth;
    }
    return values.Boxes.value(name).Text.trimmed();
}

// The name a fault gives the box it is measured against: the caption, or how the page's
// line names it ("Skin Thickness (Distance to Dermal Microcirculation)").
QString OtherName(const BoxFault& fault, const PageNames& names)
{
    const QString caption = names.Box(fault.Other);
    return fault.OtherAs.isEmpty() ? caption : fault.OtherAs.arg(caption);
}

// Where the values a note offers place what the run computed as it had it: on the run's mesh
// only, which the options set for every run.
QString OnItsMesh(int mesh)
{
    if (MeshCountOffered(mesh))
        return QStringLiteral(" on a mesh of %1 divisions, the run's: run it with %1 as the Mesh (Division) Number of "
                              "Diffusion Layer in Tools > Options.")
            .arg(mesh);
    return QStringLiteral(" on a mesh of %1 divisions, the run's, which Tools > Options does not offer: on the meshes "
                          "it offers the results differ.")
        .arg(mesh);
}

// `bottom` cm as a distance the page takes for the bottom of the layer from `top` cm: its general
// text, or every digit where that text would lie below the bottom by the node rule.
QString BottomText(double top, double bottom, QChar separator)
{
    const QString general = FormatGeneralDouble(bottom, separator);
    const std::optional<double> read = ParseLocaleDouble(general, separator);
    if (read && !pmsd::liesBelowBottom(top, bottom, *read))
        return general;
    return FormatShortestDouble(bottom, separator);
}

QString PeakNote(const BoxFault& fault, const PageReading& reading, const PageValues& values,
                 const PageRecords& records, int mesh, const PageNames& names, QChar separator)
{
    const std::optional<double> bottom = reading.BoxInBaseUnit(fault.Other);
    const std::optional<double> peak = reading.Box(fault.Box);
    if (!bottom || !peak)
        return {};
    const bool oneLayer = records.ModelChoice.SkinLayers != 0;
    double top = 0.0;
    if (!oneLayer) {
        const std::optional<double> stratumCorneum = reading.BoxInBaseUnit(kStratumCorneum);
        if (!stratumCorneum || !(*bottom > *stratumCorneum))
            return {};
        top = *stratumCorneum;
    }
    const QString bound = OtherName(fault, names);
    const QString text = QStringLiteral("The %1 on the %2 page, %3, lies below the skin's bottom, the %4 of %5.")
                             .arg(names.Box(fault.Box), names.Page(fault.Page),
                                  DepthAsTyped(fault.Box, reading, separator), bound,
                                  Shown(fault.Other, values, reading));
    // The run put the peak on the node the engine's rule gives it; a peak at the bottom takes the
    // same node unless the run's peak lay a whole spacing or more below the bottom.
    if (pmsd::nodeAtDepthOnMesh(oneLayer, top, *bottom, *peak, mesh)
        == pmsd::nodeAtDepthOnMesh(oneLayer, top, *bottom, *bottom, mesh))
        return text
               + QStringLiteral(" Its run cut the peak of enzyme activity at the skin's bottom: a distance of %1 cm, "
                                "equal to the %2, places the peak where the run had it")
                     .arg(BottomText(top, *bottom, separator), bound)
               + OnItsMesh(mesh);
    return text
           + QStringLiteral(" Its run cut the peak of enzyme activity at the skin's bottom, on the bottom node of its "
                            "mesh of %1 divisions, which no distance the page accepts reaches: these results cannot be "
                            "computed again.")
                 .arg(mesh);
}

QString UptakeNote(const BoxFault& fault, const PageReading& reading, const PageValues& values, int mesh,
                   const PageNames& names, QChar separator)
{
    const std::optional<double> thickness = reading.BoxInBaseUnit(fault.Other);
    const int unit = reading.UnitIndex(fault.Box);
    if (!thickness || mesh < 1 || unit < 0)
        return {};
    // The run placed a one-layer uptake at or below the skin's bottom on node 10 of a mesh of 10,
    // 0.9 of the thickness down, and that on its own mesh on the node nearest to it: the
    // (9·mesh + 5) div 10 spacings below the surface.
    const int spacings = (9 * mesh + 5) / 10;
    const double depth = *thickness * spacings / mesh;
    const QString depthText = FormatGeneralDouble(ConvertUnit(UnitKind::Length, 0, unit, depth), separator)
                              + QLatin1Char(' ') + LengthUnitText(unit);
    const QString share = 10 * spacings == 9 * mesh ? QStringLiteral(", nine tenths of the skin's thickness")
                                                    : QString();
    return QStringLiteral("The %1 on the %2 page, %3, does not lie inside the skin, above its bottom, the %4 of %5. "
                          "Its run took the blood up at %6%7: a depth of %6 places the uptake where the run had it")
               .arg(names.Box(fault.Box), names.Page(fault.Page), Shown(fault.Box, values, reading),
                    OtherName(fault, names), Shown(fault.Other, values, reading), depthText, share)
           + OnItsMesh(mesh);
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
        note = UptakeNote(fault, reading, values, meshCount, names, decimalSeparator);
    if (!note.isEmpty())
        return note;
    return QStringLiteral("The %1 on the %2 page is %3; the page needs %4.")
        .arg(names.Box(fault.Box), names.Page(fault.Page), Shown(fault.Box, values, reading),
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
