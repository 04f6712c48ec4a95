// Showing the page records on the pages and storing them back, without a window.
#include "pagecases.h"
#include "pagestore.h"

#include <gtest/gtest.h>

namespace {

using pagecases::ExpectedAfterStore;
using pagecases::ExpectSameRecords;
using pagecases::FilledRecords;

// Show then store keeps every field the model uses bit for bit (17-digit values, although the
// boxes show at most 15 digits) and sets the fields of unused parts to 0.
TEST(PageStore, ShowThenStoreKeepsEveryFieldInUseAndClearsTheRest)
{
    for (const pagecases::PageCase& c : pagecases::RoundTripCases()) {
        SCOPED_TRACE(c.name);
        PageRecords original = FilledRecords();
        c.set(original);
        PageRecords stored = original;
        const StoreResult result = StorePageValues(ShowPageValues(original, QLatin1Char('.')), stored);
        ASSERT_TRUE(result.Ok) << result.Message.toStdString();
        ExpectSameRecords(stored, ExpectedAfterStore(original));
    }
}

TEST(PageStore, BoxesShowTheGeneralOrTheExponentForm)
{
    struct Row {
        const char* box;
        const char* point;
        const char* comma;
    };
    const Row rows[] = {
        {"txt0P", "48", "48"},
        {"txt2P(0)", "0.002", "0,002"},  // length: general
        {"txt3P(0)", "5.00000E-11", "5,00000E-11"},
        {"txt4P(0)", "1.00000E+05", "1,00000E+05"},
        {"txt1P(8)", "2", "2"},  // loading ratio: general
        {"txt9P(3)", "5.00000E+01", "5,00000E+01"},
        {"txt8P(1)", "4", "4"},
    };
    const PageValues point = ShowPageValues(DefaultPageRecords(), QLatin1Char('.'));
    const PageValues comma = ShowPageValues(DefaultPageRecords(), QLatin1Char(','));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.box);
        EXPECT_EQ(point.Boxes.value(r.box).Text.toStdString(), r.point);
        EXPECT_EQ(comma.Boxes.value(r.box).Text.toStdString(), r.comma);
    }
    EXPECT_EQ(point.Choice("cbo4P(0)"), 1);
    EXPECT_EQ(point.Choice("opt2P2"), 0);
    EXPECT_EQ(point.Texts.value("txt9P2"), "%");
}

TEST(PageStore, ScheduleShowsOneRowPerDoseWithItsDuration)
{
    PageRecords r = DefaultPageRecords();
    r.Schedule.DoseCount = 3;
    r.Schedule.ApplyTime = {0, 24};
    r.Schedule.RemoveTime = {24, 48};
    r.Schedule.Size = {20, 20};
    const PageValues v = ShowPageValues(r, QLatin1Char('.'));
    ASSERT_EQ(v.ScheduleRows.size(), 3u);
    const char* want[3][5] = {{"1", "24", "0", "24", "20"}, {"2", "24", "24", "48", "20"}, {"3", "0", "0", "0", "0"}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(v.ScheduleRows[std::size_t(row)][std::size_t(col)].Text.toStdString(), want[row][col])
                << row << "," << col;
    }
    EXPECT_EQ(BuildScheduleHeader("[min]"),
              ">Dose No.|>Duration of Application [min]|>Applying Time [min]|>Removal Time [min]|>Size [cm2]");
}

TEST(PageStore, ScheduleTakesExactlyOneEntryPerDoseAndAnEmptyCellIsZero)
{
    PageRecords r = DefaultPageRecords();
    PageValues v = ShowPageValues(r, QLatin1Char('.'));
    v.Boxes["lbl0P"].Text = "3";
    v.ScheduleRows.resize(3, std::vector<BoxEntry>(5));
    v.ScheduleRows[1][2].Text = "24";
    v.ScheduleRows[1][3].Text = "48";
    v.ScheduleRows[1][4].Text = "";
    v.ScheduleRows[2][2].Text = "48";
    v.ScheduleRows[2][3].Text = "72";
    v.ScheduleRows[2][4].Text = "10";
    ASSERT_TRUE(StorePageValues(v, r).Ok);
    EXPECT_EQ(r.Schedule.DoseCount, 3);
    EXPECT_EQ(r.Schedule.ApplyTime, (std::vector<double>{0, 24, 48}));
    EXPECT_EQ(r.Schedule.RemoveTime, (std::vector<double>{24, 48, 72}));
    EXPECT_EQ(r.Schedule.Size, (std::vector<double>{20, 0, 10}));
}

// A value that cannot be read stops the store before it changes anything, and names its box
// or cell.
TEST(PageStore, AnUnreadableValueChangesNothing)
{
    struct Row {
        const char* what;
        std::function<void(PageValues&)> spoil;
        const char* control;
        int row, column;
        const char* message;
    };
    const Row rows[] = {
        {"schedule cell", [](PageValues& v) { v.ScheduleRows[0][3].Text = "2E"; }, "msg0P", 1, 3,
         "Dose 1, Removal Time: \"2E\" is not a number."},
        {"a lone sign", [](PageValues& v) { v.ScheduleRows[0][4].Text = "-"; }, "msg0P", 1, 4,
         "Dose 1, Size: \"-\" is not a number."},
        {"box beyond a double", [](PageValues& v) { v.Boxes["txt9P(9)"].Text = "1e999"; }, "txt9P(9)", -1, -1,
         "\"1e999\" is not a number this box can hold."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PageRecords records = FilledRecords();
        records.ModelChoice = pagecases::Choice(0, 0, 0, 0, 0, 1);
        records.PdParams.PkPdModel = 2;
        records.PdParams.Equation = 0;
        PageValues values = ShowPageValues(records, QLatin1Char('.'));
        values.Boxes["txt0P"].Text = "12";  // read before the failing control
        r.spoil(values);
        const PageRecords before = records;
        const StoreResult result = StorePageValues(values, records);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Control.toStdString(), r.control);
        EXPECT_EQ(result.Row, r.row);
        EXPECT_EQ(result.Column, r.column);
        EXPECT_EQ(result.Message.toStdString(), r.message);
        EXPECT_TRUE(records == before);
    }
}

// A list or option group without a selection keeps what the case holds.
TEST(PageStore, NothingSelectedKeepsTheStoredIndex)
{
    PageRecords r = FilledRecords();
    r.ModelChoice = pagecases::Choice(1, 0, 1, 1, 1, 1);
    const PageRecords before = r;
    PageValues v = ShowPageValues(r, QLatin1Char('.'));
    for (const char* name :
         {"cbo4P(0)", "cbo1P(0)", "cbo8P(2)", "opt2P2", "opt5P", "opt6P", "cbo7P2(0)", "cbo9P(1)", "cbo9P(2)", "cbo0P"})
        v.Choices[name] = -1;
    ASSERT_TRUE(StorePageValues(v, r).Ok);
    EXPECT_EQ(r.PkParams.VolumeUnit, before.PkParams.VolumeUnit);
    EXPECT_EQ(r.FormulationParams.ThicknessUnit, before.FormulationParams.ThicknessUnit);
    EXPECT_EQ(r.IontoParams.TimeUnit, before.IontoParams.TimeUnit);
    EXPECT_EQ(r.SkinParams.Condition, before.SkinParams.Condition);
    EXPECT_EQ(r.BindingParams.Scheme, before.BindingParams.Scheme);
    EXPECT_EQ(r.MetabolismParams.Kinetics, before.MetabolismParams.Kinetics);
    EXPECT_EQ(r.MetaboliteParams.BindingScheme, before.MetaboliteParams.BindingScheme);
    EXPECT_EQ(r.PdParams.PkPdModel, before.PdParams.PkPdModel);
    EXPECT_EQ(r.PdParams.Equation, before.PdParams.Equation);
    EXPECT_EQ(r.Schedule.TimeUnit, before.Schedule.TimeUnit);
}

// Under a comma separator "1,5" is one and a half in a box and in a schedule cell; "1.5" is
// refused rather than read as 1.
TEST(PageStore, TheUsersDecimalSeparatorReadsBoxesAndCells)
{
    PageRecords r = DefaultPageRecords();
    PageValues v = ShowPageValues(r, QLatin1Char(','));
    v.Boxes["txt2P(0)"].Text = "0,0015";
    v.ScheduleRows[0][4].Text = "1,5";
    ASSERT_TRUE(StorePageValues(v, r).Ok);
    EXPECT_EQ(r.SkinParams.Thickness1, 0.0015);
    EXPECT_EQ(r.Schedule.Size, (std::vector<double>{1.5}));
    v.Boxes["txt2P(0)"].Text = "1.5";
    EXPECT_FALSE(StorePageValues(v, r).Ok);
    EXPECT_EQ(r.SkinParams.Thickness1, 0.0015);
}

// An edited box is read from its text, one left as shown keeps the exact value, and a unit
// list gives the unit index beside the value.
TEST(PageStore, AnEditedBoxIsReadFromItsTextAndItsUnitFromItsList)
{
    PageRecords r = DefaultPageRecords();
    r.SkinParams.Dsc = 1.234567890123e-11;
    PageValues v = ShowPageValues(r, QLatin1Char('.'));
    EXPECT_EQ(v.Boxes.value("txt3P(0)").Text, "1.23457E-11");
    PageRecords kept = r;
    ASSERT_TRUE(StorePageValues(v, kept).Ok);
    EXPECT_EQ(kept.SkinParams.Dsc, 1.234567890123e-11);
    v.Boxes["txt3P(0)"].Text = "2.5E-11";
    v.Choices["cbo3P(0)"] = 0;  // a unit chosen in the list is stored beside its value
    ASSERT_TRUE(StorePageValues(v, r).Ok);
    EXPECT_EQ(r.SkinParams.Dsc, 2.5e-11);
    EXPECT_EQ(r.SkinParams.SurfaceConcUnit, 0);
}

// Michaelis-Menten with Vmax (B -> C) 0 and Km (B -> C) 5: no drug C, both constants 0, and
// no drug C field of the metabolite page is read.
TEST(PageStore, DrugCNeedsBothMichaelisMentenConstants)
{
    PageRecords r = FilledRecords();
    r.ModelChoice = pagecases::Choice(0, 0, 0, 1, 0, 0);
    r.MetabolismParams.Kinetics = 0;
    r.MetabolismParams.VmaxBC = 0;
    r.MetabolismParams.KmBC = 5;
    r.MetabolismParams.HasDrugC = 1;
    ASSERT_TRUE(StorePageValues(ShowPageValues(r, QLatin1Char('.')), r).Ok);
    EXPECT_EQ(r.MetabolismParams.HasDrugC, 0);
    EXPECT_EQ(r.MetabolismParams.KmBC, 0);
    EXPECT_EQ(r.MetaboliteParams.Dsc[1], 0);
    EXPECT_EQ(r.MetaboliteParams.V1[1], 0);
    EXPECT_NE(r.MetaboliteParams.V1[0], 0);
}

// A part of the model left unused and stored holds the store's zeros; when a later model
// choice takes it into use, it starts from the defaults (0.005 cm, 1E-10 cm2/s, 1, 1E+04
// mcg/mL for a matrix), never from those zeros. Values the case held in use stay.
TEST(PageStore, APartTakenIntoUseStartsFromItsDefaultsNotFromTheStoresZeros)
{
    using pagecases::Choice;
    struct Row {
        const char* what;
        ModelChoiceRecord before;
        std::function<void(PageRecords&)> typed;  // what the pages held when they were stored
        ModelChoiceRecord after;
        std::function<void(const PageRecords&)> expect;
    };
    const Row rows[] = {
        {"constant concentration, then a drug-dissolved matrix", Choice(0, 0, 0, 0, 0, 0),
         [](PageRecords& r) {
             r.FormulationParams.ThicknessUnit = 1;  // units stay through the store
             r.FormulationParams.InitialConcUnit = 0;
         },
         Choice(1, 0, 0, 0, 0, 0),
         [](const PageRecords& r) {
             const FormulationParamsRecord& f = r.FormulationParams;
             EXPECT_EQ(f.Thickness, 0.005);
             EXPECT_EQ(f.ThicknessUnit, 0);  // [cm]
             EXPECT_EQ(f.Diffusivity, 1e-10);
             EXPECT_EQ(f.Partition, 1);
             EXPECT_EQ(f.InitialConc, 1e4);
             EXPECT_EQ(f.InitialConcUnit, 2);  // [mcg/mL]
         }},
        {"a dissolved matrix, then a dispersed one", Choice(1, 1, 0, 0, 0, 0),
         [](PageRecords& r) {
             r.FormulationParams.Thickness = 0.2;
             r.FormulationParams.ThicknessUnit = 1;
             r.FormulationParams.Diffusivity = 3e-9;
             r.FormulationParams.Partition = 0.5;
         },
         Choice(2, 1, 0, 0, 0, 0),
         [](const PageRecords& r) {
             const FormulationParamsRecord& f = r.FormulationParams;
             EXPECT_EQ(f.Thickness, 0.2);  // the matrix the case had
             EXPECT_EQ(f.ThicknessUnit, 1);
             EXPECT_EQ(f.Diffusivity, 3e-9);
             EXPECT_EQ(f.Partition, 0.5);
             EXPECT_EQ(f.Solubility, 1e4);
             EXPECT_EQ(f.LoadingRatio, 2);
             EXPECT_EQ(f.DissolutionRate, 0);
         }},
        {"constant concentration, then a vehicle", Choice(0, 0, 0, 0, 0, 0), [](PageRecords&) {},
         Choice(3, 0, 0, 0, 0, 0),
         [](const PageRecords& r) {
             EXPECT_EQ(r.FormulationParams.InitialConc, 1e4);
             EXPECT_EQ(r.FormulationParams.VehicleVolume, 0.01);
             EXPECT_EQ(r.FormulationParams.Partition, 1);
         }},
        {"iontophoresis ticked", Choice(0, 0, 0, 0, 0, 0), [](PageRecords&) {}, Choice(0, 0, 0, 0, 1, 0),
         [](const PageRecords& r) {
             EXPECT_EQ(r.IontoParams.Time, (std::array<double, 4>{0, 4, 24, 0}));
             EXPECT_EQ(r.IontoParams.Potential, 1);
             EXPECT_EQ(r.IontoParams.Charge, 1);
         }},
        {"an effect ticked", Choice(0, 0, 0, 0, 0, 0), [](PageRecords&) {}, Choice(0, 0, 0, 0, 0, 1),
         [](const PageRecords& r) {
             EXPECT_EQ(r.PdParams.Emax, 100);
             EXPECT_EQ(r.PdParams.EC50, 50);
             EXPECT_EQ(r.PdParams.Hill, 1);
             EXPECT_EQ(r.EffectUnitText, "%");
         }},
        // Nothing taken into use: the rate 0 typed for the dissolution and the emptied
        // concentration of the unused dissolved-matrix boxes stay as they are.
        {"two-layer skin under a dispersed matrix", Choice(2, 1, 0, 0, 0, 0),
         [](PageRecords& r) {
             r.FormulationParams.DissolutionControlled = 1;
             r.FormulationParams.DissolutionRate = 0;
         },
         Choice(2, 0, 0, 0, 0, 0),
         [](const PageRecords& r) {
             EXPECT_EQ(r.FormulationParams.DissolutionRate, 0);
             EXPECT_EQ(r.FormulationParams.InitialConc, 0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PageRecords records = DefaultPageRecords();
        records.ModelChoice = row.before;
        row.typed(records);
        ASSERT_TRUE(StorePageValues(ShowPageValues(records, QLatin1Char('.')), records).Ok);
        records.ModelChoice = row.after;
        PageRecords expected = records;
        PageRecords before = records;
        before.ModelChoice = row.before;
        FillFieldsTakenIntoUse(before, records, DefaultPageRecords());
        row.expect(records);
        // Only the part taken into use changed.
        expected.FormulationParams = records.FormulationParams;
        expected.IontoParams = records.IontoParams;
        expected.PdParams = records.PdParams;
        expected.EffectUnitText = records.EffectUnitText;
        EXPECT_TRUE(records == expected);
    }
}

// On the pages in view, a box that a choice takes into use shows its default only while it
// still shows the store's 0 as it was shown for a part not in use: a typed text stays, and so
// does a 0 shown in use. A unit list that also governs a box in use keeps its unit, and the
// default comes in that unit: drug C's V1 of 1E+05 mL is 1E+02 L beside drug B's volumes in L.
TEST(PageStore, APageChoiceFillsOnlyBoxesThatStillShowTheStoresZero)
{
    PageRecords stored = DefaultPageRecords();
    stored.ModelChoice = pagecases::Choice(0, 0, 0, 1, 0, 0);  // metabolism to drug B only
    stored.MetaboliteParams.VolumeUnit = 0;                    // [L]
    ASSERT_TRUE(StorePageValues(ShowPageValues(stored, QLatin1Char('.')), stored).Ok);
    ASSERT_EQ(stored.SkinParams.AbsorptionRate, 0);
    ASSERT_EQ(stored.MetaboliteParams.V1[1], 0);
    PageValues shown = ShowPageValues(stored, QLatin1Char('.'));
    shown.Boxes[QStringLiteral("txt2P2(1)")].Text = QStringLiteral("0.5");  // typed

    PageRecords records = stored;
    records.SkinParams.Clearance = 1;
    records.MetabolismParams.HasDrugC = 1;
    const FieldsTakenIntoUse taken = FillFieldsTakenIntoUse(stored, records, DefaultPageRecords(), &shown);
    EXPECT_EQ(records.SkinParams.AbsorptionRate, 0.01);
    EXPECT_EQ(records.SkinParams.SubcutDepth, 0);  // the box's typed text is read by the store
    EXPECT_EQ(records.MetaboliteParams.Dsc[1], 5e-11);
    EXPECT_EQ(records.MetaboliteParams.V1[1], 100);
    EXPECT_EQ(records.MetaboliteParams.VolumeUnit, 0);
    EXPECT_EQ(records.MetaboliteParams.K10[1], 2e-5);
    QHash<QString, QString> texts;
    for (const auto& [box, entry] : taken.Boxes)
        texts.insert(box, entry.Text);
    EXPECT_EQ(texts.value(QStringLiteral("txt2P2(0)")), QStringLiteral("1.00000E-02"));
    EXPECT_EQ(texts.value(QStringLiteral("txt7P2(1)")), QStringLiteral("1.00000E+02"));
    EXPECT_FALSE(texts.contains(QStringLiteral("txt2P2(1)")));
    EXPECT_TRUE(taken.Units.empty());

    // A 0 stored in use is the user's: shown again, it stays through the choice made anew.
    PageRecords inUse = records;
    inUse.SkinParams.AbsorptionRate = 0;
    ASSERT_TRUE(StorePageValues(ShowPageValues(inUse, QLatin1Char('.')), inUse).Ok);
    const PageValues shownInUse = ShowPageValues(inUse, QLatin1Char('.'));
    PageRecords before = inUse;
    before.SkinParams.Clearance = 0;
    EXPECT_TRUE(FillFieldsTakenIntoUse(before, inUse, DefaultPageRecords(), &shownInUse).Boxes.empty());
    EXPECT_EQ(inUse.SkinParams.AbsorptionRate, 0);
}
}  // namespace
