// The schedule grid's logic: typing into a cell key by key, the row of a new dose, the
// lengthening of the calculation and the re-expression of the times in another unit.
#include "schedulegrid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

BoxEntry Text(const char* text) { return BoxEntry{QString::fromUtf8(text), {}, {}}; }

// Keys typed one after the other into a cell holding `start`; '\b' is Backspace. `refused`
// counts the keys refused.
std::string TypeKeys(const char* start, qint16 count, const char* keys, int& refused, QChar separator = '.')
{
    QString text = QString::fromUtf8(start);
    refused = 0;
    for (const char* k = keys; *k != 0; ++k) {
        QString refusal;
        if (TypeIntoCell(text, count, QChar(*k), separator, &refusal) == CellKeyEffect::Refused) {
            EXPECT_FALSE(refusal.isEmpty());
            ++refused;
        }
    }
    return text.toStdString();
}

TEST(TypeIntoCell, FollowsTheKeyByKeyRules)
{
    struct Row {
        const char* start;
        qint16 count;  // keys typed since the cell was entered
        const char* keys;
        const char* expected;
        int refused;
    };
    const Row rows[] = {
        {"24", 0, "-", "24", 1},                              // no value below 0: refused, and the cell keeps its text
        {"24", 0, "1.5.", "1.5", 1},                          // a second decimal mark is refused
        {"24", 0, "1,5", "1.5", 0},                           // the other mark is the decimal mark
        {"24", 0, "2E5E", "2E5", 1},                          // one exponent
        {"24", 0, "E1", "1", 1},                              // no exponent before a digit
        {"24", 0, "x7", "7", 1},                              // a letter is refused and not counted
        {"24", 2, "5", "245", 0},                             // later keys append
        {"24", 0, "\b", "2", 0},                              // Backspace removes one character and is not counted...
        {"24", 0, "\b9", "9", 0},                             // ...so the next digit still replaces the text
        {"", 3, "\b", "", 0},        {"1", 1, "-+", "1", 2},  // a sign only after the exponent letter
        {"1", 1, "e-5", "1e-5", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.start) + " + " + r.keys);
        int refused = 0;
        EXPECT_EQ(TypeKeys(r.start, r.count, r.keys, refused), r.expected);
        EXPECT_EQ(refused, r.refused);
    }
}

// Under a comma separator either mark types the comma; a refused key changes nothing, is not
// counted and says why.
TEST(TypeIntoCell, TakesTheUsersDecimalMark)
{
    int refused = 0;
    EXPECT_EQ(TypeKeys("0", 0, "1,5,", refused, ','), "1,5");
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(TypeKeys("0", 0, "1.5", refused, ','), "1,5");
    EXPECT_EQ(refused, 0);
    qint16 count = 0;
    QString text = "24";
    QString refusal;
    EXPECT_EQ(TypeIntoCell(text, count, '-', '.', &refusal), CellKeyEffect::Refused);
    EXPECT_EQ(refusal, QStringLiteral("\"-\": a value below 0 is not allowed."));
    EXPECT_EQ(text, QStringLiteral("24"));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TypeIntoCell(text, count, '3', '.'), CellKeyEffect::Changed);
    EXPECT_EQ(TypeIntoCell(text, count, 'q', '.'), CellKeyEffect::Refused);
    EXPECT_EQ(TypeIntoCell(text, count, QChar(0x1b), '.'), CellKeyEffect::None);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text, QStringLiteral("3"));
}

// One dose from 0 to 24 h with 20 cm2, calculation 48 h: the second dose runs 24 to 48, the
// length stays; the third 48 to 72 and the length becomes 96 (one more application).
TEST(DeriveNextDose, AddsTheNextApplicationAndLengthensTheCalculation)
{
    std::vector<BoxEntry> row = {Text("1"), Text("24"), Text("0"), Text("24"), BoxEntry{"20", 20.0, "20"}};
    double calcLength = 48;
    const std::vector<std::vector<std::string>> expectedRows = {{"2", "24", "24", "48", "20"},
                                                                {"3", "24", "48", "72", "20"}};
    const double expectedLength[] = {48, 96};
    for (int dose = 2; dose <= 3; ++dose) {
        SCOPED_TRACE(dose);
        const DerivedDose derived = DeriveNextDose(row, dose, '.');
        std::vector<std::string> texts;
        for (const BoxEntry& cell : derived.Cells)
            texts.push_back(cell.Text.toStdString());
        EXPECT_EQ(texts, expectedRows[std::size_t(dose) - 2]);
        EXPECT_EQ(derived.Duration, 24);
        EXPECT_EQ(*derived.Cells[kScheduleSizeColumn].ShownValue, 20.0);
        calcLength =
            LengthenedCalcLength(calcLength, *derived.Cells[kScheduleRemoveColumn].ShownValue, derived.Duration, 0)
                .value_or(calcLength);
        EXPECT_EQ(calcLength, expectedLength[dose - 2]);
        row = derived.Cells;
    }
}

TEST(LengthenedCalcLength, ReachesTheLastRemovalInHours)
{
    EXPECT_FALSE(LengthenedCalcLength(48, 48, 24, 0).has_value());     // reached already
    EXPECT_EQ(LengthenedCalcLength(24, 48, 0, 0).value_or(0), 48);     // a dose removed: no extra
    EXPECT_FALSE(LengthenedCalcLength(48, 2880, 0, 1).has_value());    // 2880 min = 48 h
    EXPECT_EQ(LengthenedCalcLength(48, 3000, 60, 1).value_or(0), 51);  // (3000 + 60) min
    EXPECT_EQ(LengthenedCalcLength(1, 90, 0, 1).value_or(0), 1.5);
}

// 24 h to minutes: 1440, 0, 1440; the numbers and sizes stay, and the case's times are given
// in the new unit.
TEST(ReexpressSchedule, ShowsEveryTimeInTheNewUnit)
{
    const std::vector<std::vector<BoxEntry>> rows = {
        {Text("1"), Text("24"), Text("0"), Text("24"), Text("20")},
        {Text("2"), Text("12"), BoxEntry{"36", 36.0, "36"}, Text("48.5"), Text("7")},
    };
    const ScheduleInUnit minutes = ReexpressSchedule(rows, 2, 0, 1, '.');
    ASSERT_TRUE(minutes.Ok);
    const char* expected[2][5] = {{"1", "1440", "0", "1440", "20"}, {"2", "750", "2160", "2910", "7"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(minutes.Rows[std::size_t(r)][std::size_t(c)].Text.toStdString(), expected[r][c]);
    }
    EXPECT_EQ(minutes.ApplyTime, (std::vector<double>{0, 2160}));
    EXPECT_EQ(minutes.RemoveTime, (std::vector<double>{1440, 2910}));
    const ScheduleInUnit hours = ReexpressSchedule(minutes.Rows, 2, 1, 0, ',');
    ASSERT_TRUE(hours.Ok);
    EXPECT_EQ(hours.Rows[1][kScheduleRemoveColumn].Text, "48,5");
    EXPECT_EQ(hours.RemoveTime, (std::vector<double>{24, 48.5}));
}

TEST(ReexpressSchedule, ACellThatIsNotANumberStopsIt)
{
    const std::vector<std::vector<BoxEntry>> rows = {
        {Text("1"), Text("24"), Text("0"), Text("24"), Text("20")},
        {Text("2"), Text("0"), Text("24"), Text("2E5e"), Text("20")},
    };
    const ScheduleInUnit result = ReexpressSchedule(rows, 2, 0, 1, '.');
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Row, 2);
    EXPECT_EQ(result.Column, kScheduleRemoveColumn);
    EXPECT_EQ(result.Message, "Dose 2, Removal Time: \"2E5e\" is not a number.");
    EXPECT_TRUE(result.Rows.empty());
    const ScheduleInUnit tooLarge = ReexpressSchedule({{Text("1"), Text(""), Text("0"), Text("1E+307")}}, 1, 0, 1, '.');
    EXPECT_FALSE(tooLarge.Ok);
    EXPECT_EQ(tooLarge.Message, "Dose 1: \"1E+307\" is too large for the new unit.");
}

}  // namespace
