// Placing report lines in the parameter-list grid and on printed pages.
#include "reportline.h"

#include "modelstate.h"
#include "resulttables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page that keeps what is printed on it, with a line pitch the test chooses.
class RecordingPrinter : public ReportPrinter {
public:
    // One recorded call, holding the page counter at the moment the text was printed.
    struct Text {
        int page;
        float x, y;
        QString text;
    };
    explicit RecordingPrinter(float h) : pitch(h) {}
    // The line pitch is only ever measured on the text "0". Each call is counted so a test can
    // check how often the pitch is read.
    float TextHeight(const QString& text) override
    {
        EXPECT_EQ(text, QStringLiteral("0"));
        ++heightsAsked;
        return pitch;
    }
    // Tagging each text with the current page shows which page a line landed on after any NewPage.
    void PrintText(float x, float y, const QString& text) override { texts.push_back({page, x, y, text}); }
    void NewPage() override { ++page; }

    float pitch;
    int page = 0;
    int heightsAsked = 0;
    std::vector<Text> texts;
};

class ReportLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model() = ModelState{};
        Model().PrintPageHeight = 297;
    }
    void TearDown() override { Model() = ModelState{}; }
};

TEST_F(ReportLineTest, RowsFitWhileTheirBottomMarginHolds)
{
    // h = 4 on a 297 mm page: 66 x 4 + 16 = 280 <= 282, 67 x 4 + 16 = 284 > 282.
    EXPECT_TRUE(ReportRowFits(66, 4, 297));
    EXPECT_FALSE(ReportRowFits(67, 4, 297));
    // Row 0 puts the bound at its edge: 0 × 4 + 16 = 16 fits under 31 − 15 = 16. It does not fit
    // under 30.9 − 15 = 15.9.
    EXPECT_TRUE(ReportRowFits(0, 4, 31));
    EXPECT_FALSE(ReportRowFits(0, 4, 30.9f));
}

TEST_F(ReportLineTest, APrintedLinePlacesLabelAndValueInItsRow)
{
    RecordingPrinter printer(4);
    ReportPrinterBinding bound(&printer);
    // The counter moves before the line is placed, so starting at -1 puts the first line in row 0.
    qint16 row = -1;
    WriteReportLine(kReportToPrinter, row, "Duration for Medication (Calculation Length) [h]", 48.0);
    EXPECT_EQ(row, 0);
    ASSERT_EQ(printer.texts.size(), 2u);
    // The label goes at x = 9 and y = row × h + 10 = 10. The value goes at x = 119 on the same y,
    // and 48.0 is printed as "48".
    EXPECT_FLOAT_EQ(printer.texts[0].x, 9);
    EXPECT_FLOAT_EQ(printer.texts[0].y, 10);
    EXPECT_EQ(printer.texts[1].text, QStringLiteral("48"));
    EXPECT_FLOAT_EQ(printer.texts[1].x, 119);
    EXPECT_FLOAT_EQ(printer.texts[1].y, 10);
}

TEST_F(ReportLineTest, TheLineThatDoesNotFitStartsANewPageAtRowZero)
{
    RecordingPrinter printer(4);
    ReportPrinterBinding bound(&printer);
    // Starting at 65, the first line takes row 66, which fits (66 × 4 + 16 = 280 ≤ 282), with y =
    // 274. Row 67 does not fit, so that line opens page 1 at row 0 (y = 10). The next line takes
    // row 1 (y = 14).
    qint16 row = 65;
    for (const char* label : {"row 66", "row 67", "row 68"})
        WriteReportLine(kReportToPrinter, row, label, "v");
    EXPECT_EQ(row, 1);
    ASSERT_EQ(printer.texts.size(), 6u);
    const float expectedY[] = {66 * 4 + 10, 10, 14};
    const int expectedPage[] = {0, 1, 1};
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(printer.texts[2 * line].page, expectedPage[line]);
        EXPECT_FLOAT_EQ(printer.texts[2 * line].y, expectedY[line]);
    }
}

TEST_F(ReportLineTest, ThePitchIsMeasuredAnewForEveryLine)
{
    RecordingPrinter printer(4);
    ReportPrinterBinding bound(&printer);
    // The rows become 2 and 3. The pitch is read for each line, so y is 2 × 4 + 10 = 18 at pitch
    // 4, then 3 × 6 + 10 = 28 after the change.
    qint16 row = 1;
    WriteReportLine(kReportToPrinter, row, "small", QString());
    printer.pitch = 6;  // the font changed between the lines
    WriteReportLine(kReportToPrinter, row, "large", QString());
    EXPECT_EQ(printer.heightsAsked, 2);
    EXPECT_FLOAT_EQ(printer.texts.front().y, 2 * 4 + 10);
    EXPECT_FLOAT_EQ(printer.texts.back().y, 3 * 6 + 10);
}

// Without a bound printer, printer mode only advances the counter, and modes 2 and -1 do the same.
// Five lines plus two give 7, and the grid gets no lines.
TEST_F(ReportLineTest, WithoutAPrinterOrWithAnotherModeOnlyTheCounterMoves)
{
    const ResultTableModels& tables = ResultTables();
    ResultTables().ParameterList.Clear();
    qint16 row = 0;
    for (int line = 0; line < 5; ++line)
        WriteReportLine(kReportToPrinter, row, "label", 1.0);
    WriteReportLine(2, row, "label", 1.0);
    WriteReportLine(-1, row, "label", 1.0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(tables.ParameterList.LineCount(), 0);

    RecordingPrinter printer(4);
    {
        ReportPrinterBinding bound(&printer);
        EXPECT_EQ(CurrentReportPrinter(), &printer);
        // Even with a printer bound, mode 2 prints nothing.
        WriteReportLine(2, row, "label", 1.0);
    }
    EXPECT_EQ(CurrentReportPrinter(), nullptr);
    EXPECT_TRUE(printer.texts.empty());
}

TEST_F(ReportLineTest, GridLinesFillTheRowsUnderTheHeading)
{
    ParameterListModel& list = ResultTables().ParameterList;
    list.Clear();
    // Grid row 0 holds the column headings. With the counter advanced before each write, the first
    // line lands in grid row 1. Four lines leave the counter at 4, with 5 grid rows.
    qint16 row = 0;
    WriteReportLine(kReportToGrid, row, "+++ Skin Structure +++", QString());
    WriteReportLine(kReportToGrid, row, "Duration for Medication (Calculation Length) [h]", 48.0);
    WriteReportLine(kReportToGrid, row, "Dose 1/TTS Size [cm2]", 20);
    WriteReportLine(kReportToGrid, row, "Formatted", "2.00000E-05");
    EXPECT_EQ(row, 4);
    EXPECT_EQ(list.GridRows(), 5);
    EXPECT_EQ(list.TextMatrix(0, 0), QStringLiteral("Model and Parameters"));
    EXPECT_EQ(list.TextMatrix(0, 1), QStringLiteral("Values and Settings"));
    EXPECT_EQ(list.TextMatrix(1, 0), QStringLiteral("+++ Skin Structure +++"));
    EXPECT_EQ(list.TextMatrix(1, 1), QString());
    EXPECT_EQ(list.TextMatrix(2, 1), QStringLiteral("48"));
    EXPECT_EQ(list.TextMatrix(3, 1), QStringLiteral("20"));
    EXPECT_EQ(list.TextMatrix(4, 1), QStringLiteral("2.00000E-05"));
}

// Numbers print in general form with up to 15 significant digits (1/3 gives fifteen 3s). Small
// magnitudes such as 5e-11 switch to exponent form. The decimal separator follows
// Model().DecimalComma, which is read on each call.
TEST_F(ReportLineTest, NumbersTakeTheirGeneralTextForm)
{
    struct Row {
        qint16 comma;
        double number;
        const char* text;
    };
    const Row rows[] = {
        {0, 48, "48"},       {0, 0.002, "0.002"}, {1, 0.002, "0,002"}, {0, 1.0 / 3, "0.333333333333333"},
        {0, 5e-11, "5E-11"}, {0, -2.5, "-2.5"},   {0, 0, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Model().DecimalComma = r.comma;
        EXPECT_EQ(ReportItem(r.number).Text(), QString::fromLatin1(r.text));
    }
    // An integer argument prints without a decimal part.
    EXPECT_EQ(ReportItem(99).Text(), QStringLiteral("99"));
}

}  // namespace
