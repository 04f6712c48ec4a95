/*
 * Paints the program's pictures onto pixmaps with QPainter, entirely from code. The title and
 * About pictures scale every shape and font from the size they are given. Both use the skin
 * cross-section, which DrawSkinSection paints into whatever rectangle it is handed, and the title
 * picture adds the permeation curve. The formula picture takes its size from its text instead: it
 * measures each part of its two lines with font metrics, makes a pixmap just large enough, then
 * walks the same parts again to draw them at the measured widths.
 */
#include "StartPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QColor kNavy(0x10, 0x2f, 0x55);
const QColor kBlue(0x1d, 0x5f, 0x92);
const QColor kPaleBlue(0xd4, 0xe5, 0xf4);
const QColor kAccent(0xf0, 0xa4, 0x3a);
const QColor kFormulation(0xf6, 0xe7, 0xa8);
const QColor kCorneocyte(0xd8, 0xa2, 0x6c);
const QColor kLipid(0xf3, 0xd9, 0xb8);
const QColor kViableSkin(0xf4, 0xc9, 0xbd);
const QColor kCapillary(0xc0, 0x39, 0x2b);
const QColor kDrug(0x2a, 0x4f, 0xa8);

// Sets the size in pixels, not points, so a size computed from a picture's height in pixels is
// used as it stands, with no conversion from points.
QFont PixelFont(const QString& family, int pixels, int weight = QFont::Normal)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont SansFont(int pixels, int weight = QFont::Normal)
{
    return PixelFont(QStringLiteral("DejaVu Sans"), pixels, weight);
}

// Positions of the drug dots, the same on every run.
class DotPlacer {
public:
    // Each call steps a 32-bit linear congruential state (the unsigned arithmetic wraps) and
    // returns bits 8 to 23, scaled to 0..1 inclusive. The seed is fixed and each DrawSkinSection
    // makes a new placer, so every drawing of the section puts the dots in the same places.
    double Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return ((m_state >> 8) & 0xffff) / 65535.0;
    }

private:
    quint32 m_state = 20061;
};

// A cross-section of the skin under a formulation in `area`: formulation, stratum corneum as
// corneocytes in lipid, viable skin with a capillary; the drug dots thin out with depth.
void DrawSkinSection(QPainter& painter, const QRectF& area)
{
    painter.save();
    // The clip keeps the bricks and the widened capillary, which run past the edges, inside the
    // area; save and restore take it off again for the caller.
    painter.setClipRect(area);
    // Layers from top to bottom: the formulation takes 22% of the height, the stratum corneum 26%
    // and the viable skin the remaining 52%. Each layer starts at the bottom of the one above, so
    // together they fill the area exactly.
    const double h = area.height();
    const QRectF formulation(area.left(), area.top(), area.width(), h * 0.22);
    const QRectF corneum(area.left(), formulation.bottom(), area.width(), h * 0.26);
    const QRectF viable(area.left(), corneum.bottom(), area.width(), area.bottom() - corneum.bottom());

    painter.setPen(Qt::NoPen);
    painter.fillRect(formulation, kFormulation);
    painter.fillRect(corneum, kLipid);
    painter.fillRect(viable, kViableSkin);

    // Corneocytes: three staggered rows of flat bricks.
    const int rows = 3;
    const double rowHeight = corneum.height() / rows;
    // A brick is a twelfth of the area's width but never under 18 px: a 600 px area gives 50 px
    // bricks, a 120 px area 18 px bricks.
    const double brick = std::max(18.0, area.width() / 12);
    painter.setBrush(kCorneocyte);
    for (int r = 0; r < rows; ++r) {
        // Odd rows start half a brick left of the area, so their joints fall midway between those
        // of the rows above and below. Each row runs until a brick would start at or past the
        // right edge, and the clip cuts the last brick.
        const double offset = (r % 2) ? -brick / 2 : 0;
        for (double x = area.left() + offset; x < area.right(); x += brick) {
            // Each brick is inset 1.5 px on every side, which leaves 3 px of lipid colour between
            // neighbours.
            const QRectF cell(x + 1.5, corneum.top() + r * rowHeight + 1.5, brick - 3, rowHeight - 3);
            painter.drawRoundedRect(cell, 2, 2);
        }
    }

    // Capillary near the bottom of the viable skin.
    const double capillaryY = viable.top() + viable.height() * 0.72;
    // The capillary is 16% of the viable layer's height, at least 6 px, and is centred 72% of the
    // way down that layer. It is drawn 10 px wider than the area on each side, so the clip cuts
    // off its rounded ends and it seems to run on out of the picture.
    const double capillaryH = std::max(6.0, viable.height() * 0.16);
    painter.setBrush(kCapillary);
    painter.drawRoundedRect(QRectF(area.left() - 10, capillaryY - capillaryH / 2, area.width() + 20, capillaryH),
                            capillaryH / 2, capillaryH / 2);

    // Drug dots: dense in the formulation, fewer with every layer below.
    DotPlacer place;
    painter.setBrush(kDrug);
    // The dot radius is a sixtieth of the section's height, at least 1.6 px; a 120 px section
    // gives 2 px dots.
    const double radius = std::max(1.6, h / 60);
    auto sprinkle = [&](const QRectF& band, double perPixel) {
        // The dot count is the band's width times the density, truncated. A 600 px wide section
        // gets 96 dots in the formulation, 30 in the stratum corneum and 12 in the viable skin.
        // Each centre keeps one radius clear of the band's top and bottom, so no dot crosses into
        // the next layer.
        const int count = static_cast<int>(band.width() * perPixel);
        for (int i = 0; i < count; ++i) {
            const double x = band.left() + place.Next() * band.width();
            const double y = band.top() + radius + place.Next() * (band.height() - 2 * radius);
            painter.drawEllipse(QPointF(x, y), radius, radius);
        }
    };
    sprinkle(formulation, 0.16);
    sprinkle(corneum, 0.05);
    // The viable band stops at the capillary's top edge, so no drug dot is drawn over the
    // capillary.
    sprinkle(QRectF(viable.left(), viable.top(), viable.width(), capillaryY - capillaryH / 2 - viable.top()), 0.02);

    // Thin boundaries between the layers.
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.drawLine(QPointF(area.left(), formulation.bottom()), QPointF(area.right(), formulation.bottom()));
    painter.drawLine(QPointF(area.left(), corneum.bottom()), QPointF(area.right(), corneum.bottom()));
    painter.restore();
}

// A cumulative-amount curve: a lag, then a straight rise. White on the title's blue.
void DrawPermeationCurve(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The axes are the area's left and bottom edges, in translucent white.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // Amount through a membrane against the reduced time tau = D t / L^2 (lag time tau = 1/6):
    // Q = tau - 1/6 - (2 / pi^2) sum (-1)^n / n^2 exp(-n^2 pi^2 tau).
    auto amount = [](double tau) {
        // At tau = 0 the full series sums to minus pi squared over 12, so Q would start at exactly
        // 0. Cut at thirty terms, the series leaves Q slightly below zero there, and the max(0, …)
        // below clamps that.
        double q = tau - 1.0 / 6;
        for (int n = 1; n <= 30; ++n)
            q -= 2 / (std::numbers::pi * std::numbers::pi) * ((n % 2) ? -1.0 : 1.0) / (n * n)
                 * std::exp(-n * n * std::numbers::pi * std::numbers::pi * tau);
        return q;
    };
    // The curve runs to tau = 1.2. Every point is divided by Q(1.2), about 1.2 − 1/6 ≈ 1.033
    // because the exponentials are negligible by then, so the curve ends at the area's top right
    // corner. Its straight part, extended, meets the axis at tau = 1/6, about 14% of the width
    // from the left.
    const double tauEnd = 1.2;
    const double top = amount(tauEnd);
    QPainterPath curve;
    // Eighty steps give 81 points joined by straight segments. At i = 40, t = 0.5 and tau = 0.6,
    // so the point's height is about 0.434 / 1.033 ≈ 42% of the area.
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double q = std::max(0.0, amount(t * tauEnd)) / top;
        const QPointF p(area.left() + t * area.width(), area.bottom() - q * area.height());
        if (i == 0)
            curve.moveTo(p);
        else
            curve.lineTo(p);
    }
    painter.setPen(QPen(kAccent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    painter.restore();
}

// One part of a formula line: text, a stacked fraction, or a sum sign with its limits.
struct FormulaPart {
    // Open and Close use neither string; Text uses only upper.
    enum Kind { Text, Fraction, Sum, Open, Close } kind;
    QString upper;  // text, numerator or upper limit
    QString lower;  // denominator or lower limit
};

}  // namespace

QPixmap DrawTitlePicture(QSize size, const QString& version)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    const double w = all.width();
    const double h = all.height();
    // The upper 64% of the height is the blue ground for the text and the curve; the skin section
    // fills the rest.
    const double band = h * 0.64;

    QLinearGradient sky(0, 0, 0, band);
    sky.setColorAt(0, kNavy);
    sky.setColorAt(1, kBlue);
    painter.fillRect(QRectF(0, 0, w, band), sky);
    DrawSkinSection(painter, QRectF(0, band, w, h - band));

    // The text starts 6.7% of the width from the left. The baselines of the name, the underline,
    // the subtitle and the version lie at 30%, 35%, 45% and 55% of the height, all above the skin
    // section at 64%.
    const double margin = w * 0.067;
    painter.setPen(Qt::white);
    QFont name = SansFont(qRound(h * 0.17), QFont::Bold);
    name.setLetterSpacing(QFont::PercentageSpacing, 104);
    painter.setFont(name);
    const double nameBase = h * 0.30;
    painter.drawText(QPointF(margin, nameBase), QStringLiteral("PERM-SIM"));
    // The name's measured width sets both the underline's length and where the curve begins.
    const double nameWidth = QFontMetricsF(name).horizontalAdvance(QStringLiteral("PERM-SIM"));

    painter.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(margin, nameBase + h * 0.05), QPointF(margin + nameWidth, nameBase + h * 0.05));

    painter.setPen(kPaleBlue);
    painter.setFont(SansFont(qRound(h * 0.053)));
    painter.drawText(QPointF(margin, nameBase + h * 0.15),
                     QStringLiteral("Skin Permeation and Pharmacokinetics Simulator"));
    painter.setPen(Qt::white);
    painter.setFont(SansFont(qRound(h * 0.047), QFont::DemiBold));
    painter.drawText(QPointF(margin, nameBase + h * 0.25), QStringLiteral("Version ") + version);

    // The curve starts 7% of the width to the right of the name and ends at the right margin. It
    // spans from 9% of the height down to the name's baseline.
    const double curveLeft = margin + nameWidth + w * 0.07;
    DrawPermeationCurve(painter, QRectF(curveLeft, h * 0.09, w - margin - curveLeft, nameBase - h * 0.09));

    // With antialiasing off, a rectangle whose far edges are at width − 1 and height − 1 puts the
    // 1 px border on the outermost pixel rows and columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kNavy.darker(140), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    return picture;
}

QPixmap DrawAboutPicture(QSize size)
{
    QPixmap picture(size);
    // The picture is filled white first, because the band, the emblem and the text cover only part
    // of it.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double h = size.height();
    const double w = size.width();

    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0, kNavy);
    band.setColorAt(1, kBlue);
    painter.fillRect(QRectF(0, 0, w, h * 0.06), band);

    // Emblem: the skin cross-section in a rounded square.
    const double side = h * 0.56;
    // The emblem's side is 56% of the height. Its centre lies at 53% of the height, because (h −
    // side)/2 + 0.03h + side/2 = 0.53h. That is midway between the band's bottom edge at 6% and
    // the picture's bottom.
    const QRectF emblem(w * 0.05, (h - side) / 2 + h * 0.03, side, side);
    QPainterPath frame;
    frame.addRoundedRect(emblem, side * 0.14, side * 0.14);
    // Save and restore keep the emblem's clip from reaching the frame and the text drawn after it.
    painter.save();
    painter.setClipPath(frame);
    DrawSkinSection(painter, emblem);
    painter.restore();
    painter.setPen(QPen(kNavy, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);

    const double textLeft = emblem.right() + w * 0.05;
    painter.setPen(kNavy);
    const QFont name = SansFont(qRound(h * 0.2), QFont::Bold);
    painter.setFont(name);
    // The name's baseline lies 42% of the way down the emblem. Its underline sits 6% of the height
    // lower and is as long as the measured name.
    const double nameBase = emblem.top() + side * 0.42;
    painter.drawText(QPointF(textLeft, nameBase), QStringLiteral("PERM-SIM"));
    const double nameWidth = QFontMetricsF(name).horizontalAdvance(QStringLiteral("PERM-SIM"));
    painter.setPen(QPen(kAccent, 2.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(textLeft, nameBase + h * 0.06), QPointF(textLeft + nameWidth, nameBase + h * 0.06));

    painter.setPen(QColor(0x33, 0x33, 0x33));
    const QFont subtitle = SansFont(qRound(h * 0.078));
    painter.setFont(subtitle);
    // The subtitle box starts 10% of the height below the name's baseline and reaches to 4% of the
    // width from the right edge. The explicit line break keeps the subtitle on two lines.
    const QRectF subtitleBox(textLeft, nameBase + h * 0.1, w - textLeft - w * 0.04, h * 0.3);
    painter.drawText(subtitleBox, Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Skin Permeation and\nPharmacokinetics Simulator"));

    painter.setPen(QPen(QColor(0xc8, 0xd2, 0xdc), 1));
    // Placing the line at h − 0.5 centres the 1 px pen on the last pixel row, so that row is
    // covered fully instead of two rows being half covered.
    painter.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    return picture;
}

QPixmap DrawFickSeriesPicture()
{
    const QFont text = PixelFont(QStringLiteral("DejaVu Serif"), 13);
    const QFont small = PixelFont(QStringLiteral("DejaVu Serif"), 10);
    const QFont sigma = PixelFont(QStringLiteral("DejaVu Serif"), 22);
    const QFontMetricsF textMetrics(text);
    const QFontMetricsF smallMetrics(small);
    const QFontMetricsF sigmaMetrics(sigma);

    // C(x) / (K Cv) = 1 - x/L - 2/pi  sum_{n=1}^{N} 1/n sin(n pi x / L) exp(-D n^2 pi^2 t / L^2),
    // the profile across a layer of thickness L with a constant surface concentration K Cv.
    const QList<FormulaPart> lines[2] = {
        {{FormulaPart::Fraction, QStringLiteral("C(x)"), QStringLiteral("K·Cv")},
         {FormulaPart::Text, QStringLiteral(" = 1 − "), {}},
         {FormulaPart::Fraction, QStringLiteral("x"), QStringLiteral("L")},
         {FormulaPart::Text, QStringLiteral(" − "), {}},
         {FormulaPart::Fraction, QStringLiteral("2"), QStringLiteral("π")},
         {FormulaPart::Sum, QStringLiteral("N"), QStringLiteral("n=1")},
         {FormulaPart::Fraction, QStringLiteral("1"), QStringLiteral("n")}},
        {{FormulaPart::Text, QStringLiteral("× sin"), {}},
         {FormulaPart::Open, {}, {}},
         {FormulaPart::Fraction, QStringLiteral("nπx"), QStringLiteral("L")},
         {FormulaPart::Close, {}, {}},
         {FormulaPart::Text, QStringLiteral(" × exp"), {}},
         {FormulaPart::Open, {}, {}},
         {FormulaPart::Text, QStringLiteral("−"), {}},
         {FormulaPart::Fraction, QStringLiteral("Dn²π²t"), QStringLiteral("L²")},
         {FormulaPart::Close, {}, {}}},
    };

    // Parentheses drawn as arcs as tall as a fraction.
    constexpr double kParenWidth = 8;
    // Gives each part's width as it will be drawn. A fraction is its wider line plus 6 px, so a
    // bar inset 2 px at each end overhangs the text by 1 px on each side. A sum is the widest of Σ
    // and its two limits, plus 4 px. A parenthesis is a fixed 8 px.
    auto partWidth = [&](const FormulaPart& part) {
        switch (part.kind) {
        case FormulaPart::Text:
            return textMetrics.horizontalAdvance(part.upper);
        case FormulaPart::Fraction:
            return std::max(textMetrics.horizontalAdvance(part.upper), textMetrics.horizontalAdvance(part.lower)) + 6;
        case FormulaPart::Sum:
            return std::max({sigmaMetrics.horizontalAdvance(QStringLiteral("Σ")),
                             smallMetrics.horizontalAdvance(part.upper), smallMetrics.horizontalAdvance(part.lower)})
                   + 4;
        case FormulaPart::Open:
        case FormulaPart::Close:
            return kParenWidth;
        }
        return 0.0;
    };

    // Each line is tall enough for a fraction: two text heights plus 14 px for the gaps around the
    // bar.
    const double lineHeight = 2 * textMetrics.height() + 14;
    const double indent = 40;
    // First pass: the picture's width is that of the wider line, with the second line's 40 px
    // indent counted.
    double width = 0;
    for (int l = 0; l < 2; ++l) {
        double lineWidth = l ? indent : 0;
        for (const FormulaPart& part : lines[l])
            lineWidth += partWidth(part);
        width = std::max(width, lineWidth);
    }
    // Drawing starts at x = 2, so the extra 4 px leaves 2 px clear on each side.
    const QSize size(qCeil(width) + 4, qCeil(2 * lineHeight) + 2);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);

    for (int l = 0; l < 2; ++l) {
        // The axis runs through the middle of each line. Plain text's baseline sits half an
        // x-height below it, so lowercase letters are centred on the fraction bars.
        const double axis = l * lineHeight + lineHeight / 2;  // fraction bars lie on it
        const double baseline = axis + textMetrics.xHeight() / 2;
        double x = 2 + (l ? indent : 0);
        for (const FormulaPart& part : lines[l]) {
            const double partW = partWidth(part);
            switch (part.kind) {
            case FormulaPart::Text:
                painter.setFont(text);
                painter.drawText(QPointF(x, baseline), part.upper);
                break;
            case FormulaPart::Fraction: {
                painter.setFont(text);
                const double up = textMetrics.horizontalAdvance(part.upper);
                const double down = textMetrics.horizontalAdvance(part.lower);
                // The numerator's baseline is 3 px plus its descent above the bar, and the
                // denominator's is 3 px plus its ascent below the bar, so neither touches the bar.
                // Both are centred in the part's width.
                painter.drawText(QPointF(x + (partW - up) / 2, axis - 3 - textMetrics.descent()), part.upper);
                painter.drawText(QPointF(x + (partW - down) / 2, axis + 3 + textMetrics.ascent()), part.lower);
                painter.setPen(QPen(Qt::black, 1));
                painter.drawLine(QPointF(x + 2, axis), QPointF(x + partW - 2, axis));
                break;
            }
            case FormulaPart::Open:
            case FormulaPart::Close: {
                // Each parenthesis is an arc of an ellipse 10 px wide and two text heights plus 2
                // px tall, centred on the axis. Qt measures angles anticlockwise from three
                // o'clock, so the opening arc sweeps from 120° to 240° (the ellipse's left side)
                // and the closing arc from 60° to −60° (its right side). The rectangles start 2 px
                // right of and 4 px left of the slot, which puts both arcs within the slot's 8 px.
                const double half = textMetrics.height() + 1;
                const bool open = part.kind == FormulaPart::Open;
                const QRectF bow(open ? x + 2 : x - 4, axis - half, 10, 2 * half);
                QPainterPath arc;
                arc.arcMoveTo(bow, open ? 120 : 60);
                arc.arcTo(bow, open ? 120 : 60, open ? 120 : -120);
                painter.setPen(QPen(Qt::black, 1.1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(arc);
                break;
            }
            case FormulaPart::Sum: {
                painter.setFont(sigma);
                const double sigmaW = sigmaMetrics.horizontalAdvance(QStringLiteral("Σ"));
                // The Σ's baseline lies half its cap height below the axis, which centres the
                // capital on the bars. The upper limit's baseline sits 3 px above the Σ's top, and
                // the lower limit's baseline a small ascent plus 2 px below the Σ's baseline.
                const double sigmaBase = axis + sigmaMetrics.capHeight() / 2;
                painter.drawText(QPointF(x + (partW - sigmaW) / 2, sigmaBase), QStringLiteral("Σ"));
                painter.setFont(small);
                const double upW = smallMetrics.horizontalAdvance(part.upper);
                const double downW = smallMetrics.horizontalAdvance(part.lower);
                painter.drawText(QPointF(x + (partW - upW) / 2, sigmaBase - sigmaMetrics.capHeight() - 3), part.upper);
                painter.drawText(QPointF(x + (partW - downW) / 2, sigmaBase + smallMetrics.ascent() + 2), part.lower);
                break;
            }
            }
            // Each part moves x on by the width measured in the first pass, so the drawing matches
            // the size of the pixmap.
            x += partW;
        }
    }
    return picture;
}
