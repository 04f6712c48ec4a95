// The printer of each print job, set as the program's printer is; the PDF of a job made in memory:
// judged whole by its head and tail, and written into its file block by block, so that a PDF of
// any size takes no memory for its bytes.
#include "PeakMemory.h"
#include "printerchoice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Lets the test messages show texts as texts.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Everything a printer holds that a job prints with, named for a failure message.
QStringList PrintSettings(const QPrinter& p)
{
    const QPageLayout layout = p.pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    return {QStringLiteral("entry %1").arg(EntryOfPrinter(p)),
            QStringLiteral("format %1").arg(int(p.outputFormat())),
            QStringLiteral("file \"%1\"").arg(p.outputFileName()),
            QStringLiteral("paper %1").arg(PaperCodeOf(p)),
            QStringLiteral("page %1 x %2 mm")
                .arg(layout.fullRect(QPageLayout::Millimeter).width())
                .arg(layout.fullRect(QPageLayout::Millimeter).height()),
            QStringLiteral("direction %1").arg(OrientationOf(p)),
            QStringLiteral("margins %1 %2 %3 %4 mm")
                .arg(margins.left())
                .arg(margins.top())
                .arg(margins.right())
                .arg(margins.bottom()),
            QStringLiteral("ink %1").arg(ColorModeOf(p)),
            QStringLiteral("resolution %1").arg(p.resolution()),
            QStringLiteral("full page %1").arg(p.fullPage()),
            QStringLiteral("copies %1, collated %2").arg(p.copyCount()).arg(p.collateCopies()),
            QStringLiteral("duplex %1").arg(int(p.duplex())),
            QStringLiteral("range %1, pages %2 to %3").arg(int(p.printRange())).arg(p.fromPage()).arg(p.toPage()),
            QStringLiteral("order %1").arg(int(p.pageOrder())),
            QStringLiteral("paper source %1").arg(int(p.paperSource())),
            QStringLiteral("document \"%1\", creator \"%2\"").arg(p.docName(), p.creator())};
}

// Each job's printer prints as the program's printer is set, into a PDF file and on a printer,
// whatever paper, direction and ink Print chose, and after the program's printer was set for the
// other: nothing the program's printer holds is lost on the way to the job. The printer is one
// installed on this computer: without one, Qt prints into PDF files only, and those roads are left.
TEST(JobPrinter, IsSetAsTheProgramsPrinterInEverything)
{
    const QString pdf = QString::fromLatin1(kPdfFileEntry);
    struct Road {
        const char* name;
        QStringList entries;  // chosen in turn; the last is printed on
    };
    std::vector<Road> roads = {{"a PDF file", {pdf}}};
    if (const QStringList installed = QPrinterInfo::availablePrinterNames(); !installed.isEmpty()) {
        const QString printer = installed.first();
        roads.push_back({"a printer", {printer}});
        roads.push_back({"a PDF file after a printer", {printer, pdf}});
        roads.push_back({"a printer after a PDF file", {pdf, printer}});
    }
    for (const Road& road : roads) {
        for (const qint16 paper : {qint16(9), qint16(1), qint16(8), qint16(11)}) {
            for (const qint16 direction : {qint16(1), qint16(2)}) {
                for (const qint16 ink : {qint16(1), qint16(2)}) {
                    SCOPED_TRACE(::testing::Message()
                                 << road.name << ", paper " << paper << ", direction " << direction << ", ink " << ink);
                    QPrinter program;
                    for (const QString& entry : road.entries)
                        SelectPrinterEntry(program, entry);
                    ASSERT_TRUE(SetPaperCode(program, paper));
                    SetOrientation(program, direction);
                    SetColorMode(program, ink);
                    const std::unique_ptr<QPrinter> job = JobPrinter(program);
                    EXPECT_EQ(PrintSettings(*job), PrintSettings(program));
                    EXPECT_EQ(EntryOfPrinter(*job), road.entries.back());
                    EXPECT_EQ(PaperCodeOf(*job), paper);
                    EXPECT_EQ(OrientationOf(*job), direction);
                    EXPECT_EQ(ColorModeOf(*job), ink);
                }
            }
        }
    }
}

// Writes `bytes` into the PDF as the print engine does, through the name it gives.
bool MakePdf(const PdfInMemory& pdf, const QByteArray& bytes)
{
    QFile engine(pdf.Path());
    return engine.open(QIODevice::WriteOnly) && engine.write(bytes) == bytes.size();
}

TEST(PdfInMemory, IsWholeWithItsHeadAndItsEndOfFile)
{
    const QByteArray middle(5000, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } rows[] = {
        {"nothing", QByteArray(), false},
        {"a whole PDF", "%PDF-1.4\n" + middle + "%%EOF\n", true},
        {"ended by CR LF", "%PDF-1.4\n" + middle + "%%EOF\r\n", true},
        {"ended without a line end", "%PDF-1.4\n" + middle + "%%EOF", true},
        {"a short whole PDF", "%PDF-1.4\n%%EOF\n", true},
        {"cut short", "%PDF-1.4\n" + middle, false},
        {"without its head", "1.4\n" + middle + "%%EOF\n", false},
        {"a head only", "%PDF-", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const PdfInMemory pdf;
        ASSERT_FALSE(pdf.Path().isEmpty());
        ASSERT_TRUE(MakePdf(pdf, r.bytes));
        EXPECT_EQ(pdf.IsWhole(), r.whole);
    }
}

// A PDF of 48 MB is written into its file whole, while the resident size of the program rises by
// far less than the PDF: its bytes are never held in memory.
TEST(PdfInMemory, ALargePdfIsWrittenWholeWithoutBeingHeldInMemory)
{
    constexpr qsizetype kBytes = 48 * 1000 * 1000;
    const QByteArray head = "%PDF-1.4\n";
    const QByteArray end = "%%EOF\n";
    const PdfInMemory pdf;
    ASSERT_FALSE(pdf.Path().isEmpty());
    {
        QFile engine(pdf.Path());
        ASSERT_TRUE(engine.open(QIODevice::WriteOnly));
        ASSERT_EQ(engine.write(head), head.size());
        // Numbered blocks, so that a block copied twice or left out shows.
        for (qsizetype written = head.size(), block = 0; written < kBytes - end.size(); ++block) {
            const QByteArray line = QByteArray::number(block).rightJustified(15, '0') + '\n';
            const qsizetype length = std::min(line.size(), kBytes - end.size() - written);
            ASSERT_EQ(engine.write(line.constData(), length), length);
            written += length;
        }
        ASSERT_EQ(engine.write(end), end.size());
    }
    ASSERT_TRUE(pdf.IsWhole());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("large.pdf"));
    const peakmemory::PeakRise rise;
    QString why;
    ASSERT_TRUE(pdf.SaveAs(path, &why)) << why.toStdString();
    const long long risen = rise.Bytes();
    if (!rise.Valid())
        GTEST_SKIP() << "the kernel's memory counters of this process cannot be reset or read";
    EXPECT_LT(risen, kBytes / 8);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile made(pdf.Path());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.size(), kBytes);
    EXPECT_TRUE(written.readAll() == made.readAll());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("large.pdf")});
}

}  // namespace
