// What an Open tells of a value its pages refuse beside the results of a run, checked against the
// engine's own node rule: the value it names places the peak or the uptake on the node the run
// that made the results had it on, worked by hand from that run's rule.
#include "refusedvalues.h"

#include "defaults.h"
#include "numberformat.h"
#include "pagestore.h"
#include "simsetup.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <optional>

namespace {

// Names a box by its control name and a page by its index, so that a note shows what it names.
const PageNames kNames{[](const QString& box) { return box; }, [](int page) { return QString::number(page); }};

// Page records of a case of `layers` (0 two, 1 one) in condition `condition` (0 in vivo, 1 in
// vitro): stratum corneum 0.002 cm and whole skin 0.02 cm for two layers, a skin of 0.002 cm for
// one, all in cm.
PageRecords Skin(qint16 layers, qint16 condition)
{
    PageRecords r = DefaultPageRecords();
    r.ModelChoice.SkinLayers = layers;
    r.ModelChoice.ModelType = layers;
    r.SkinParams.Condition = condition;
    r.SkinParams.Thickness1 = 0.002;
    r.SkinParams.Thickness1Unit = 0;
    r.SkinParams.DermalDepth = 0.02;
    r.SkinParams.DermalDepthUnit = 0;
    return r;
}

void AddPeak(PageRecords& r, double peak)
{
    r.ModelChoice.Metabolism = 1;
    r.MetabolismParams.Kinetics = 1;
    r.MetabolismParams.RateAB = 1e-4;
    r.MetabolismParams.EnzymeDistribution = 1;
    r.MetabolismParams.MaxActivityDepth = peak;
}

// The engine's set-up of the skin of `r` on a mesh of `mesh`, the peak and the uptake at `depth`.
pmsd::SimulationState EngineSkin(const PageRecords& r, int mesh, double depth)
{
    pmsd::SimulationInput in;
    in.meshCount = mesh;
    in.outputInterval = 3600;
    in.calcLength = 48;
    in.doses = {{0, 48, 20}};
    in.periodLength = {48};
    in.skinLayers = r.ModelChoice.SkinLayers;
    in.modelType = r.ModelChoice.SkinLayers;
    in.condition = r.SkinParams.Condition;
    in.thickness1 = r.SkinParams.Thickness1;
    in.dermalDepth = depth;
    in.subcutDepth = 0.05;
    in.dsc = 5e-11;
    in.dvs = 5e-8;
    in.ksc = 5;
    in.surfaceConc = 10000;
    in.matrixPartition = 1;
    in.surfaceConcRatio = {1.0};
    if (r.SkinParams.Clearance == 1) {
        in.clearance = 1;
        in.absorptionRate = 1e-4;
    } else {
        in.dermalDepth = r.ModelChoice.SkinLayers == 0 ? 0.02 : depth;
    }
    in.metabolism = 1;
    in.kinetics = 1;
    in.rateAB = 1e-4;
    in.enzymeDistribution = 1;
    in.maxActivityDepth = depth;
    pmsd::SimulationState st;
    st.in = in;
    std::string failure;
    EXPECT_TRUE(pmsd::setUpSimulation(st, &failure)) << failure;
    return st;
}

// The only fault of the pages of `r` on box `box`.
std::optional<BoxFault> FaultOf(const PageRecords& r, const QString& box)
{
    for (const BoxFault& fault : PagesFaults(ShowPageValues(r, QLatin1Char('.')), r)) {
        if (fault.Box == box)
            return fault;
    }
    return std::nullopt;
}

// The number a note names in "a distance of <x> cm" or "a depth of <x> cm", or none.
std::optional<double> NamedValue(const QString& note)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("a (?:distance|depth) of ([0-9.Ee+-]+) cm")).match(note);
    return match.hasMatch() ? ParseLocaleDouble(match.captured(1), QLatin1Char('.')) : std::nullopt;
}

// A one-layer peak below the skin sat, as the run's rule put every depth at or below the bottom,
// on node n, the last above the sink: a peak equal to the skin's thickness takes that node.
TEST(RefusedValueNote, AOneLayerPeakBelowTheSkinIsPlacedByAPeakAtItsThickness)
{
    struct Row {
        qint16 condition;
        int mesh;
        double peak;
    };
    const Row rows[] = {{0, 10, 0.01}, {1, 10, 0.01}, {0, 20, 0.0021}, {1, 50, 0.01}, {0, 40, 1e308}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "condition " << r.condition << ", mesh " << r.mesh << ", peak " << r.peak);
        PageRecords records = Skin(1, r.condition);
        AddPeak(records, r.peak);
        const std::optional<BoxFault> fault = FaultOf(records, QStringLiteral("txt6P(7)"));
        ASSERT_TRUE(fault.has_value());
        const QString note = RefusedValueNote(*fault, ShowPageValues(records, QLatin1Char('.')), records, r.mesh,
                                              kNames, QLatin1Char('.'));
        EXPECT_TRUE(note.contains(QStringLiteral("lies below the skin's bottom"))) << note.toStdString();
        const std::optional<double> named = NamedValue(note);
        ASSERT_TRUE(named.has_value()) << note.toStdString();
        EXPECT_EQ(*named, 0.002);
        const pmsd::SimulationState st = EngineSkin(records, r.mesh, *named);
        EXPECT_EQ(pmsd::nodeAtDepth(st, *named), r.mesh);
        EXPECT_EQ(pmsd::nodeAtDepth(st, r.peak), r.mesh);
    }
    PageRecords records = Skin(1, 0);
    AddPeak(records, 0.01);
    EXPECT_EQ(RefusedValueNote(*FaultOf(records, QStringLiteral("txt6P(7)")), ShowPageValues(records, QLatin1Char(',')),
                               records, 10, kNames, QLatin1Char(','))
                  .toStdString(),
              "The txt6P(7) on the 6 page, 0,01 cm, lies below the skin's bottom, the Skin Thickness (txt2P(2)) of "
              "0,002 cm. Its run cut the peak of enzyme activity at the skin's bottom: a distance of 0,002 cm, equal "
              "to the Skin Thickness (txt2P(2)), places the peak where the run had it on a mesh of 10 divisions, the "
              "run's: run it with 10 as the Mesh (Division) Number of Diffusion Layer in Tools > Options.");
}

// A one-layer uptake at or below the skin's bottom took the blood up on node 10 of a mesh of 10,
// placed on the run's own mesh on the node nearest to it: (9n + 5) div 10 spacings down, 0.9 of
// the skin on every mesh the options offer. The depth named takes that node now.
TEST(RefusedValueNote, AOneLayerUptakeBelowTheSkinIsPlacedByTheDepthItsRunUsed)
{
    struct Row {
        int mesh;
        double depth;  // as the case holds it, in cm
        const char* named;
        int node;  // of the run, worked by hand
    };
    const Row rows[] = {
        {10, 0.02, "0.0018", 10},
        {20, 0.002, "0.0018", 19},
        {40, 0.5, "0.0018", 37},
        {50, 0.02, "0.0018", 46},
        {15, 0.02, "0.00186666666666667", 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mesh " << r.mesh << ", depth " << r.depth);
        PageRecords records = Skin(1, 0);
        records.SkinParams.Clearance = 1;
        records.SkinParams.DermalDepth = r.depth;
        const std::optional<BoxFault> fault = FaultOf(records, QStringLiteral("txt2P(3)"));
        ASSERT_TRUE(fault.has_value());
        const QString note = RefusedValueNote(*fault, ShowPageValues(records, QLatin1Char('.')), records, r.mesh,
                                              kNames, QLatin1Char('.'));
        EXPECT_TRUE(note.contains(QStringLiteral("a depth of %1 cm places the uptake").arg(QLatin1String(r.named))))
            << note.toStdString();
        EXPECT_EQ(note.contains(QStringLiteral("nine tenths")), r.mesh % 10 == 0) << note.toStdString();
        const std::optional<double> named = NamedValue(note);
        ASSERT_TRUE(named.has_value()) << note.toStdString();
        EXPECT_EQ(EngineSkin(records, r.mesh, *named).uptakeNode, r.node);
    }
    // In the unit its box shows: 0.2 mm in a skin of 20 mcm.
    PageRecords records = Skin(1, 0);
    records.SkinParams.Clearance = 1;
    records.SkinParams.Thickness1 = 20;
    records.SkinParams.Thickness1Unit = 2;
    records.SkinParams.DermalDepth = 0.2;
    records.SkinParams.DermalDepthUnit = 1;
    EXPECT_EQ(RefusedValueNote(*FaultOf(records, QStringLiteral("txt2P(3)")), ShowPageValues(records, QLatin1Char('.')),
                               records, 10, kNames, QLatin1Char('.')),
              "The txt2P(3) on the 2 page, 0.2 mm, does not lie inside the skin, above its bottom, the Skin Thickness "
              "(txt2P(2)) of 20 mcm. Its run took the blood up at 0.018 mm, nine tenths of the skin's thickness: a "
              "depth of 0.018 mm places the uptake where the run had it on a mesh of 10 divisions, the run's: run it "
              "with 10 as the Mesh (Division) Number of Diffusion Layer in Tools > Options.");
}

// A two-layer peak below the skin's bottom, told as the page's refusal gives it (the whole skin
// of 0.02 cm in vitro its bound): less than one node spacing of the viable skin (0.018 cm / n)
// below the bottom, or too deep for its count of spacings to have a value, it sat on node 2, the
// node of a peak at the bottom; one spacing or more below, on node 1, which no peak the page
// accepts reaches. The engine's rule decides alike.
TEST(RefusedValueNote, ATwoLayerPeakBelowTheSkinIsPlacedOnlyWithinOneSpacingOfItsBottom)
{
    struct Row {
        int mesh;
        double peak;
        bool placed;
    };
    const Row rows[] = {
        {10, 0.0201, true}, {10, 0.0217, true},  {10, 0.0218, false}, {10, 0.03, false},
        {10, 0.2, false},   {10, 1e308, true},   {20, 0.0208, true},  {20, 0.0209, false},
        {50, 0.0203, true}, {50, 0.0204, false}, {20, 1e300, false},
    };
    const BoxFault fault{QStringLiteral("txt6P(7)"), 6, BoxRule::None, Relation::NotDeeper,
                         QStringLiteral("txt2P(1)"), {}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mesh " << r.mesh << ", peak " << r.peak);
        PageRecords records = Skin(0, 1);
        AddPeak(records, r.peak);
        const QString note = RefusedValueNote(fault, ShowPageValues(records, QLatin1Char('.')), records, r.mesh, kNames,
                                              QLatin1Char('.'));
        EXPECT_TRUE(note.contains(QStringLiteral("lies below the skin's bottom, the txt2P(1) of 0.02 cm")))
            << note.toStdString();
        const pmsd::SimulationState st = EngineSkin(records, r.mesh, 0.02);
        EXPECT_EQ(pmsd::nodeAtDepth(st, r.peak) == pmsd::nodeAtDepth(st, 0.02), r.placed);
        EXPECT_EQ(pmsd::nodeAtDepth(st, r.peak), r.placed ? 2 : 1);
        if (r.placed) {
            EXPECT_EQ(NamedValue(note), 0.02) << note.toStdString();
        } else {
            EXPECT_EQ(NamedValue(note), std::nullopt) << note.toStdString();
            EXPECT_TRUE(
                note.endsWith(QStringLiteral("on the bottom node of its mesh of %1 divisions, which no distance "
                                             "the page accepts reaches: these results cannot be computed again.")
                                  .arg(r.mesh)))
                << note.toStdString();
        }
    }
}

// The value a note offers is one the page takes: entered in its box, in the unit the note names,
// the page accepts it, also where the bound is typed in another unit (a whole skin of 0.7 mm lies
// 0.06999999999999999 cm down, and the note offers 0.07 cm). Every note names the run's mesh and
// how to set it, or that the options do not offer it.
TEST(RefusedValueNote, OffersAValueThePageTakesOnTheRunsMesh)
{
    struct Row {
        const char* what;
        qint16 layers, condition, clearance;
        double bound;  // the skin's bottom in `unit`
        qint16 unit;
        const char* box;
        double value;  // cm for the peak; for the uptake in `unit`
        int mesh;
        const char* mesh_told;
    };
    const char* const offered = "run it with %1 as the Mesh (Division) Number of Diffusion Layer in Tools > Options.";
    const char* const notOffered = "which Tools > Options does not offer: on the meshes it offers the results differ.";
    const Row rows[] = {
        {"one-layer peak, skin in mm", 1, 0, 0, 0.7, 1, "txt6P(7)", 0.08, 10, offered},
        {"one-layer peak in vitro, skin in mcm", 1, 1, 0, 23.9, 2, "txt6P(7)", 0.003, 40, offered},
        {"two-layer peak in vitro, whole skin in mm", 0, 1, 0, 0.7, 1, "txt6P(7)", 0.0701, 10, offered},
        {"two-layer peak in vivo, dermal distance in mm", 0, 0, 0, 0.29, 1, "txt6P(7)", 0.0291, 20, offered},
        {"two-layer peak, subcutaneous distance in mm", 0, 0, 1, 0.57, 1, "txt6P(7)", 0.0571, 50, offered},
        {"two-layer peak on a mesh the options do not offer", 0, 1, 0, 0.7, 1, "txt6P(7)", 0.0701, 15, notOffered},
        {"one-layer uptake, skin in cm", 1, 0, 1, 0.035, 0, "txt2P(3)", 0.35, 20, offered},
        {"one-layer uptake on a mesh the options do not offer", 1, 0, 1, 0.035, 0, "txt2P(3)", 0.5, 15, notOffered},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PageRecords records = Skin(r.layers, r.condition);
        records.SkinParams.Clearance = r.clearance;
        records.SkinParams.Thickness1 = r.layers == 1 ? r.bound : 0.002;
        records.SkinParams.Thickness1Unit = r.layers == 1 ? r.unit : 0;
        if (r.layers == 0 && r.clearance == 1) {
            records.SkinParams.DermalDepth = 0.02;
            records.SkinParams.SubcutDepth = r.bound;
            records.SkinParams.SubcutDepthUnit = r.unit;
        } else if (r.layers == 0) {
            records.SkinParams.DermalDepth = r.bound;
            records.SkinParams.DermalDepthUnit = r.unit;
        }
        const QString box = QString::fromLatin1(r.box);
        if (box == QStringLiteral("txt6P(7)")) {
            AddPeak(records, r.value);
        } else {
            records.SkinParams.DermalDepth = r.value;
            records.SkinParams.DermalDepthUnit = 1;
        }
        const std::optional<BoxFault> fault = FaultOf(records, box);
        ASSERT_TRUE(fault.has_value());
        const QString note = RefusedValueNote(*fault, ShowPageValues(records, QLatin1Char('.')), records, r.mesh,
                                              kNames, QLatin1Char('.'));
        EXPECT_TRUE(note.contains(QStringLiteral("on a mesh of %1 divisions, the run's").arg(r.mesh)))
            << note.toStdString();
        EXPECT_TRUE(note.endsWith(QString::fromLatin1(r.mesh_told).arg(r.mesh))) << note.toStdString();
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("a (?:distance|depth) of ([0-9.Ee+-]+) (cm|mm|mcm)\\b")).match(note);
        ASSERT_TRUE(match.hasMatch()) << note.toStdString();
        const std::optional<double> named = ParseLocaleDouble(match.captured(1), QLatin1Char('.'));
        ASSERT_TRUE(named.has_value());
        const QStringList units = {QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("mcm")};
        if (box == QStringLiteral("txt6P(7)")) {
            EXPECT_EQ(match.captured(2), QStringLiteral("cm"));
            records.MetabolismParams.MaxActivityDepth = *named;
        } else {
            records.SkinParams.DermalDepth = *named;
            records.SkinParams.DermalDepthUnit = qint16(units.indexOf(match.captured(2)));
        }
        EXPECT_EQ(FaultOf(records, box), std::nullopt) << note.toStdString();
    }
}

// Only a case holding the results of a run whose pages refuse a value is told of; any refused
// value the pages do not tell apart is told as the page's line tells it.
TEST(RefusedValuesMessage, TellsOnlyOfResultsBesideARefusedValue)
{
    const auto withResults = [](ModelState& s) {
        s.LastTimeIndex = 2;
        s.TimePoints = {0, 1, 2};
        s.AmountA = {0, 0.25, 1.5};
    };
    struct Row {
        const char* what;
        std::function<void(ModelState&)> edit;
        const char* told;  // empty: nothing
    };
    const Row rows[] = {
        {"accepted, with results", withResults, ""},
        {"refused, without results", [](ModelState& s) { s.SkinParams.Dsc = 0; }, ""},
        {"refused, with results",
         [&](ModelState& s) {
             withResults(s);
             s.SkinParams.Dsc = 0;
         },
         "\"case.pmsd\" was opened with results that cannot be shown beside its inputs: the pages now refuse a value "
         "the results were computed with.\n\nThe txt3P(0) on the 3 page is 0.00000E+00; the page needs txt3P(0) > "
         "0.\n\nResults are shown only beside the inputs they were computed from: Next waits until the pages accept "
         "every value, and the results go once a value is entered, as the case's inputs are then no longer theirs. "
         "Enter a value and run the case for results beside it; nothing of the file changes until then."},
        {"a data case",
         [&](ModelState& s) {
             withResults(s);
             s.SkinParams.Dsc = 0;
             s.CaseMode = 1;
             s.DataType = 3;
         },
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s;
        SetModelDefaults(s, PrinterPage{});
        ClearResultArrays(s);
        r.edit(s);
        EXPECT_EQ(RefusedValuesMessage(s, QStringLiteral("case.pmsd"), kNames, QLatin1Char('.')),
                  QString::fromUtf8(r.told));
    }
}

}  // namespace
