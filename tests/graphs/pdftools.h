// Reading printed PDF files back with poppler-utils: page count, page text, word boxes and a
// page rasterised to an image.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace pdftools {

inline constexpr double kPointsPerMm = 72 / 25.4;

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int Pages(const QString& pdf)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

inline QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {"-layout", "-f", number, "-l", number, pdf, "-"});
}

// The boxes (mm from the paper's top-left corner) of every word `text` on `page`.
inline std::vector<QRectF> WordBoxes(const QString& pdf, int page, const QString& text)
{
    const QString number = QString::number(page);
    const QString html = Run(QStringLiteral("pdftotext"), {"-bbox", "-f", number, "-l", number, pdf, "-"});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">")
        + QRegularExpression::escape(text) + QStringLiteral("</word>"));
    std::vector<QRectF> boxes;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QPointF from(m.captured(1).toDouble() / kPointsPerMm, m.captured(2).toDouble() / kPointsPerMm);
        const QPointF to(m.captured(3).toDouble() / kPointsPerMm, m.captured(4).toDouble() / kPointsPerMm);
        boxes.emplace_back(from, to);
    }
    return boxes;
}

// Page `page` rasterised at `dpi` dots per inch; without `smooth`, every pixel has the exact
// colour of what covers it (no anti-aliasing of lines and texts).
inline QImage Raster(const QString& pdf, int page, int dpi, const QString& folder, bool smooth = true)
{
    const QString number = QString::number(page);
    const QString prefix = folder + QStringLiteral("/raster");
    QStringList arguments{"-r", QString::number(dpi), "-png", "-singlefile", "-f", number, "-l", number};
    if (!smooth)
        arguments << "-aa"
                  << "no"
                  << "-aaVector"
                  << "no";
    Run(QStringLiteral("pdftoppm"), arguments << pdf << prefix);
    return QImage(prefix + QStringLiteral(".png"));
}

}  // namespace pdftools
