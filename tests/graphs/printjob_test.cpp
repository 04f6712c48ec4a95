// The print job's text layout on a recording page: the page head of every section, the table
// cells by model options, page breaks, the distribution column blocks and the observed-data
// tables, against positions worked out by hand from the layout rules.
#include "printjob.h"

#include "defaults.h"
#include "modelstate.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace {

// A page whose texts are measured as fixed multiples of the font size, so positions can be
// worked out by hand: a line is 0.4 mm per point high, a character 0.2 mm per point wide.
class RecordingPage : public PrintSurface {
public:
    struct Printed {
        int Page;
        float X;
        float Y;
        QString Text;
        QString Face;
        int Size;
    };
    struct Ruled {
        int Page;
        float X1, Y1, X2, Y2;
    };

    RecordingPage(float width, float height) : m_width(width), m_height(height) {}

    void SetFontFace(const QString& face) override { m_face = face; }
    void SetFontSize(int points) override { m_size = points; }
    float TextWidth(const QString& text) override { return 0.2f * float(m_size) * float(text.size()); }
    void Rule(float x1, float y1, float x2, float y2) override { rules.push_back({page, x1, y1, x2, y2}); }
    float PageWidth() const override { return m_width; }
    float PageHeight() const override { return m_height; }
    float TextHeight(const QString&) override { return 0.4f * float(m_size); }
    void PrintText(float x, float y, const QString& text) override
    {
        if (!text.isEmpty())
            texts.push_back({page, x, y, text, m_face, m_size});
    }
    void NewPage() override { ++page; }

    // The texts printed on page `p` whose y is `y` (mm, within a hundredth), left to right.
    std::vector<Printed> Line(int p, float y) const
    {
        std::vector<Printed> line;
        for (const Printed& t : texts)
            if (t.Page == p && std::abs(t.Y - y) < 0.01f)
                line.push_back(t);
        std::sort(line.begin(), line.end(), [](const Printed& a, const Printed& b) { return a.X < b.X; });
        return line;
    }
    const Printed* Find(const QString& text) const
    {
        for (const Printed& t : texts)
            if (t.Text == text)
                return &t;
        return nullptr;
    }
    int Count(const QString& text) const
    {
        return int(std::count_if(texts.begin(), texts.end(), [&](const Printed& t) { return t.Text == text; }));
    }

    int page = 1;
    std::vector<Printed> texts;
    std::vector<Ruled> rules;

private:
    float m_width;
    float m_height;
    QString m_face;
    int m_size = 9;
};

// A4 less a 6 mm border on each side, as the PDF output has it.
constexpr float kA4Width = 198;
constexpr float kA4Height = 285;
// Line pitch of the 9- and 8-point fonts of RecordingPage.
constexpr float kH9 = 3.6f;
constexpr float kH8 = 3.2f;

// A simulation case of the defaults with `n` + 1 output times: amounts 1.5 x i mcg/cm2 and
// blood concentrations 0.25 x i mcg/mL of drug A (B and C twice and three times that).
ModelState SimulationCase(int n)
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    ClearResultArrays(s);
    ApplyCalcOptions(s);
    s.CaseComment = QStringLiteral("Printed case");
    s.LastTimeIndex = qint16(n);
    for (std::vector<double>* values : {&s.TimePoints, &s.AmountA, &s.AmountB, &s.AmountC, &s.BloodConcA, &s.BloodConcB,
                                        &s.BloodConcC, &s.EffectSiteConc, &s.EffectValues})
        values->clear();
    for (int i = 0; i <= n; ++i) {
        const double d = i;
        s.TimePoints.push_back(d);
        s.AmountA.push_back(1.5 * d);
        s.AmountB.push_back(3.0 * d);
        s.AmountC.push_back(4.5 * d);
        s.BloodConcA.push_back(0.25 * d);
        s.BloodConcB.push_back(0.5 * d);
        s.BloodConcC.push_back(0.75 * d);
        s.EffectSiteConc.push_back(0.125 * d);
        s.EffectValues.push_back(10.0 * d);
    }
    s.AmountUnit = 1;     // mcg/cm2: shown as stored
    s.BloodConcUnit = 1;  // mcg/mL
    return s;
}

TextPrintRequest Request(std::initializer_list<PrintSection> sections)
{
    TextPrintRequest request;
    for (PrintSection s : sections)
        request.Sections[s] = true;
    request.CaseTabName = QStringLiteral("PMSD001.txt");
    request.Printed = QDateTime(QDate(2024, 5, 1), QTime(14, 3, 22));
    return request;
}

// Right end of a printed text in mm.
float RightEnd(const RecordingPage::Printed& t) { return t.X + 0.2f * float(t.Size) * float(t.Text.size()); }

TEST(PrintJob, EverySectionBeginsOnItsOwnPageUnderTheHead)
{
    ModelState s = SimulationCase(4);
    RecordingPage page(kA4Width, kA4Height);
    ASSERT_EQ(PrintCaseText(page, s, Request({kPrintAmount, kPrintBlood})), 2);
    EXPECT_EQ(page.page, 2);
    EXPECT_FLOAT_EQ(s.PrintPageWidth, kA4Width);
    EXPECT_FLOAT_EQ(s.PrintPageHeight, kA4Height);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        // The rule at 15 mm from the corner, less the 6 mm shift.
        ASSERT_EQ(std::count_if(page.rules.begin(), page.rules.end(), [p](const auto& r) { return r.Page == p; }), 1);
        const auto& rule =
            *std::find_if(page.rules.begin(), page.rules.end(), [p](const auto& r) { return r.Page == p; });
        EXPECT_FLOAT_EQ(rule.X1, 9);
        EXPECT_FLOAT_EQ(rule.Y1, 9);
        EXPECT_FLOAT_EQ(rule.X2, kA4Width - 21);
        // Head lines 0 and 2 in Tahoma 9, the case lines 4 and 5 in the 10-point face; report
        // lines stand at row x h + 10 mm with their label at 9 mm.
        const auto title = page.Line(p, 10);
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].Text, QStringLiteral("PERM-SIM(R) Version 6.1 - Output"));
        EXPECT_FLOAT_EQ(title[0].X, 9);
        EXPECT_EQ(title[0].Face, QStringLiteral("Tahoma"));
        const auto stamp = page.Line(p, 2 * kH9 + 10);
        ASSERT_EQ(stamp.size(), 1u);
        EXPECT_EQ(stamp[0].Text, QStringLiteral("2024-05-01, Wed., 14:03:22"));
        const float h10 = 4.0f;
        const auto name = page.Line(p, 4 * h10 + 10);
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(name[0].Text, QStringLiteral("PMSD001"));
        EXPECT_EQ(name[0].Face, QStringLiteral("MS UI Gothic"));
        EXPECT_EQ(name[0].Size, 10);
        const auto comment = page.Line(p, 5 * h10 + 10);
        ASSERT_EQ(comment.size(), 1u);
        EXPECT_EQ(comment[0].Text, QStringLiteral("Printed case"));
        // After one empty line the table's heading line is line 7, its first output time line 8.
        const auto heading = page.Line(p, 7 * kH9 + 10);
        ASSERT_EQ(heading.size(), 2u);
        const auto first = page.Line(p, 9 * kH9 + 10);  // output time 1
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].Text, QStringLiteral("1.00"));
        EXPECT_FLOAT_EQ(RightEnd(first[0]), 35 - 6);
        EXPECT_FLOAT_EQ(RightEnd(first[1]), 65 - 6);
        EXPECT_EQ(first[1].Text, p == 1 ? QStringLiteral("1.50000E+00") : QStringLiteral("2.50000E-01"));
    }
}

// The printed parameter list of an indirect-response case names the baseline its effect
// starts from, beside k(in) and k(out), label and value on one line.
TEST(PrintJob, TheIndirectResponseModelPrintsItsBaseline)
{
    ModelState s = SimulationCase(4);
    s.ModelChoice.Pharmacodynamics = 1;
    s.PdParams.PkPdModel = 2;
    s.PdParams.Equation = 1;
    s.PdParams.E0 = 37.5;
    RecordingPage page(kA4Width, kA4Height);
    PrintCaseText(page, s, Request({kPrintParameters}));
    const RecordingPage::Printed* label = page.Find(QStringLiteral("Baseline; E0 [(Effect)] or I [-]"));
    ASSERT_NE(label, nullptr);
    const auto line = page.Line(label->Page, label->Y);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1].Text, QStringLiteral("37.5"));
    const RecordingPage::Printed* kin =
        page.Find(QStringLiteral("Zero-Order Rate Constant for Effect Production, k(in) [1/s]"));
    ASSERT_NE(kin, nullptr);
    EXPECT_FLOAT_EQ(kin->Y, label->Y + kH9);
}

TEST(PrintJob, TableCellsFollowMetabolismAndTheEffectModel)
{
    struct Row {
        const char* what;
        PrintSection section;
        qint16 metabolism, drugC, pkpd;
        std::vector<QString> cells;  // the cells of output time 2
    };
    const Row rows[] = {
        {"amount of A", kPrintAmount, 0, 0, 0, {"2.00", "3.00000E+00"}},
        {"amounts of A and B", kPrintAmount, 1, 0, 0, {"2.00", "3.00000E+00", "6.00000E+00"}},
        {"amounts of A, B and C", kPrintAmount, 1, 1, 0, {"2.00", "3.00000E+00", "6.00000E+00", "9.00000E+00"}},
        {"blood concentrations of A, B, C",
         kPrintBlood,
         1,
         1,
         0,
         {"2.00", "5.00000E-01", "1.00000E+00", "1.50000E+00"}},
        {"direct effect", kPrintPharmacodynamics, 0, 0, 0, {"2.00", "2.00000E+01"}},
        {"effect compartment", kPrintPharmacodynamics, 0, 0, 1, {"2.00", "2.50000E-01", "2.00000E+01"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s = SimulationCase(3);
        s.ModelChoice.Metabolism = r.metabolism;
        s.MetabolismParams.HasDrugC = r.drugC;
        s.ModelChoice.Pharmacodynamics = r.section == kPrintPharmacodynamics ? 1 : 0;
        s.PdParams.PkPdModel = r.pkpd;
        RecordingPage page(kA4Width, kA4Height);
        ASSERT_EQ(PrintCaseText(page, s, Request({r.section})), 1);
        const auto line = page.Line(1, 10 * kH9 + 10);
        ASSERT_EQ(line.size(), r.cells.size());
        for (std::size_t c = 0; c < line.size(); ++c) {
            EXPECT_EQ(line[c].Text, r.cells[c]);
            EXPECT_FLOAT_EQ(RightEnd(line[c]), 35 + 30 * float(c) - 6);
        }
    }
}

TEST(PrintJob, SectionsTheCaseLacksAreNotPrinted)
{
    ModelState s = SimulationCase(2);
    s.SkinParams.Condition = 1;  // in vitro: no blood concentration
    EXPECT_EQ(AvailableSections(s), (PrintSections{true, true, false, true, false}));
    EXPECT_FALSE(CaseHasTextToPrint(s, Request({kPrintBlood, kPrintPharmacodynamics}).Sections));
    RecordingPage page(kA4Width, kA4Height);
    EXPECT_EQ(PrintCaseText(page, s, Request({kPrintBlood, kPrintPharmacodynamics})), 0);
    EXPECT_TRUE(page.texts.empty());
    s.CaseMode = 1;
    EXPECT_EQ(AvailableSections(s), (PrintSections{false, true, false, false, false}));
}

TEST(PrintJob, ALongTableRunsOnToPagesUnderTheHeadAndItsHeadings)
{
    // 285 mm high: line n fits while 3.6 n + 16 <= 270, so lines up to 70 go on a page. Every
    // page holds the head (lines 0 to 5), an empty line, the heading line 7 and the output
    // times from line 8: times 0 to 62 on page 1, 63 to 125 on page 2, 126 to 150 on page 3.
    ModelState s = SimulationCase(150);
    RecordingPage page(kA4Width, kA4Height);
    ASSERT_EQ(PrintCaseText(page, s, Request({kPrintAmount})), 1);
    EXPECT_EQ(page.page, 3);
    const QString firstTimes[] = {QStringLiteral("0.00"), QStringLiteral("63.00"), QStringLiteral("126.00")};
    const auto heading1 = page.Line(1, 7 * kH9 + 10);
    ASSERT_EQ(heading1.size(), 2u);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(page.Line(p, 10).size(), 1u);
        EXPECT_EQ(page.Line(p, 10)[0].Text, QStringLiteral("PERM-SIM(R) Version 6.1 - Output"));
        EXPECT_EQ(page.Line(p, 2 * kH9 + 10).front().Text, QStringLiteral("2024-05-01, Wed., 14:03:22"));
        EXPECT_EQ(page.Line(p, 4 * 4.0f + 10).front().Text, QStringLiteral("PMSD001"));
        EXPECT_EQ(page.Line(p, 5 * 4.0f + 10).front().Text, QStringLiteral("Printed case"));
        EXPECT_EQ(std::count_if(page.rules.begin(), page.rules.end(), [p](const auto& r) { return r.Page == p; }), 1);
        const auto heading = page.Line(p, 7 * kH9 + 10);
        ASSERT_EQ(heading.size(), 2u);
        EXPECT_EQ(heading[0].Text, heading1[0].Text);
        EXPECT_EQ(heading[1].Text, heading1[1].Text);
        EXPECT_FLOAT_EQ(RightEnd(heading[0]), 35 - 6);
        const auto first = page.Line(p, 8 * kH9 + 10);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].Text, firstTimes[p - 1]);
    }
    // Every output time once, none lower than the last line a page holds.
    for (int t = 0; t <= 150; ++t)
        EXPECT_EQ(page.Count(QStringLiteral("%1.00").arg(t)), 1) << t;
    for (const auto& t : page.texts)
        EXPECT_LE(t.Y, 70 * kH9 + 10 + 1e-3) << t.Text.toStdString();
}

TEST(PrintJob, EveryPageOfEveryKindOfTableRepeatsTheHeadAndItsHeadings)
{
    struct Row {
        const char* what;
        std::function<void(ModelState&, TextPrintRequest&)> make;
        // The headings every page repeats under the head, in their order, and texts that
        // must each be printed once (the table's lines).
        std::function<std::vector<QString>(const ModelState&)> headings;
        std::vector<QString> once;
    };
    std::vector<QString> observedLines, nodeValues;
    for (int line = 1; line <= 120; ++line)
        observedLines.push_back(QStringLiteral("r%1c0").arg(line));
    constexpr int kMesh = 40;
    for (int n = 0; n <= kMesh; ++n)
        nodeValues.push_back(QStringLiteral("%1").arg(100 * n + 0.5, 0, 'E', 5).toUpper());
    const Row rows[] = {
        {"observed data",
         [](ModelState& s, TextPrintRequest&) {
             s.CaseMode = 1;
             s.DataCategory = 1;
             s.DataType = 3;
             s.LastTimeIndex = 119;
             s.ResultTextTable.Resize(3, 121);
             for (int c = 0; c < 3; ++c) {
                 s.ResultTextTable(std::size_t(c), 0) = QStringLiteral("Head%1").arg(c);
                 for (int line = 1; line <= 120; ++line)
                     s.ResultTextTable(std::size_t(c), std::size_t(line)) = QStringLiteral("r%1c%2").arg(line).arg(c);
             }
         },
         [](const ModelState&) {
             return std::vector<QString>{"Pharmacokinetics (Transdermal)", "Head0", "Head1", "Head2"};
         },
         observedLines},
        {"drug distribution",
         [](ModelState& s, TextPrintRequest& request) {
             s.MeshCount = kMesh;
             s.LastTimeIndex = 2;
             for (Array2D<double>* profile : {&s.SkinProfileA, &s.ViableProfileA}) {
                 profile->Resize(std::size_t(kMesh) + 3, 3);
                 for (int n = 0; n <= kMesh; ++n)
                     for (int t = 0; t <= 2; ++t)
                         (*profile)(std::size_t(n), std::size_t(t)) = 100 * n + t + (t == 0 ? 0.5 : 0);
             }
             // The viable skin's values are those of the stratum corneum shifted by a tenth.
             for (int n = 0; n <= kMesh; ++n)
                 s.ViableProfileA(std::size_t(n), 0) += 0.1;
             request.Sections[kPrintDistribution] = true;
         },
         [](const ModelState& s) {
             std::vector<QString> heading{"Drug Distribution in Skin/Matrix [mcg/mL]([mcg/cm3])"};
             for (std::size_t c = 0; c < s.DistributionTextTable.Extent1(); ++c)
                 if (!s.DistributionTextTable(0, c).isEmpty())
                     heading.push_back(s.DistributionTextTable(0, c));
             return heading;
         },
         nodeValues},
        {"input parameters",
         [](ModelState& s, TextPrintRequest& request) {
             s.Schedule.DoseCount = 99;  // a list of some 220 lines
             request.Sections[kPrintParameters] = true;
         },
         [](const ModelState&) { return std::vector<QString>{}; },
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s = SimulationCase(2);
        TextPrintRequest request = Request({});
        r.make(s, request);
        RecordingPage page(kA4Width, kA4Height);
        ASSERT_EQ(PrintCaseText(page, s, request), 1);
        ASSERT_GE(page.page, 2);
        const std::vector<QString> headings = r.headings(s);
        for (int p = 1; p <= page.page; ++p) {
            SCOPED_TRACE(p);
            std::vector<RecordingPage::Printed> texts;
            std::copy_if(page.texts.begin(), page.texts.end(), std::back_inserter(texts),
                         [p](const RecordingPage::Printed& t) { return t.Page == p; });
            std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.Y < b.Y; });
            // The head: its five lines, then (after an empty line) the headings, first.
            std::vector<QString> top;
            for (std::size_t i = 0; i < texts.size() && i < 4 + headings.size(); ++i)
                top.push_back(texts[i].Text);
            std::vector<QString> expected{"PERM-SIM(R) Version 6.1 - Output", "2024-05-01, Wed., 14:03:22", "PMSD001",
                                          "Printed case"};
            expected.insert(expected.end(), headings.begin(), headings.end());
            EXPECT_EQ(top, expected);
            for (const auto& t : texts)
                EXPECT_LE(t.Y, kA4Height - 15) << t.Text.toStdString();
        }
        for (const QString& text : r.once)
            EXPECT_EQ(page.Count(text), 1) << text.toStdString();
    }
}

TEST(PrintJob, DistributionBlocksHoldTheColumnsThatFitTheWidth)
{
    // On A4 (198 mm printable) a block goes on while the previous column stands at most at
    // 183 mm: from x1 = 50, seven columns at 72 ... 204 mm; from x1 = 65 (transposed) six.
    const DistributionBlock normal = NextDistributionBlock(0, 20, 50, kA4Width);
    EXPECT_EQ(normal.First, 0);
    EXPECT_EQ(normal.Last, 6);
    EXPECT_FLOAT_EQ(DistributionColumnX(normal, 0), 72);
    EXPECT_FLOAT_EQ(DistributionColumnX(normal, 6), 204);
    EXPECT_EQ(NextDistributionBlock(7, 20, 50, kA4Width).Last, 13);
    EXPECT_EQ(NextDistributionBlock(14, 20, 50, kA4Width).Last, 20);
    EXPECT_EQ(NextDistributionBlock(0, 20, 65, kA4Width).Last, 5);
    // A single data column, and the last column of the table, end a block.
    EXPECT_EQ(NextDistributionBlock(0, 0, 50, kA4Width).Last, 0);
    EXPECT_EQ(NextDistributionBlock(21, 22, 50, kA4Width).Last, 22);
}

TEST(PrintJob, TheDistributionTablePrintsEveryColumnOnceInBlocks)
{
    // 2-layer skin with mesh 10: the heading line and 22 node lines; output times 0 to 9.
    ModelState s = SimulationCase(9);
    const int nodes = 11;
    // Stratum corneum node n at time t holds 100 n + t, viable skin 1000 more.
    const std::pair<Array2D<double>*, double> profiles[2] = {{&s.SkinProfileA, 0}, {&s.ViableProfileA, 1000}};
    for (const auto& [profile, offset] : profiles) {
        profile->Resize(std::size_t(s.MeshCount) + 3, 10);
        for (int n = 0; n < nodes; ++n)
            for (int t = 0; t <= 9; ++t)
                (*profile)(std::size_t(n), std::size_t(t)) = offset + 100 * n + t;
    }
    ASSERT_EQ(s.MeshCount, 10);
    RecordingPage page(kA4Width, kA4Height);
    ASSERT_EQ(PrintCaseText(page, s, Request({kPrintDistribution})), 1);
    EXPECT_EQ(s.DistributionLastLine, 22);
    // Two blocks: times 0 to 6 and 7 to 9, each heading and its lines at 8 points.
    EXPECT_EQ(page.Count(QStringLiteral("Drug Distribution in Skin/Matrix [mcg/mL]([mcg/cm3])")), 2);
    for (int t = 0; t <= 9; ++t)
        EXPECT_EQ(page.Count(QStringLiteral("%1.00").arg(t)), 1) << t;
    const RecordingPage::Printed* six = page.Find(QStringLiteral("6.00"));
    const RecordingPage::Printed* seven = page.Find(QStringLiteral("7.00"));
    ASSERT_TRUE(six && seven);
    EXPECT_FLOAT_EQ(RightEnd(*six), 204 - 6);
    EXPECT_FLOAT_EQ(RightEnd(*seven), 72 - 6);
    EXPECT_EQ(six->Size, 8);
    // The first block: caption on line 7, heading line 8, node lines 9 to 31, one empty
    // line; the second block's caption on line 33. Line 7 of 8 points would stand over the
    // comment line of 10 points (line 5, from 30 to 34 mm): it starts below it, and the lines
    // after it follow at their pitch, until the empty line leaves room again.
    const RecordingPage::Printed* first =
        page.Find(QStringLiteral("Drug Distribution in Skin/Matrix [mcg/mL]([mcg/cm3])"));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Y, 5 * 4.0f + 10 + 4.0f);
    EXPECT_FLOAT_EQ(six->Y, first->Y + kH8);
    const RecordingPage::Printed* second = nullptr;
    for (const auto& t : page.texts)
        if (t.Text.startsWith(QStringLiteral("Drug Distribution")))
            second = &t;
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->Y, 33 * kH8 + 10);
    EXPECT_FLOAT_EQ(second->X, 25 - 6);
    // Node 3 of the stratum corneum at time 7: 307, in the second block's first column.
    EXPECT_EQ(page.Count(QStringLiteral("3.07000E+02")), 1);
    EXPECT_FLOAT_EQ(RightEnd(*page.Find(QStringLiteral("3.07000E+02"))), 72 - 6);
}

TEST(PrintJob, PharmacodynamicsFollowsTheDistributionOnANewPage)
{
    ModelState s = SimulationCase(3);
    s.ModelChoice.Pharmacodynamics = 1;
    RecordingPage page(kA4Width, kA4Height);
    ASSERT_EQ(PrintCaseText(page, s, Request({kPrintDistribution, kPrintPharmacodynamics})), 2);
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.Line(2, 10).front().Text, QStringLiteral("PERM-SIM(R) Version 6.1 - Output"));
    // The head of the second section is printed in the font the first one left (8 points).
    EXPECT_EQ(page.Line(2, 10).front().Size, 8);
    EXPECT_EQ(page.Find(QStringLiteral("3.00000E+01"))->Page, 2);
}

TEST(PrintJob, ObservedDataPrintTheirTitleAndTables)
{
    struct Row {
        const char* what;
        qint16 dataType, layers, route;
        std::vector<QString> titles;
    };
    const Row rows[] = {
        {"permeation, 1 layer", 1, 0, 0, {"In Vitro Skin Permeation"}},
        {"permeation, 2 layers",
         1,
         1,
         0,
         {"In Vitro Skin Permeation (Intact Skin)", "In Vitro Skin Permeation (Stripped Skin)"}},
        {"release", 2, 0, 0, {"In Vitro Matrix Release"}},
        {"transdermal PK", 3, 0, 0, {"Pharmacokinetics (Transdermal)"}},
        {"oral PK", 3, 0, 3, {"Pharmacokinetics (Intravenous/Oral)"}},
        {"skin distribution", 4, 0, 0, {"Drug Distribution in Skin"}},
        {"pharmacodynamics", 5, 0, 0, {"Pharmacodynamics"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s;
        SetModelDefaults(s, PrinterPage{});
        s.CaseMode = 1;
        s.DataCategory = 1;
        s.DataType = r.dataType;
        s.AnalysisLayers = r.layers;
        s.PkRoute = r.route;
        s.LastTimeIndex = 1;
        s.DataCount2 = 0;
        s.ResultTextTable.Resize(3, 3);
        s.StrippedTextTable.Resize(3, 2);
        for (int c = 0; c < 3; ++c) {
            s.ResultTextTable(std::size_t(c), 0) = QStringLiteral("Head%1").arg(c);
            s.StrippedTextTable(std::size_t(c), 0) = QStringLiteral("Strip%1").arg(c);
            for (int line = 1; line <= 2; ++line)
                s.ResultTextTable(std::size_t(c), std::size_t(line)) = QStringLiteral("r%1c%2").arg(line).arg(c);
            s.StrippedTextTable(std::size_t(c), 1) = QStringLiteral("s1c%1").arg(c);
        }
        RecordingPage page(kA4Width, kA4Height);
        ASSERT_EQ(PrintCaseText(page, s, Request({})), 1);
        EXPECT_EQ(page.page, 1);
        // Title on line 7, right-aligned at 95 mm; the table from line 8.
        const auto title = page.Line(1, 7 * kH9 + 10);
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].Text, r.titles[0]);
        EXPECT_FLOAT_EQ(RightEnd(title[0]), 95 - 6);
        const auto last = page.Line(1, 10 * kH9 + 10);
        ASSERT_EQ(last.size(), 3u);
        EXPECT_EQ(last[2].Text, QStringLiteral("r2c2"));
        if (r.titles.size() == 2) {
            // One empty line, the stripped-skin title on line 12 and its table below.
            const auto strippedTitle = page.Line(1, 12 * kH9 + 10);
            ASSERT_EQ(strippedTitle.size(), 1u);
            EXPECT_EQ(strippedTitle[0].Text, r.titles[1]);
            EXPECT_EQ(page.Line(1, 14 * kH9 + 10).front().Text, QStringLiteral("s1c0"));
        } else {
            EXPECT_EQ(page.Count(QStringLiteral("Strip0")), 0);
        }
    }
}

TEST(PrintJob, LinesATableDoesNotHoldAreSkippedWithoutALine)
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    s.CaseMode = 1;
    s.DataType = 2;
    s.LastTimeIndex = 5;  // the table was filled for two points only
    s.ResultTextTable.Resize(3, 3);
    s.ResultTextTable(0, 2) = QStringLiteral("last");
    RecordingPage page(kA4Width, kA4Height);
    ASSERT_EQ(PrintCaseText(page, s, Request({})), 1);
    EXPECT_EQ(page.Find(QStringLiteral("last"))->Y, 10 * kH9 + 10);
    EXPECT_EQ(page.texts.back().Text, QStringLiteral("last"));
    // A data type without a table prints nothing.
    s.DataType = 7;
    RecordingPage none(kA4Width, kA4Height);
    EXPECT_EQ(PrintCaseText(none, s, Request({})), 0);
    EXPECT_TRUE(none.texts.empty());
}

TEST(PrintJob, PrintCopiesAreMadeFromTheCasePrinted)
{
    // Copies left by another case (longer, other values) never reach the paper.
    ModelState s = SimulationCase(2);
    s.ResultTextTable.Resize(9, 50);
    for (int line = 0; line < 50; ++line)
        s.ResultTextTable(1, std::size_t(line)) = QStringLiteral("stale");
    s.DistributionTextTable.Resize(40, 40);
    s.DistributionTextTable(5, 5) = QStringLiteral("stale");
    s.DistributionLastLine = 39;
    RecordingPage page(kA4Width, kA4Height);
    ASSERT_EQ(PrintCaseText(page, s, Request({kPrintAmount, kPrintDistribution})), 2);
    EXPECT_EQ(page.Count(QStringLiteral("stale")), 0);
    EXPECT_EQ(s.ResultTextTable.Extent1(), 4u);
    EXPECT_EQ(page.Count(QStringLiteral("3.00000E+00")), 1);  // amount of A at time 2
}

}  // namespace
