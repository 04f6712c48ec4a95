// The PDF of a print job made in memory: judged whole by its head and tail, and written into its
// file block by block, so that a PDF of any size takes no memory for its bytes.
#include "PeakMemory.h"
#include "printerchoice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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
