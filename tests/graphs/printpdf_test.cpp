// The print job on a real printer device writing a PDF file, read back with poppler-utils:
// the pages of the simulation sections and of a data case, their heads and first rows, the
// distribution blocks of seven columns on A4, and a graph page whose plot lands where its box
// stands on the sheet.
#include "pdftools.h"

#include "paintercanvas.h"
#include "printjob.h"
#include "printpage.h"

#include "captions.h"
#include "defaults.h"
#include "modelstate.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace pdftools;

// Where printouts go: PERMSIM_SHOT_DIR when set (to look at them), else a temporary folder.
class PrintedPdfTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString Pdf(const QString& name) const
    {
        const QString keep = qEnvironmentVariable("PERMSIM_SHOT_DIR");
        return (keep.isEmpty() ? folder.path() : keep) + QLatin1Char('/') + name;
    }
    // An A4 portrait printer writing `path`, its page inside a border of the text shift.
    std::unique_ptr<QPrinter> PdfPrinter(const QString& path) const
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        printer->setPageMargins(QMarginsF(kPrintShiftMm, kPrintShiftMm, kPrintShiftMm, kPrintShiftMm),
                                QPageLayout::Millimeter);
        return printer;
    }
    int PrintText(const QString& path, ModelState& state, const TextPrintRequest& request)
    {
        std::unique_ptr<QPrinter> printer = PdfPrinter(path);
        QPainter painter(printer.get());
        PainterPrintSurface page(painter, *printer);
        return PrintCaseText(page, state, request);
    }

    QTemporaryDir folder;
};

ModelState SimulationWithResults(int n = 9)
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    ClearResultArrays(s);
    ApplyCalcOptions(s);
    s.CaseComment = QStringLiteral("Printed to PDF");
    s.LastTimeIndex = qint16(n);
    s.TimePoints.clear();
    s.AmountA.clear();
    s.BloodConcA.clear();
    for (int i = 0; i <= n; ++i) {
        s.TimePoints.push_back(i);
        s.AmountA.push_back(1.5 * i);
        s.BloodConcA.push_back(0.25 * i);
    }
    s.AmountUnit = 1;
    s.BloodConcUnit = 1;
    s.SkinProfileA.Resize(std::size_t(s.MeshCount) + 3, std::size_t(n) + 1);
    s.ViableProfileA.Resize(std::size_t(s.MeshCount) + 3, std::size_t(n) + 1);
    return s;
}

TEST_F(PrintedPdfTest, SimulationSectionsEachOnTheirPage)
{
    ModelState s = SimulationWithResults();
    TextPrintRequest request;
    request.Sections = {true, true, true, true, false};
    request.CaseTabName = QStringLiteral("PMSD001.txt");
    request.Printed = QDateTime::currentDateTime();
    const QString pdf = Pdf(QStringLiteral("simulation_sections.pdf"));
    ASSERT_EQ(PrintText(pdf, s, request), 4);
    ASSERT_EQ(Pages(pdf), 4);
    for (int p = 1; p <= 4; ++p) {
        const QString text = PageText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("PERM-SIM(R) Version 6.1 - Output"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("PMSD001"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Printed to PDF"))) << p;
    }
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Skin 2-Layer Model")));
    // The first rows of the amount and blood tables: time 1 with 1.5 mcg/cm2 and 0.25 mcg/mL.
    EXPECT_TRUE(PageText(pdf, 2).contains(QRegularExpression(QStringLiteral("1\\.00\\s+1\\.50000E\\+00"))));
    EXPECT_TRUE(PageText(pdf, 3).contains(QRegularExpression(QStringLiteral("1\\.00\\s+2\\.50000E-01"))));

    // The distribution table on A4: a block of seven output times whose right ends stand at
    // 72, 94, ... 204 mm less the 6 mm shift from the printable corner, which the PDF page
    // puts 6 mm into the sheet: so at 72 ... 204 mm from the paper's edge.
    EXPECT_EQ(PageText(pdf, 4).count(QStringLiteral("Drug Distribution in Skin/Matrix")), 2);
    for (int t = 0; t <= 9; ++t) {
        const std::vector<QRectF> heads = WordBoxes(pdf, 4, QStringLiteral("%1.00").arg(t));
        ASSERT_EQ(heads.size(), 1u) << t;
        const double right = t <= 6 ? 72 + 22 * t : 72 + 22 * (t - 7);
        EXPECT_NEAR(heads[0].right(), right, 0.5) << t;
    }
}

TEST_F(PrintedPdfTest, ATableOfSeveralPagesHasTheHeadAndItsHeadingsOnEach)
{
    // 300 output times of the amount: some five pages of A4.
    const int n = 300;
    ModelState s = SimulationWithResults(n);
    TextPrintRequest request;
    request.Sections[kPrintAmount] = true;
    request.CaseTabName = QStringLiteral("PMSD001.txt");
    request.Printed = QDateTime::currentDateTime();
    const QString pdf = Pdf(QStringLiteral("long_table.pdf"));
    ASSERT_EQ(PrintText(pdf, s, request), 1);
    const int pages = Pages(pdf);
    ASSERT_GE(pages, 4);
    const QString timeHead = s.ResultTextTable(0, 0);
    const QString amountHead = s.ResultTextTable(1, 0);
    ASSERT_FALSE(timeHead.isEmpty());
    int times = 0;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = PageText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("PERM-SIM(R) Version 6.1 - Output")));
        EXPECT_TRUE(text.contains(QStringLiteral("Printed to PDF")));
        // The column heads stand above the page's first output time.
        const qsizetype head = text.indexOf(amountHead);
        const QRegularExpressionMatch first = QRegularExpression(QStringLiteral("\\n\\s*(\\d+)\\.00\\s")).match(text);
        ASSERT_GE(head, 0);
        ASSERT_TRUE(first.hasMatch());
        EXPECT_LT(head, first.capturedStart());
        EXPECT_TRUE(text.contains(timeHead));
        times += int(text.count(QRegularExpression(QStringLiteral("\\d\\.00\\s+\\d\\.\\d{5}E"))));
    }
    EXPECT_EQ(times, n + 1);
}

TEST_F(PrintedPdfTest, ADataCasePrintsItsTableUnderItsTitle)
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    s.CaseMode = 1;
    s.DataCategory = 1;
    s.DataType = 3;
    s.LastTimeIndex = 1;
    s.ResultTextTable.Resize(3, 3);
    const char* cells[3][3] = {{"Time [h]", "0.50", "1.00"},
                               {"Mean [mcg/mL]", "1.20000E-01", "2.40000E-01"},
                               {"S.D. [mcg/mL]", "1.00000E-02", "2.00000E-02"}};
    for (int c = 0; c < 3; ++c)
        for (int line = 0; line < 3; ++line)
            s.ResultTextTable(std::size_t(c), std::size_t(line)) = QString::fromLatin1(cells[c][line]);
    TextPrintRequest request;
    request.CaseTabName = QStringLiteral("PMSD004.txt");
    request.Printed = QDateTime::currentDateTime();
    const QString pdf = Pdf(QStringLiteral("data_case.pdf"));
    ASSERT_EQ(PrintText(pdf, s, request), 1);
    ASSERT_EQ(Pages(pdf), 1);
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("PMSD004")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pharmacokinetics (Transdermal)")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("0\\.50\\s+1\\.20000E-01\\s+1\\.00000E-02"))));
    // The title ends at 95 mm (less the shift, plus the page's border).
    const std::vector<QRectF> title = WordBoxes(pdf, 1, QStringLiteral("(Transdermal)"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].right(), 95, 0.5);
}

TEST_F(PrintedPdfTest, AGraphPageLiesWhollyOnThePaperWhereItStandsIfItFits)
{
    // A box filled in the colour of the first case's series, in twips of the sheet, printed on
    // A4 with the 6 mm border: 198 x 285 mm printable upright, 285 x 198 mm across.
    struct Row {
        const char* name;
        QPageLayout::Orientation orientation;
        QRectF box;     // mm on the sheet
        QRectF placed;  // mm from the paper's corner, worked out by hand
    };
    const Row rows[] = {
        // The default plot, 120 x 90 mm centred on an upright A4 sheet: where it stands, 6 mm in.
        {"fits", QPageLayout::Portrait, {45, 103.5, 120, 90}, {51, 109.5, 120, 90}},
        // The same sheet printed across: its bottom (193.5 mm) fits, its place does too.
        {"fits across", QPageLayout::Landscape, {45, 103.5, 120, 90}, {51, 109.5, 120, 90}},
        // Low on the upright sheet, below the 198 mm of paper across: centred, full size.
        {"centred", QPageLayout::Landscape, {45, 180, 120, 60}, {6 + 82.5, 6 + 69, 120, 60}},
        // 250 x 180 mm on upright paper: reduced by 198 / 250 to 198 x 142.56 mm, centred.
        {"reduced", QPageLayout::Portrait, {-20, 58.5, 250, 180}, {6, 6 + 71.22, 198, 142.56}},
    };
    const qint32 series = SeriesColor(0);
    const QColor expected(series & 0xFF, (series >> 8) & 0xFF, (series >> 16) & 0xFF);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QRectF box(r.box.topLeft() * 56.7, r.box.size() * 56.7);
        const QString pdf = Pdf(QStringLiteral("graph_page_%1.pdf").arg(QString::fromLatin1(r.name)));
        PaperPlacement placement;
        {
            std::unique_ptr<QPrinter> printer = PdfPrinter(pdf);
            printer->setPageOrientation(r.orientation);
            QPainter painter(printer.get());
            placement = PrintGraphPage(painter, *printer, box, [&](Canvas& page) {
                EXPECT_EQ(page.Unit(), ScaleUnit::Twips);
                page.Box(QPointF(0, 0), QPointF(box.width(), box.height()), series, series, kFillSolid);
            });
        }
        // Reduced: the printable width over the box's (a millimetre of the sheet is 56.7 twips,
        // of paper 1440 / 25.4), within the device's whole dots.
        const double scale = r.box.width() > 198 ? 198 / (box.width() * 25.4 / 1440) : 1.0;
        EXPECT_NEAR(placement.Scale, scale, 1e-3);
        ASSERT_EQ(Pages(pdf), 1);
        const int dpi = 50;
        const QImage page = Raster(pdf, 1, dpi, folder.path());
        ASSERT_FALSE(page.isNull());
        const double dotsPerMm = dpi / 25.4;
        const QRectF placed(r.placed.topLeft() * dotsPerMm, r.placed.size() * dotsPerMm);
        const auto colourAt = [&](QPointF p) { return page.pixelColor(int(p.x()), int(p.y())); };
        const QRectF inside = placed.adjusted(2, 2, -2, -2);
        for (const QPointF corner :
             {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight(), inside.center()})
            EXPECT_EQ(colourAt(corner), expected) << corner.x() << "," << corner.y();
        const QRectF outside = placed.adjusted(-3, -3, 3, 3);
        for (const QPointF corner :
             {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
            EXPECT_EQ(colourAt(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
    }
}

}  // namespace
