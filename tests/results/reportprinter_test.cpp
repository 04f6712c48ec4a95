// Report lines printed to a PDF file: the page breaks fall where the fit rule puts them and the
// lines lie at their rows, as poppler-utils read the file back.
#include "reportprinter.h"

#include "defaults.h"
#include "parameterlist.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QPointF>

#include <vector>

namespace {

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {"-layout", "-f", number, "-l", number, pdf, "-"});
}

// Left and top (points from the page's corner) of every word `text` on `page`, as
// pdftotext -bbox boxes them.
std::vector<QPointF> WordCorners(const QString& pdf, int page, const QString& text)
{
    const QString number = QString::number(page);
    const QString html = Run(QStringLiteral("pdftotext"), {"-bbox", "-f", number, "-l", number, pdf, "-"});
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>")
                                  + QRegularExpression::escape(text) + QStringLiteral("</word>"));
    std::vector<QPointF> corners;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        corners.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return corners;
}

class PrintedListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Model() = ModelState{};
        SetModelDefaults(Model(), PrinterPage{});
    }
    void TearDown() override { Model() = ModelState{}; }

    QTemporaryDir folder;
};

TEST_F(PrintedListTest, PageBreaksFallWhereTheFitRulePutsThem)
{
    ModelState& m = Model();
    m.Schedule.DoseCount = 99;  // 220 lines: several pages
    // PERMSIM_SHOT_DIR keeps the file for looking at it.
    const QString keep = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    const QString pdf = (keep.isEmpty() ? folder.path() : keep) + QStringLiteral("/parameter_list.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);

    float h = 0;
    int pagesBegun = 0;
    {
        QPainter painter(&printer);
        PainterReportPrinter page(painter, printer);
        page.SetFont(QFont(QStringLiteral("Tahoma"), 9));
        m.PrintPageHeight = page.PageHeight();
        h = page.TextHeight(QStringLiteral("0"));
        ReportPrinterBinding bound(&page);
        // As the print job does: its page head in rows 0 to 5, one empty row, then the list.
        qint16 row = 6;
        WriteParameterList(kReportToPrinter, row, m);
        pagesBegun = page.PageCount();
    }
    // The printable height of A4 less the printer's margins, and a 9-point line.
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    EXPECT_NEAR(m.PrintPageHeight, paint.height(), 0.05);  // within a device pixel
    EXPECT_GT(h, 3.0f);
    EXPECT_LT(h, 5.0f);

    // Where the rule puts every line: rows 7.. on the first page, 0.. on the next ones.
    ModelState listed = m;
    qint16 lines = 0;
    WriteParameterList(-1, lines, listed);
    ASSERT_EQ(lines, 220);
    std::vector<int> pageOf;
    int page = 1;
    int row = 6;
    for (int line = 0; line < lines; ++line) {
        if (!ReportRowFits(qint16(++row), h, m.PrintPageHeight)) {
            ++page;
            row = 0;
        }
        pageOf.push_back(page);
    }
    ASSERT_EQ(pagesBegun, page);
    ASSERT_EQ(PdfPages(pdf), page);
    ASSERT_GE(page, 3);

    // Every dose's size line (list line 5 + 2 (n - 1)) is on the page the rule gives it, and
    // only there.
    std::vector<QString> texts;
    for (int p = 1; p <= page; ++p)
        texts.push_back(PageText(pdf, p));
    for (int dose = 1; dose <= 99; ++dose) {
        const QRegularExpression label(QStringLiteral("Dose %1/TTS Size \\[cm2\\]\\s").arg(dose));
        const int line = 4 + 2 * (dose - 1);
        for (int p = 1; p <= page; ++p)
            EXPECT_EQ(texts[p - 1].contains(label), p == pageOf[line]) << "dose " << dose << " page " << p;
    }

    // The second page holds dose lines only: its first line lies in row 0, 10 mm below the
    // printable top, 9 mm right of its left edge, and the lines follow at the pitch h.
    const double pointsPerMm = 72 / 25.4;
    const std::vector<QPointF> doses = WordCorners(pdf, 2, QStringLiteral("Dose"));
    ASSERT_GT(doses.size(), 10u);
    EXPECT_NEAR(doses.front().x(), (paint.left() + 9) * pointsPerMm, 0.5 * pointsPerMm);
    EXPECT_NEAR(doses.front().y(), (paint.top() + 10) * pointsPerMm, 1.5 * pointsPerMm);
    const double pitch = (doses.back().y() - doses.front().y()) / double(doses.size() - 1);
    EXPECT_NEAR(pitch, h * pointsPerMm, 0.05);
}

// Binding constants far below 1 reach the paper with their significant digits, each on the
// line of its label.
TEST_F(PrintedListTest, SmallBindingConstantsArePrintedWithTheirDigits)
{
    ModelState& m = Model();
    m.ModelChoice.Binding = 1;
    m.BindingParams.Scheme = 0;
    m.BindingParams.LangmuirPsc = 1e-7;
    m.BindingParams.LangmuirQsc = 3e-7;
    m.BindingParams.LangmuirPvs = 0.5;
    m.BindingParams.LangmuirQvs = 2.5e-6;
    const QString pdf = folder.filePath(QStringLiteral("binding.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    {
        QPainter painter(&printer);
        PainterReportPrinter page(painter, printer);
        page.SetFont(QFont(QStringLiteral("Tahoma"), 9));
        m.PrintPageHeight = page.PageHeight();
        ReportPrinterBinding bound(&page);
        qint16 row = -1;
        WriteParameterList(kReportToPrinter, row, m);
    }
    ASSERT_EQ(PdfPages(pdf), 1);
    const QString text = PageText(pdf, 1);
    const std::pair<const char*, const char*> lines[] = {
        {"Binding Constant to Stratum Corneum, p(sc) [-]", "1.00000E-07"},
        {"Binding Constant to Stratum Corneum, q(sc) [mL/mcg]", "3.00000E-07"},
        {"Binding Constant to Viable Skin, p(vs) [-]", "5.00000E-01"},
        {"Binding Constant to Viable Skin, q(vs) [mL/mcg]", "2.50000E-06"},
    };
    for (const auto& [label, value] : lines) {
        SCOPED_TRACE(label);
        const QRegularExpression line(QRegularExpression::escape(QString::fromLatin1(label)) + QStringLiteral("\\s+")
                                      + QRegularExpression::escape(QString::fromLatin1(value)) + QStringLiteral("\\n"));
        EXPECT_TRUE(text.contains(line)) << text.toStdString();
    }
}

TEST_F(PrintedListTest, LinesKeepTheirPlaceWhateverThePainterScale)
{
    const QString pdf = folder.filePath(QStringLiteral("scaled.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    {
        QPainter painter(&printer);
        painter.scale(3, 3);  // a scale left by a graph page
        PainterReportPrinter page(painter, printer);
        page.SetFont(QFont(QStringLiteral("Tahoma"), 9));
        Model().PrintPageHeight = page.PageHeight();
        ReportPrinterBinding bound(&page);
        qint16 row = -1;
        WriteReportLine(kReportToPrinter, row, "Placed", "Value");
    }
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const double pointsPerMm = 72 / 25.4;
    const std::vector<QPointF> label = WordCorners(pdf, 1, QStringLiteral("Placed"));
    const std::vector<QPointF> value = WordCorners(pdf, 1, QStringLiteral("Value"));
    ASSERT_EQ(label.size(), 1u);
    ASSERT_EQ(value.size(), 1u);
    EXPECT_NEAR(label[0].x(), (paint.left() + 9) * pointsPerMm, 0.5 * pointsPerMm);
    EXPECT_NEAR(value[0].x(), (paint.left() + 119) * pointsPerMm, 0.5 * pointsPerMm);
    EXPECT_NEAR(label[0].y(), (paint.top() + 10) * pointsPerMm, 1.5 * pointsPerMm);
}

}  // namespace
