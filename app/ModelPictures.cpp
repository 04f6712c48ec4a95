/*
 * Paints small explanatory pictures for a ModelPicture widget, which draws one picture chosen by
 * its kind: a formulation over skin, skin layers over a blood vessel, a concentration-time hint, a
 * clearance or diffusion-cell setup, an enzyme-activity profile, or an equation beside a small
 * response graph. paintEvent dispatches on m_kind to one Draw function, and each lays out its
 * rectangles as fractions of, or fixed pixel offsets within, the contents rectangle. All of them
 * share the helpers Band, Caption, Arrow, Vessel, Molecules and Axes and the one palette below.
 * Any kind not matched earlier falls through to DrawEquation.
 */
#include "ModelPictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

namespace {

// One palette for every picture, so that a layer looks the same wherever it appears.
const QColor kInk(40, 48, 60);
const QColor kFormulation(158, 197, 232);
const QColor kCrystal(70, 110, 170);
const QColor kStratumCorneum(232, 196, 143);
const QColor kViableSkin(244, 194, 194);
const QColor kSubcutis(250, 226, 170);
const QColor kBlood(192, 57, 43);
const QColor kCurve(33, 97, 160);
// The curve colour with alpha 60, so the AUC area reads as a translucent wash of the curve drawn
// over it.
const QColor kShade(33, 97, 160, 60);

// Word wrap is always added to the given alignment; only the pen changes, and the brush is left as
// the caller set it.
void Caption(QPainter& p, const QRectF& r, const QString& text, int flags = Qt::AlignCenter)
{
    p.setPen(kInk);
    p.drawText(r, flags | Qt::TextWordWrap, text);
}

// Leaves the painter's brush set to `fill`, so a caller that draws shapes afterwards sets its own
// brush first.
void Band(QPainter& p, const QRectF& r, const QColor& fill, const QString& text)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawRect(r);
    Caption(p, r, text);
}

// The head is a filled triangle: the tip plus two points 6 px back along the line, turned 0.45 rad
// to each side. Pen and brush are left in `color`.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color = kInk)
{
    p.setPen(QPen(color, 1.5));
    p.drawLine(from, to);
    // atan2 gives the right direction for vertical and leftward lines alike; when `from` equals
    // `to` it yields 0, and the head points right.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double size = 6;
    QPolygonF head;
    head << to << to - QPointF(size * std::cos(angle - 0.45), size * std::sin(angle - 0.45))
         << to - QPointF(size * std::cos(angle + 0.45), size * std::sin(angle + 0.45));
    p.setBrush(color);
    p.drawPolygon(head);
}

// A blood vessel drawn as a red tube across the bottom of a skin picture.
void Vessel(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kBlood.darker(120), 1));
    p.setBrush(kBlood);
    // A corner radius of half the height gives the rectangle fully rounded ends.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, "Blood");
}

// Dots scattered over a rectangle; the same seed gives the same pattern at every redraw.
void Molecules(QPainter& p, const QRectF& r, int count, quint32 seed, bool crystals)
{
    // A fixed seed replays the same sequence, so the dots do not jump when the widget repaints.
    QRandomGenerator random(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Each dot centre lies at least 4 px inside every edge of the rectangle.
        const QPointF c(r.left() + 4 + random.bounded(r.width() - 8), r.top() + 4 + random.bounded(r.height() - 8));
        // With crystals on, dots 0, 3, 6 and so on are drawn as squares; for example 60 dots give
        // 20 squares and 40 round dots.
        if (crystals && i % 3 == 0) {
            p.setBrush(kCrystal);
            p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
        } else {
            p.setBrush(kCrystal.lighter(130));
            p.drawEllipse(c, 1.6, 1.6);
        }
    }
}

void DrawFormulation(QPainter& p, const QRectF& r, PictureKind kind)
{
    // The skin band takes the lower 38% of the picture, ending 6 px above the bottom; the
    // formulation area runs from 6 px below the top down to it.
    const double skinTop = r.top() + r.height() * 0.62;
    const QRectF skin(r.left() + 8, skinTop, r.width() - 16, r.bottom() - skinTop - 6);
    Band(p, skin, kViableSkin, "Skin");
    const QRectF top(r.left() + 8, r.top() + 6, r.width() - 16, skinTop - r.top() - 6);
    switch (kind) {
    case PictureKind::FormulationConstant:
        // The band fills the upper 65% of the formulation area. The five arrows sit at 1/6 to 5/6
        // of its width, start just below the band, and end 8 px into the skin.
        Band(p, top.adjusted(0, 0, 0, -top.height() * 0.35), kFormulation, "Constant Skin Surface Concentration, Cs");
        for (int i = 1; i <= 5; ++i) {
            const double x = top.left() + top.width() * i / 6.0;
            Arrow(p, QPointF(x, top.bottom() - top.height() * 0.3), QPointF(x, skinTop + 8), kCurve);
        }
        break;
    case PictureKind::FormulationDissolved:
    case PictureKind::FormulationDispersed: {
        const bool dispersed = kind == PictureKind::FormulationDispersed;
        // The slab is centred, spanning 64% of the width from 18% in.
        const QRectF slab(top.left() + top.width() * 0.18, top.top() + 4, top.width() * 0.64, top.height() - 4);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kFormulation);
        p.drawRect(slab);
        // Distinct fixed seeds keep the two matrices' patterns different. Only the dispersed
        // matrix mixes in square crystals, and it has 60 dots against 45.
        Molecules(p, slab, dispersed ? 60 : 45, dispersed ? 7 : 3, dispersed);
        Caption(p, QRectF(r.left(), top.top(), slab.left() - r.left() - 4, top.height()),
                dispersed ? "Drug-Dispersed Matrix" : "Drug-Dissolved Matrix", Qt::AlignRight | Qt::AlignVCenter);
        // Two arrows run from the slab's middle to its top and bottom, 10 px to its right, marking
        // the thickness labelled L.
        Arrow(p, QPointF(slab.right() + 10, slab.center().y()), QPointF(slab.right() + 10, slab.top()));
        Arrow(p, QPointF(slab.right() + 10, slab.center().y()), QPointF(slab.right() + 10, slab.bottom()));
        Caption(p, QRectF(slab.right() + 16, slab.top(), r.right() - slab.right() - 16, slab.height()), "L",
                Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    case PictureKind::FormulationVehicle: {
        // The cup is centred at half the width. Only its side walls are stroked, and the liquid
        // path closes its bottom.
        const QRectF cup(top.left() + top.width() * 0.25, top.top() + 2, top.width() * 0.5, top.height() - 2);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawLine(cup.topLeft(), cup.bottomLeft());
        p.drawLine(cup.topRight(), cup.bottomRight());
        QPainterPath liquid;
        const double surface = cup.top() + cup.height() * 0.3;
        liquid.moveTo(cup.left(), surface);
        // Four quadratic segments, one per quarter of the cup. The control point at each quarter's
        // middle is 4 px above the surface for odd i and 4 px below for even i, which makes the
        // surface wave.
        for (int i = 1; i <= 4; ++i)
            liquid.quadTo(cup.left() + cup.width() * (i - 0.5) / 4, surface + (i % 2 ? -4 : 4),
                          cup.left() + cup.width() * i / 4, surface);
        liquid.lineTo(cup.bottomRight());
        liquid.lineTo(cup.bottomLeft());
        liquid.closeSubpath();
        p.setPen(QPen(kInk, 1));
        p.setBrush(kFormulation);
        p.drawPath(liquid);
        // The dots start 4 px below the surface line, so none sit above the wave crests.
        Molecules(p, QRectF(cup.left(), surface + 4, cup.width(), cup.bottom() - surface - 4), 30, 11, false);
        Caption(p, QRectF(r.left(), top.top(), cup.left() - r.left() - 4, top.height()), "Vehicle (Finite Dose)",
                Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    // Any other kind gets the skin band alone.
    default:
        break;
    }
}

void DrawSkinModel(QPainter& p, const QRectF& r, bool twoLayers)
{
    // The vessel is 22 px tall, or 18% of the height on small pictures; for example a height of
    // 100 gives 18 px.
    const double vesselHeight = std::min(22.0, r.height() * 0.18);
    // Below the body this leaves the vessel height plus 22 px: a 6 px gap above the vessel and the
    // rest below it.
    const QRectF body(r.left() + 8, r.top() + 8, r.width() - 16, r.height() - vesselHeight - 22);
    if (twoLayers) {
        Band(p, QRectF(body.left(), body.top(), body.width(), body.height() * 0.3), kStratumCorneum, "Stratum Corneum");
        Band(p, QRectF(body.left(), body.top() + body.height() * 0.3, body.width(), body.height() * 0.7), kViableSkin,
             "Viable Skin");
    } else {
        Band(p, body, kViableSkin, "Skin (One Layer)");
    }
    Vessel(p, QRectF(body.left() + body.width() * 0.1, body.bottom() + 6, body.width() * 0.8, vesselHeight));
}

// Axes in the lower left of a small graph; returns the plotting rectangle.
QRectF Axes(QPainter& p, const QRectF& r, const QString& x, const QString& y)
{
    // The insets leave 22 px on the left for the rotated y label, 8 px on top, 10 px on the right
    // and 20 px below for the x label.
    const QRectF plot(r.left() + 22, r.top() + 8, r.width() - 32, r.height() - 28);
    Arrow(p, plot.bottomLeft(), plot.topLeft() + QPointF(0, -4));
    Arrow(p, plot.bottomLeft(), plot.bottomRight() + QPointF(4, 0));
    Caption(p, QRectF(plot.left(), plot.bottom() + 2, plot.width(), 16), x);
    p.save();
    // The y label is drawn about a point 10 px from the left at the plot's middle height, turned
    // -90 degrees so it reads upward. save and restore undo the transform for later drawing.
    p.translate(r.left() + 10, plot.center().y());
    p.rotate(-90);
    Caption(p, QRectF(-plot.height() / 2, -8, plot.height(), 16), y);
    p.restore();
    return plot;
}

void DrawHint(QPainter& p, const QRectF& r, bool auc)
{
    const QRectF plot = Axes(p, r, "Time", "Conc.");
    QPainterPath curve;
    QPolygonF points;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        // The AUC curve 9.6·t·e^(-3.5t) peaks at t = 1/3.5 ≈ 0.29 with c ≈ 1.01, which is about
        // 90% of the plot height. The other curve decays from 1 at t = 0 to e^-3 ≈ 0.05 at t = 1.
        const double c = auc ? 4.0 * t * std::exp(-3.5 * t) * 2.4 : std::exp(-3.0 * t);
        points << QPointF(plot.left() + t * plot.width(), plot.bottom() - c * plot.height() * 0.9);
    }
    curve.addPolygon(points);
    // The area is closed along the plot's bottom edge and filled first; the curve is stroked over
    // it at the end.
    if (auc) {
        QPainterPath area = curve;
        area.lineTo(plot.bottomRight());
        area.lineTo(plot.bottomLeft());
        area.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kShade);
        p.drawPath(area);
        Caption(p, plot.adjusted(plot.width() * 0.35, plot.height() * 0.35, 0, 0), "AUC, Deconvolution");
    } else {
        p.setPen(kInk);
        p.setBrush(kCurve);
        // Seven data dots sit at samples 2, 8, …, 38. Those with i % 4 nonzero (2, 14, 26, 38) are
        // moved 3 px down and the rest 3 px up, so they scatter around the curve.
        for (int i = 2; i <= 38; i += 6)
            p.drawEllipse(points[i] + QPointF(0, (i % 4 ? 3 : -3)), 2.5, 2.5);
        Caption(p, plot.adjusted(plot.width() * 0.35, 0, 0, -plot.height() * 0.4), "Curve Fitting");
    }
    // The curve is stroked last in both cases, so it lies over the shading or the dots.
    p.setPen(QPen(kCurve, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

void DrawClearance(QPainter& p, const QRectF& r, PictureKind kind)
{
    if (kind == PictureKind::InVitroCell) {
        // From the top, the cell stacks a donor (30% of the height), a skin strip (12%, 10 px
        // wider on each side) and a receptor (40%), with its caption in the bottom 20 px.
        const QRectF donor(r.left() + r.width() * 0.2, r.top() + 10, r.width() * 0.6, r.height() * 0.3);
        Band(p, donor, kFormulation, "Donor");
        Band(p, QRectF(donor.left() - 10, donor.bottom(), donor.width() + 20, r.height() * 0.12), kStratumCorneum,
             "Excised Skin");
        const QRectF receptor(donor.left(), donor.bottom() + r.height() * 0.12, donor.width(), r.height() * 0.4);
        Band(p, receptor, QColor(225, 240, 250), "Receptor (Sink)");
        Caption(p, QRectF(r.left(), r.bottom() - 20, r.width(), 18), "In Vitro Diffusion Cell");
        return;
    }
    const bool subcut = kind == PictureKind::ClearanceSubcutaneous;
    // The subcutaneous body is shorter (55% against 65%), leaving room for the 20% tissue band
    // below it.
    const QRectF body(r.left() + 10, r.top() + 10, r.width() - 20, r.height() * (subcut ? 0.55 : 0.65));
    Band(p, QRectF(body.left(), body.top(), body.width(), body.height() * 0.25), kStratumCorneum, "Stratum Corneum");
    Band(p, QRectF(body.left(), body.top() + body.height() * 0.25, body.width(), body.height() * 0.75), kViableSkin,
         "Viable Skin");
    // The vessel sits 26 px above the body's bottom, inside the viable layer, and is 45% of the
    // width.
    const QRectF vessel(body.left() + body.width() * 0.08, body.bottom() - 26, body.width() * 0.45, 18);
    Vessel(p, vessel);
    if (subcut) {
        const QRectF tissue(body.left(), body.bottom(), body.width(), r.height() * 0.2);
        Band(p, tissue, kSubcutis, "Subcutaneous Tissue");
        Arrow(p, QPointF(body.right() - body.width() * 0.2, body.center().y()),
              QPointF(body.right() - body.width() * 0.2, tissue.center().y() - 6));
        Caption(p, QRectF(r.left(), tissue.bottom() + 2, r.width(), r.bottom() - tissue.bottom() - 2),
                "Blood Absorption and Subcutaneous Migration");
    } else {
        Caption(p, QRectF(r.left(), body.bottom() + 4, r.width(), r.bottom() - body.bottom() - 4),
                "100% Blood Absorption (Sink Condition)");
    }
}

void DrawEnzyme(QPainter& p, const QRectF& r, bool convex)
{
    // The bottom 18 px are kept for the caption under the graph.
    const QRectF plot = Axes(p, r.adjusted(0, 0, 0, -18), "Depth from Skin Surface", "Activity");
    QPolygonF points;
    for (int i = 0; i <= 40; ++i) {
        const double x = i / 40.0;
        // The convex profile is a Gaussian bump peaking at depth 0.35 with width 0.18. The uniform
        // one is a flat line at 0.7.
        const double a = convex ? std::exp(-std::pow((x - 0.35) / 0.18, 2)) : 0.7;
        points << QPointF(plot.left() + x * plot.width(), plot.bottom() - a * plot.height() * 0.9);
    }
    p.setPen(QPen(kCurve, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points);
    Caption(p, QRectF(r.left(), r.bottom() - 18, r.width(), 18),
            convex ? "Convex Distribution" : "Uniform Distribution");
}

struct Equation {
    PictureKind kind;
    const char* title;
    const char* formula;
};

// DrawEquation scans this table for the picture's kind; a kind not listed here gets the graph
// without a title or formula.
const Equation kEquations[] = {
    {PictureKind::PdLinear, "Linear Model", "E = E0 + S \u00b7 C"},
    {PictureKind::PdLogLinear, "Log-Linear Model", "E = E0 + S \u00b7 log C"},
    {PictureKind::PdEmax, "(Sigmoid) Emax Model", "E = E0 + Emax \u00b7 C\u207f / (EC50\u207f + C\u207f)"},
    {PictureKind::PdInhibitoryEmax, "Inhibitory (Sigmoid) Emax Model",
     "E = E0 \u00b7 (1 \u2212 Emax \u00b7 C\u207f / (EC50\u207f + C\u207f))"},
    {PictureKind::JuskoI, "Indirect Response Model I (Inhibition of k(in))",
     "dR/dt = k(in) \u00b7 (1 \u2212 C / (IC50 + C)) \u2212 k(out) \u00b7 R"},
    {PictureKind::JuskoII, "Indirect Response Model II (Inhibition of k(out))",
     "dR/dt = k(in) \u2212 k(out) \u00b7 (1 \u2212 C / (IC50 + C)) \u00b7 R"},
    {PictureKind::JuskoIII, "Indirect Response Model III (Stimulation of k(in))",
     "dR/dt = k(in) \u00b7 (1 + Emax \u00b7 C / (EC50 + C)) \u2212 k(out) \u00b7 R"},
    {PictureKind::JuskoIV, "Indirect Response Model IV (Stimulation of k(out))",
     "dR/dt = k(in) \u2212 k(out) \u00b7 (1 + Emax \u00b7 C / (EC50 + C)) \u00b7 R"},
};

// The shape of a model's response, drawn small beside its equation: effect against
// concentration for the direct models, response against time for the indirect ones.
double ResponseShape(PictureKind kind, double x)
{
    switch (kind) {
    case PictureKind::PdLinear:
        return 0.1 + 0.8 * x;
    case PictureKind::PdLogLinear:
        return 0.1 + 0.8 * std::log10(1 + 9 * x);
    case PictureKind::PdEmax:
        return 0.1 + 0.8 * std::pow(x, 3) / (std::pow(0.4, 3) + std::pow(x, 3));
    case PictureKind::PdInhibitoryEmax:
        return 0.9 - 0.8 * std::pow(x, 3) / (std::pow(0.4, 3) + std::pow(x, 3));
    case PictureKind::JuskoI:
    case PictureKind::JuskoIV:
        return 0.75 - 2.2 * (6 * x) * std::exp(-6 * x) * 0.55;
    default:
        return 0.25 + 2.2 * (6 * x) * std::exp(-6 * x) * 0.55;
    }
}

void DrawEquation(QPainter& p, const QRectF& r, PictureKind kind)
{
    // Every kind ordered at or after JuskoI in PictureKind counts as indirect, so that enum's
    // order decides the axis labels.
    const bool indirect = kind >= PictureKind::JuskoI;
    // The graph is 120 px wide at most, or 30% of the width on narrow pictures; the text gets the
    // rest.
    const double plotWidth = std::min(120.0, r.width() * 0.3);
    const QRectF text(r.left() + 8, r.top() + 4, r.width() - plotWidth - 20, r.height() - 8);
    for (const Equation& e : kEquations) {
        if (e.kind != kind)
            continue;
        // The painter's font is changed in place: the title is set in bold, and the formula face
        // is made from that bold font with bold turned off.
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
        Caption(p, QRectF(text.left(), text.top(), text.width(), text.height() * 0.4), e.title,
                Qt::AlignLeft | Qt::AlignVCenter);
        // The formula stays on one line: a long one takes a smaller face.
        QFont formula = p.font();
        formula.setBold(false);
        // The face shrinks in 0.5 pt steps until the formula fits the text width or the size
        // reaches the last step above 5 pt; if nothing fits, that smallest size is used. A font
        // sized in pixels has a pointSizeF of -1, so the loop does not run and the size is kept.
        for (qreal size = formula.pointSizeF(); size > 5.0; size -= 0.5) {
            formula.setPointSizeF(size);
            if (QFontMetricsF(formula).horizontalAdvance(e.formula) <= text.width())
                break;
        }
        p.setFont(formula);
        Caption(p, QRectF(text.left(), text.top() + text.height() * 0.4, text.width(), text.height() * 0.6), e.formula,
                Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QRectF plot = Axes(p, QRectF(r.right() - plotWidth - 6, r.top() + 2, plotWidth, r.height() - 4),
                             indirect ? "Time" : "C", indirect ? "R" : "E");
    QPolygonF points;
    for (int i = 0; i <= 40; ++i) {
        const double x = i / 40.0;
        // The height is not scaled here, since ResponseShape already keeps its values near 0.1 to
        // 0.9.
        points << QPointF(plot.left() + x * plot.width(), plot.bottom() - ResponseShape(kind, x) * plot.height());
    }
    p.setPen(QPen(kCurve, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points);
}

}  // namespace

ModelPicture::ModelPicture(PictureKind kind, QWidget* parent) : PictureBox(parent), m_kind(kind)
{
    // With auto-fill and a white Window colour, the widget clears to white before each paint.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void ModelPicture::paintEvent(QPaintEvent* event)
{
    // The base class paints first, and the picture is drawn over it inside contentsRect.
    PictureBox::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = contentsRect();
    switch (m_kind) {
    case PictureKind::FormulationConstant:
    case PictureKind::FormulationDissolved:
    case PictureKind::FormulationDispersed:
    case PictureKind::FormulationVehicle:
        DrawFormulation(p, r, m_kind);
        break;
    case PictureKind::Skin2Layer:
    case PictureKind::Skin1Layer:
        DrawSkinModel(p, r, m_kind == PictureKind::Skin2Layer);
        break;
    case PictureKind::HintAucDeconvolution:
    case PictureKind::HintCurveFitting:
        DrawHint(p, r, m_kind == PictureKind::HintAucDeconvolution);
        break;
    case PictureKind::ClearanceSink:
    case PictureKind::ClearanceSubcutaneous:
    case PictureKind::InVitroCell:
        DrawClearance(p, r, m_kind);
        break;
    case PictureKind::EnzymeUniform:
    case PictureKind::EnzymeConvex:
        DrawEnzyme(p, r, m_kind == PictureKind::EnzymeConvex);
        break;
    // Every remaining kind, including the direct and indirect response models, draws as an
    // equation.
    default:
        DrawEquation(p, r, m_kind);
        break;
    }
}
