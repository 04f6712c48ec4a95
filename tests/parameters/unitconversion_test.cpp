// Re-expressing boxes in another unit, and the unit lists with the boxes they govern.
#include "unitconversion.h"

#include "defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

BoxEntry Typed(const char* text) { return BoxEntry{QString::fromUtf8(text), {}, {}}; }

PageRecords DefaultRecords()
{
    ModelState state;
    SetModelDefaults(state, PrinterPage{});
    return PageRecordsOf(state);
}

// What a box shows after its unit changes, in the kind's form, with either decimal mark.
TEST(ConvertBoxEntry, WritesTheConvertedValueInTheKindsForm)
{
    struct Row {
        UnitKind kind;
        int from;
        int to;
        const char* text;
        QChar separator;
        const char* shown;
    };
    const QChar point('.');
    const QChar comma(',');
    const Row rows[] = {
        {UnitKind::Length, 0, 1, "1", point, "10"},                      // cm -> mm
        {UnitKind::Length, 1, 2, "1", point, "1000"},                    // mm -> mcm
        {UnitKind::Length, 1, 0, "1", point, "0.1"},                     // mm -> cm
        {UnitKind::Length, 2, 0, "2.5", point, "0.00025"},               // mcm -> cm
        {UnitKind::Concentration, 2, 1, "10000", point, "1.00000E+01"},  // mcg/mL -> mg/mL
        {UnitKind::Concentration, 1, 0, "1.00000E+01", point, "1.00000E-02"},
        {UnitKind::Concentration, 2, 2, "10000", point, "1.00000E+04"},  // the same unit: the form only
        {UnitKind::Volume, 0, 1, "2.5", point, "2.50000E+03"},           // L -> mL
        {UnitKind::RateConstant, 0, 2, "1", point, "2.77778E-04"},       // 1/h -> 1/s
        {UnitKind::Time, 1, 0, "90", point, "1.5"},                      // min -> h
        {UnitKind::Mass, 3, 1, "2500", point, "0.0025"},                 // pg -> mcg
        {UnitKind::Length, 0, 1, "", point, "0"},                        // empty reads as 0
        {UnitKind::Length, 0, 1, "1,5", comma, "15"},
        {UnitKind::Time, 1, 0, "90", comma, "1,5"},
        {UnitKind::Concentration, 2, 1, "1,5E+04", comma, "1,50000E+01"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " -> " + r.shown);
        const std::optional<BoxEntry> converted = ConvertBoxEntry(Typed(r.text), r.kind, r.from, r.to, r.separator);
        ASSERT_TRUE(converted.has_value());
        EXPECT_EQ(converted->Text.toStdString(), r.shown);
        EXPECT_EQ(converted->ShownText, converted->Text);
    }
}

// The box carries the exact value it was shown with; the conversion starts from that value,
// not from the 15 or 6 digits of its text, and hands on the exact result.
TEST(ConvertBoxEntry, ConvertsTheExactValueTheBoxWasShownWith)
{
    const double third = 1.0 / 3;
    const BoxEntry shown{"3.33333E-01", third, "3.33333E-01"};
    const std::optional<BoxEntry> mg = ConvertBoxEntry(shown, UnitKind::Concentration, 2, 1, '.');
    ASSERT_TRUE(mg.has_value());
    EXPECT_EQ(*mg->ShownValue, third / 1000);
    const std::optional<BoxEntry> back = ConvertBoxEntry(*mg, UnitKind::Concentration, 1, 2, '.');
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(*back->ShownValue, third, 1e-16);
    // Once the text is edited, the text is what counts.
    const std::optional<BoxEntry> typed =
        ConvertBoxEntry(BoxEntry{"2", third, "3.33333E-01"}, UnitKind::Concentration, 2, 1, '.');
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(*typed->ShownValue, 0.002);
}

// A text the box cannot hold, a number not yet finished and a value beyond a double in the new
// unit are refused, never turned into 0, the mantissa or infinity.
TEST(ConvertBoxEntry, RefusesWhatCannotBeReadOrDoesNotFit)
{
    EXPECT_FALSE(ConvertBoxEntry(Typed("1.5"), UnitKind::Length, 0, 1, ',').has_value());
    EXPECT_FALSE(ConvertBoxEntry(Typed("-"), UnitKind::Concentration, 0, 1, '.').has_value());
    EXPECT_FALSE(ConvertBoxEntry(Typed("2e"), UnitKind::Length, 0, 1, '.').has_value());
    EXPECT_FALSE(ConvertBoxEntry(Typed("1E+306"), UnitKind::Length, 0, 2, '.').has_value());
    EXPECT_FALSE(ConvertBoxEntry(Typed("1E+400"), UnitKind::Length, 0, 0, '.').has_value());
}

// The unit lists govern the boxes of the handler table, in its order, with their kinds.
TEST(UnitListGroups, MatchTheHandlerTable)
{
    struct Row {
        const char* list;
        UnitKind kind;
        QStringList boxes;
    };
    const auto L = UnitKind::Length;
    const auto C = UnitKind::Concentration;
    const Row rows[] = {
        {"cbo1P(0)", L, {"txt1P(0)"}},
        {"cbo1P(1)", C, {"txt1P(3)"}},
        {"cbo1P(2)", L, {"txt1P(4)"}},
        {"cbo1P(3)", C, {"txt1P(7)"}},
        {"cbo1P(4)", C, {"txt1P(10)"}},
        {"cbo2P(0)", L, {"txt2P(0)"}},
        {"cbo2P(1)", L, {"txt2P(1)"}},
        {"cbo2P(2)", L, {"txt2P(2)"}},
        {"cbo2P2", L, {"txt2P2(1)"}},
        {"cbo2P(3)", L, {"txt2P(3)"}},
        {"cbo3P(0)", C, {"txt3P(4)"}},
        {"cbo3P(1)", C, {"txt3P(5)"}},
        {"cbo4P(0)", UnitKind::Volume, {"txt4P(0)", "txt4P(1)", "txt4P(2)"}},
        {"cbo4P(1)", UnitKind::RateConstant, {"txt4P(3)", "txt4P(4)", "txt4P(5)", "txt4P(6)", "txt4P(7)"}},
        {"cbo7P(0)", UnitKind::Volume, {"txt7P2(0)", "txt7P2(2)", "txt7P2(4)", "txt7P2(1)", "txt7P2(3)", "txt7P2(5)"}},
        {"cbo7P(1)",
         UnitKind::RateConstant,
         {"txt7P2(6)", "txt7P2(8)", "txt7P2(10)", "txt7P2(12)", "txt7P2(14)", "txt7P2(7)", "txt7P2(9)", "txt7P2(11)",
          "txt7P2(13)", "txt7P2(15)"}},
        {"cbo8P(0)", UnitKind::Time, {"txt8P(0)"}},
        {"cbo8P(1)", UnitKind::Time, {"txt8P(1)"}},
        {"cbo8P(2)", UnitKind::Time, {"txt8P(2)"}},
    };
    ASSERT_EQ(UnitListGroups().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.list);
        const UnitListGroup* group = FindUnitListGroup(QString::fromLatin1(r.list));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Kind, r.kind);
        QStringList boxes;
        for (const PageField* box : group->Boxes)
            boxes.append(box->Name);
        EXPECT_EQ(boxes, r.boxes);
    }
    EXPECT_EQ(FindUnitListGroup(QStringLiteral("cbo0P")), nullptr);
}

// V1, V2, V3 = 1, 2, 3 L changed to mL: every box shows its value in mL, and the case holds
// those values with the unit mL at once.
TEST(ChangeUnitOfGroup, ConvertsEveryBoxFromTheRecordsUnit)
{
    PageRecords records = DefaultRecords();
    records.PkParams.VolumeUnit = 0;
    PageValues values;
    values.Boxes = {{"txt4P(0)", Typed("1")}, {"txt4P(1)", Typed("2")}, {"txt4P(2)", Typed("3")}};
    const UnitChange change = ChangeUnitOfGroup(*FindUnitListGroup("cbo4P(0)"), 1, values, records);
    ASSERT_TRUE(change.Ok);
    ASSERT_EQ(change.Boxes.size(), 3u);
    const char* shown[] = {"1.00000E+03", "2.00000E+03", "3.00000E+03"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(change.Boxes[std::size_t(i)].first, QStringLiteral("txt4P(%1)").arg(i));
        EXPECT_EQ(change.Boxes[std::size_t(i)].second.Text.toStdString(), shown[i]);
    }
    EXPECT_EQ(records.PkParams.V1, 1000);
    EXPECT_EQ(records.PkParams.V2, 2000);
    EXPECT_EQ(records.PkParams.V3, 3000);
    EXPECT_EQ(records.PkParams.VolumeUnit, 1);
}

// Value and unit of the record always belong together: rate constants changed from 1/h to
// 1/min are held in 1/min (never in the base unit 1/s under the index of 1/min, which would
// save a value 60 times too small).
TEST(ChangeUnitOfGroup, TheRecordHoldsTheValueInTheUnitItNames)
{
    PageRecords records = DefaultRecords();
    records.PkParams.RateUnit = 0;
    PageValues values;
    const char* boxes[] = {"txt4P(3)", "txt4P(4)", "txt4P(5)", "txt4P(6)", "txt4P(7)"};
    for (const char* box : boxes)
        values.Boxes.insert(box, Typed("60"));
    ASSERT_TRUE(ChangeUnitOfGroup(*FindUnitListGroup("cbo4P(1)"), 1, values, records).Ok);
    EXPECT_EQ(records.PkParams.RateUnit, 1);
    for (const double k :
         {records.PkParams.K10, records.PkParams.K12, records.PkParams.K21, records.PkParams.K13, records.PkParams.K31})
        EXPECT_EQ(k * UnitFactor(UnitKind::RateConstant, records.PkParams.RateUnit), 60 / 3600.0);
}

// One box that cannot be converted stops the change: no box and no record field changes.
TEST(ChangeUnitOfGroup, OneUnreadableBoxChangesNothing)
{
    const PageRecords before = DefaultRecords();
    PageRecords records = before;
    PageValues values;
    values.DecimalSeparator = ',';
    values.Boxes = {{"txt4P(0)", Typed("1")}, {"txt4P(1)", Typed("2.5")}, {"txt4P(2)", Typed("3")}};
    const UnitChange change = ChangeUnitOfGroup(*FindUnitListGroup("cbo4P(0)"), 0, values, records);
    EXPECT_FALSE(change.Ok);
    EXPECT_EQ(change.FailedBox, "txt4P(1)");
    EXPECT_EQ(change.Message, "\"2.5\" is not a number this box can hold. The decimal sign is \",\".");
    EXPECT_TRUE(change.Boxes.empty());
    EXPECT_EQ(records, before);

    values.DecimalSeparator = '.';
    values.Boxes = {{"txt2P(0)", Typed("1E+306")}};
    const UnitChange tooLarge = ChangeUnitOfGroup(*FindUnitListGroup("cbo2P(0)"), 2, values, records);
    EXPECT_FALSE(tooLarge.Ok);
    EXPECT_EQ(tooLarge.Message, "\"1E+306\" is too large for the unit [mcm].");
    EXPECT_EQ(records, before);
}

// An aid that sets V1 = 2 and V2 = 0.5 in mL over volumes held in L: the boxes it writes take
// their values as given, whatever they held; V3, which it leaves alone, is re-expressed in mL
// (4 L = 4000 mL). Were V3 unreadable, nothing would change and the result would name it.
TEST(PutAidValues, WritesValuesWithTheirUnitAndConvertsTheRest)
{
    const AidValues aid{{{"cbo4P(0)", 1}}, {{"txt4P(0)", 2}, {"txt4P(1)", 0.5}}};
    PageRecords records = DefaultRecords();
    records.PkParams.VolumeUnit = 0;
    PageValues values;
    values.Boxes = {{"txt4P(0)", Typed("1e999")}, {"txt4P(1)", Typed("x")}, {"txt4P(2)", Typed("4")}};
    const UnitChange change = PutAidValues(aid, values, records);
    ASSERT_TRUE(change.Ok);
    std::map<QString, QString> shown;
    for (const auto& [box, entry] : change.Boxes)
        shown[box] = entry.Text;
    EXPECT_EQ(shown, (std::map<QString, QString>{
                         {"txt4P(0)", "2.00000E+00"}, {"txt4P(1)", "5.00000E-01"}, {"txt4P(2)", "4.00000E+03"}}));
    EXPECT_EQ(records.PkParams.VolumeUnit, 1);
    EXPECT_EQ(records.PkParams.V1, 2);
    EXPECT_EQ(records.PkParams.V2, 0.5);
    EXPECT_EQ(records.PkParams.V3, 4000);

    const PageRecords before = DefaultRecords();
    records = before;
    values.Boxes["txt4P(2)"] = Typed("1e999");
    const UnitChange refused = PutAidValues(aid, values, records);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.FailedBox, "txt4P(2)");
    EXPECT_EQ(records, before);
}

}  // namespace
