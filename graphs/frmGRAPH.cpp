/*
 * A main window that shows one graph kind as a sheet of paper carrying four draggable boxes (plot,
 * title, legend and note) inside a scrollable viewport. Each box is recorded on its own
 * RecordingCanvas, replayed onto an image and shown by a GraphBoxPicture. m_rects keeps each box's
 * place and size in twips, and StoreLayout copies them into the kind's GraphLayout. Page-setup
 * menus resize the sheet and, on layout pass 1, lay the boxes out anew. Redraws compare box sizes
 * before and after, so a grown box moves others aside.
 */
#include "frmGRAPH.h"

#include "FormatDialog.h"
#include "frmPRINT.h"

#include "colorcode.h"
#include "graphboxes.h"
#include "graphcases.h"
#include "paintercanvas.h"
#include "skingraph.h"
#include "xygraph.h"

#include "ControlUtils.h"
#include "FrameCommands.h"
#include "MainForm.h"
#include "Twips.h"
#include "graphstate.h"

#include "captions.h"
#include "modelstate.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <cmath>

namespace {

// Window geometry, twips.
constexpr int kLoadWidth = 12000;
constexpr int kLoadHeight = 8400;
constexpr int kMinimumWidth = 6000;
constexpr int kMinimumHeight = 4200;
constexpr int kOffsetFromMainWindow = 500;
constexpr int kViewportLeft = 120;
constexpr int kViewportTop = 480;
constexpr int kViewportMargin = 120;  // right of the vertical bar, below the horizontal one

// Scroll positions in percent of the sheet's overhang.
constexpr int kScrollMinimum = -10;
constexpr int kScrollMaximum = 110;
constexpr int kScrollCentre = 50;

// Colours of the window: the viewport behind the sheet, and its centre cross.
constexpr qint32 kWorkspaceColor = qint32(0x8000000Cu);
constexpr qint32 kButtonFaceColor = qint32(0x8000000Fu);

constexpr qint16 kLegendsAndNotes = 1;
const char* const kBoxNames[kGraphBoxCount] = {"picG", "picT", "picL", "picM"};

// Pixels of a length in twips, whole: the screen shows 15 twips a pixel.
int Pixels(double twips) { return TwipsToPixels(twips); }

QString ElementName(const char* base, int index) { return MainForm::ElementName(QString::fromLatin1(base), index); }

// The main window's "Log Plot" box: the logarithmic Y axis of graph kinds 1 and 4.
bool LogPlotChecked()
{
    const auto* box = MainControl<QCheckBox>(QStringLiteral("chk1E"));
    // A missing box counts as unchecked.
    return box != nullptr && box->isChecked();
}

}  // namespace

// A box on the sheet: it shows the picture drawn for it and is dragged with any mouse button;
// while dragged it shows a single-line border.
class GraphBoxPicture : public QWidget {
public:
    // Each box reports its mouse events to window, which holds the drag state shared by all boxes.
    GraphBoxPicture(frmGRAPH* window, const char* name, QWidget* parent) : QWidget(parent), m_window(window)
    {
        setObjectName(QString::fromLatin1(name));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::SizeAllCursor);
    }
    void SetPicture(const QImage& picture)
    {
        m_picture = picture;
        update();
    }
    const QImage& Picture() const { return m_picture; }
    void SetBorder(bool border)
    {
        m_border = border;
        update();
    }
    bool HasBorder() const { return m_border; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // WA_OpaquePaintEvent makes Qt skip clearing, so the whole widget is filled first; any
        // part the image does not reach keeps the background colour.
        painter.fillRect(rect(), ColorFromCode(kPictureBackground));
        if (!m_picture.isNull())
            painter.drawImage(QPointF(0, 0), m_picture);
        if (m_border) {
            painter.setPen(QPen(Qt::black, 1));
            // The rectangle is shrunk by one pixel so the right and bottom lines fall inside the
            // widget.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Positions are local to the box and are turned into twips, the unit of m_rects.
        const QPointF at = event->position() * kTwipsPerPixel;
        m_window->BeginDragBox(this, float(at.x()), float(at.y()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF at = event->position() * kTwipsPerPixel;
        m_window->DragBox(this, float(at.x()), float(at.y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_window->EndDragBox(this); }

private:
    frmGRAPH* m_window;
    QImage m_picture;
    bool m_border = false;
};

// The sheet of paper: white, with a dotted cross through its centre.
class GraphSheet : public QWidget {
public:
    explicit GraphSheet(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picP"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorFromCode(kPictureBackground));
        painter.setPen(QPen(ColorFromCode(kButtonFaceColor), 1, Qt::DotLine));
        const double w = width();
        const double h = height();
        painter.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
        painter.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));
    }
};

// kind is clamped to the graph kinds because it indexes the model's per-kind arrays.
frmGRAPH::frmGRAPH(int kind, QWidget* parent) : QMainWindow(parent), m_kind(std::clamp(kind, 0, kGraphKindCount - 1))
{
    setObjectName(QStringLiteral("frmGRAPH"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TextBoxFont());
    setMinimumSize(Pixels(kMinimumWidth), Pixels(kMinimumHeight));
    // Every box needs a recording before the first draw. The title, legend and note are drawn into
    // these existing ones; only the plot replaces its own.
    for (std::unique_ptr<RecordingCanvas>& drawing : m_drawings)
        drawing = std::make_unique<RecordingCanvas>();
    DesignWindow();
    Form_Load();
}

frmGRAPH::~frmGRAPH() = default;

QWidget* frmGRAPH::Control(const QString& name) const
{
    return name == objectName() ? const_cast<frmGRAPH*>(this) : findChild<QWidget*>(name);
}

QAction* frmGRAPH::MenuItem(const QString& name) const { return findChild<QAction*>(name); }

void frmGRAPH::DesignWindow()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);

    m_tlbMenu = new QToolBar(client);
    m_tlbMenu->setObjectName(QStringLiteral("tlbMenu"));
    m_tlbMenu->setIconSize(QSize(24, 24));
    m_tlbMenu->setMovable(false);
    m_tlbMenu->setFocusPolicy(Qt::NoFocus);
    m_tlbMenu->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct {
        const char* key;
        const char* caption;
    } buttons[] = {{"print", "Print"}, {"copy", "Copy"}, {"help", "Help"}};
    // Toolbar buttons are numbered from 1 in their names. A triggered action is dispatched by the
    // key in its data, not by its name or position.
    int index = 1;
    for (const auto& button : buttons) {
        QAction* action =
            m_tlbMenu->addAction(ToolIcon(QString::fromLatin1(button.key)), QString::fromLatin1(button.caption));
        action->setObjectName(ElementName("tlbMenu", index++));
        action->setData(QString::fromLatin1(button.key));
        action->setToolTip(QString::fromLatin1(button.caption));
    }
    connect(m_tlbMenu, &QToolBar::actionTriggered, this,
            [this](QAction* action) { tlbMenu_ButtonClick(action->data().toString()); });

    m_picF = new QWidget(client);
    m_picF->setObjectName(QStringLiteral("picF"));
    m_picF->setAutoFillBackground(true);
    QPalette workspace = m_picF->palette();
    workspace.setColor(QPalette::Window, ColorFromCode(kWorkspaceColor));
    m_picF->setPalette(workspace);

    m_picP = new GraphSheet(m_picF);
    for (int box = 0; box < kGraphBoxCount; ++box)
        m_boxes[std::size_t(box)] = new GraphBoxPicture(this, kBoxNames[box], m_picP);
    m_picC = new GraphBoxPicture(this, "picC", m_picF);
    m_picC->hide();

    m_hsbG = new QScrollBar(Qt::Horizontal, client);
    m_hsbG->setObjectName(QStringLiteral("hsbG"));
    m_vsbG = new QScrollBar(Qt::Vertical, client);
    m_vsbG->setObjectName(QStringLiteral("vsbG"));
    // Both bars run from 10 below 0 to 10 above 100 percent, so the sheet can be scrolled a little
    // past either edge; 50 centres it.
    for (QScrollBar* bar : {m_hsbG, m_vsbG}) {
        bar->setRange(kScrollMinimum, kScrollMaximum);
        bar->setPageStep(20);
        bar->setSingleStep(5);
        bar->setValue(kScrollCentre);
    }
    connect(m_hsbG, &QScrollBar::valueChanged, this, &frmGRAPH::hsbG_Change);
    connect(m_vsbG, &QScrollBar::valueChanged, this, &frmGRAPH::vsbG_Change);

    DesignMenus();
}

void frmGRAPH::DesignMenus()
{
    // Creates a named action connected to handler, so MenuItem can later find it by name.
    const auto item = [this](QMenu* menu, const QString& name, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, QStringLiteral("FilePrint"), QStringLiteral("&Print..."), &frmGRAPH::FilePrint_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    item(file, QStringLiteral("FileClose"), QStringLiteral("&Close"), &frmGRAPH::FileClose_Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), &frmGRAPH::EditCopy_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    QMenu* format = menuBar()->addMenu(QStringLiteral("F&ormat"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    const char* const formats[] = {"&Axes...", "&Legends and Notes...", "&Plots...", "&Titles..."};
    for (int i = 0; i < 4; ++i)
        item(format, ElementName("FormatGraph", i), QString::fromLatin1(formats[i]),
             [this, i] { FormatGraph_Click(i); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    QMenu* direction = view->addMenu(QStringLiteral("&Direction"));
    direction->setObjectName(QStringLiteral("mnuDirection"));
    // The orientation and paper items are checkable; ApplyPageSetup checks the one matching the
    // value and unchecks the rest.
    for (int orientation : {kGraphPortrait, kGraphLandscape}) {
        QAction* action = item(direction, ElementName("PROrientation", orientation), OrientationName[orientation],
                               [this, orientation] { PROrientation_Click(orientation); });
        action->setCheckable(true);
    }
    QMenu* size = view->addMenu(QStringLiteral("&Size"));
    size->setObjectName(QStringLiteral("mnuSize"));
    for (const int code : GraphPaperCodes()) {
        QAction* action =
            item(size, ElementName("PRSize", code), PaperSizeName[code], [this, code] { PRSize_Click(code); });
        action->setCheckable(true);
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, QStringLiteral("HelpHelp"), QStringLiteral("Online &Help About Graph..."), &frmGRAPH::HelpHelp_Click);
}

void frmGRAPH::Form_Load()
{
    ModelState& m = Model();
    const std::size_t k = std::size_t(m_kind);
    // Each load raises the kind's layout pass by one, and ApplyPageSetup lays the boxes out anew
    // only when the pass is 1.
    m.GraphLayoutPass[k] = qint16(m.GraphLayoutPass[k] + 1);
    if (MainForm* main = MainWindow())
        move(main->pos() + QPoint(Pixels(kOffsetFromMainWindow), Pixels(kOffsetFromMainWindow)));
    resize(Pixels(kLoadWidth), Pixels(kLoadHeight));
    // A title of several lines reads as one line in the caption.
    setWindowTitle(ProgramCaption() + QStringLiteral(" - ") + GraphTitleLines(m.GraphTitle[k].Text[0]).join(u' '));

    const GraphPageLayout& layout = m.GraphLayout[k];
    // Only the plot size comes from the stored layout here; the other boxes take their sizes from
    // their drawings.
    m_rects[kPlotBox].setSize(QSizeF(layout.GraphWidth, layout.GraphHeight));
    ScrollX = ScrollY = kScrollCentre;
    m_hsbG->setValue(kScrollCentre);
    m_vsbG->setValue(kScrollCentre);

    // The boxes are drawn before page setup because a fresh layout on pass 1 needs their sizes and
    // whether they are shown.
    DrawBoxes();
    ApplyPageSetup(0, layout.PaperSize);
    ApplyPageSetup(1, layout.Orientation);
    // The layout is read again after page setup, which may have just stored a fresh one.
    const GraphPageLayout& placed = m.GraphLayout[k];
    m_rects[kPlotBox].moveTopLeft(QPointF(placed.GraphLeft, placed.GraphTop));
    m_rects[kTitleBox].moveTopLeft(QPointF(placed.TitleLeft, placed.TitleTop));
    m_rects[kLegendBox].moveTopLeft(QPointF(placed.LegendLeft, placed.LegendTop));
    m_rects[kNoteBox].moveTopLeft(QPointF(placed.NoteLeft, placed.NoteTop));
    // The boxes stand where they were left; one that has grown since (a longer title, more
    // cases in the legend and note) moves what it would now cover.
    MakeRoomForGrownBoxes(m_rects, ShownBoxes(),
                          {QSizeF(placed.GraphWidth, placed.GraphHeight), QSizeF(placed.TitleWidth, placed.TitleHeight),
                           QSizeF(placed.LegendWidth, placed.LegendHeight),
                           QSizeF(placed.NoteWidth, placed.NoteHeight)});
    PlaceBoxes();
    ArrangeViewport();
}

void frmGRAPH::DrawBoxes()
{
    // The cases are read once and shared by the plot, legend and note.
    const GraphCases cases = CasesShown();
    DrawPlotBox(cases);
    DrawTitleBox();
    DrawLegendAndNoteBoxes(cases);
    if (QAction* legends = MenuItem(ElementName("FormatGraph", kLegendsAndNotes)))
        legends->setEnabled(m_kind != 2);
}

GraphBoxShown frmGRAPH::ShownBoxes() const
{
    GraphBoxShown shown{};
    for (int box = 0; box < kGraphBoxCount; ++box)
        shown[std::size_t(box)] = !Box(box)->isHidden();
    return shown;
}

GraphBoxSizes frmGRAPH::ShownSizes() const
{
    const GraphBoxShown shown = ShownBoxes();
    GraphBoxSizes sizes{};
    for (int box = 0; box < kGraphBoxCount; ++box)
        sizes[std::size_t(box)] = shown[std::size_t(box)] ? m_rects[std::size_t(box)].size() : QSizeF();
    return sizes;
}

void frmGRAPH::MakeRoomAfterRedrawing(const GraphBoxSizes& before)
{
    // before must come from ShownSizes, taken ahead of the drawing it is compared with.
    MakeRoomForGrownBoxes(m_rects, ShownBoxes(), before);
    PlaceBoxes();
}

void frmGRAPH::RedrawBoxes()
{
    const GraphBoxSizes before = ShownSizes();
    DrawBoxes();
    MakeRoomAfterRedrawing(before);
}

void frmGRAPH::RedrawTitle()
{
    const GraphBoxSizes before = ShownSizes();
    DrawTitleBox();
    MakeRoomAfterRedrawing(before);
}

void frmGRAPH::RedrawPlot()
{
    const QSizeF before = m_rects[kPlotBox].size();
    DrawPlotBox(CasesShown());
    // A plot of another size would lie over its title and note, or leave them far off: the
    // page is laid out anew around it, as a paper change does.
    if (m_rects[kPlotBox].size() != before) {
        LayOutGraphBoxes(m_sheet, m_rects, ShownBoxes());
        StoreLayout();
    }
    PlaceBoxes();
}

void frmGRAPH::RedrawLegendAndNote()
{
    const GraphBoxSizes before = ShownSizes();
    DrawLegendAndNoteBoxes(CasesShown());
    MakeRoomAfterRedrawing(before);
}

GraphCases frmGRAPH::CasesShown()
{
    // The unread result is reset on each read, so it reports only the latest one; kind 2 reads no
    // cases.
    m_casesUnread = FileResult();
    return m_kind == 2 ? GraphCases{} : ReadGraphCases(Model(), GraphRun(), &m_casesUnread);
}

void frmGRAPH::DrawPlotBox(const GraphCases& cases)
{
    ModelState& m = Model();
    const GraphPageLayout& layout = m.GraphLayout[std::size_t(m_kind)];
    // The plot is drawn at its size in pixels, as it stands on the sheet at 15 twips a pixel.
    m_drawings[kPlotBox] =
        std::make_unique<RecordingCanvas>(QSizeF(layout.GraphWidth, layout.GraphHeight) / kTwipsPerPixel);
    RecordingCanvas& plot = *m_drawings[kPlotBox];
    if (m_kind == 2)
        DrawSkinProfileGraph(plot, m);
    else
        DrawXYGraph(plot, m, m_kind, cases, m_kind == 1 || m_kind == 4 ? LogPlotChecked() : false);
    ShowBoxDrawing(kPlotBox, QSizeF(layout.GraphWidth, layout.GraphHeight));
}

void frmGRAPH::DrawTitleBox()
{
    // An empty result from DrawTitle hides the box.
    ShowBoxDrawing(kTitleBox, DrawTitle(*m_drawings[kTitleBox], Model().GraphTitle[std::size_t(m_kind)]));
}

void frmGRAPH::DrawLegendAndNoteBoxes(const GraphCases& cases)
{
    const ModelState& m = Model();
    const std::size_t k = std::size_t(m_kind);
    const GraphItem& legend = m.GraphLegend[k];
    ShowBoxDrawing(kLegendBox, DrawLegend(*m_drawings[kLegendBox], m, m_kind, cases, legend.Visible, legend.LineStyle));
    const GraphItem& note = m.GraphNote[k];
    ShowBoxDrawing(kNoteBox, DrawNote(*m_drawings[kNoteBox], m, m_kind, cases, note.Visible, note.LineStyle));
}

void frmGRAPH::ShowBoxDrawing(int box, std::optional<QSizeF> size)
{
    GraphBoxPicture* picture = Box(box);
    if (!size) {
        // A hidden box keeps its place and size, and its area stays blank on the page picture.
        picture->hide();
        return;
    }
    QRectF& rect = m_rects[std::size_t(box)];
    rect.setSize(*size);
    // Rounds up to at least one pixel, so the image holds the whole drawing. For example, a box
    // 100 twips wide gives ceil(6.67) = 7 pixels.
    const QSize pixels(std::max(1, int(std::ceil(size->width() / kTwipsPerPixel))),
                       std::max(1, int(std::ceil(size->height() / kTwipsPerPixel))));
    // The widget's device pixel ratio is passed on to the image.
    QImage image = MakePictureImage(pixels, picture->devicePixelRatioF());
    {
        // The canvas lives in its own scope, so it is done with the image before the image is
        // handed to the widget.
        PainterCanvas canvas(image);
        m_drawings[std::size_t(box)]->Replay(canvas);
    }
    picture->SetPicture(image);
    picture->resize(Pixels(size->width()), Pixels(size->height()));
    picture->show();
}

int frmGRAPH::BoxIndex(const QWidget* box) const
{
    // Only the four sheet boxes are found. picC gives -1, so the composed picture cannot be
    // dragged.
    for (int i = 0; i < kGraphBoxCount; ++i)
        if (m_boxes[std::size_t(i)] == box)
            return i;
    return -1;
}

void frmGRAPH::PlaceBoxes()
{
    for (int box = 0; box < kGraphBoxCount; ++box) {
        const QRectF& rect = m_rects[std::size_t(box)];
        Box(box)->move(Pixels(rect.left()), Pixels(rect.top()));
    }
}

void frmGRAPH::PlaceSheet()
{
    const double viewWidth = PixelsToTwips(m_picF->width());
    const double viewHeight = PixelsToTwips(m_picF->height());
    // Scroll value v places the sheet at -(v / 100) of its overhang. For example, with a sheet of
    // 16000 twips and a view of 12000, v = 50 gives -2000, v = 110 gives -4400 and v = -10 gives
    // 400.
    const double left = -(m_hsbG->value() / 100.0) * (m_sheet.width() - viewWidth);
    const double top = -(m_vsbG->value() / 100.0) * (m_sheet.height() - viewHeight);
    m_picP->move(Pixels(left), Pixels(top));
}

void frmGRAPH::ArrangeViewport()
{
    const QWidget* client = centralWidget();
    // The bar thickness comes from the style and is turned into twips, so the layout below stays
    // in twips.
    const int bar = PixelsToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_tlbMenu->setGeometry(0, 0, client->width(), Pixels(kViewportTop));
    const int clientWidth = PixelsToTwips(client->width());
    const int clientHeight = PixelsToTwips(client->height());
    const int width = std::max(0, clientWidth - kViewportLeft - bar - kViewportMargin);
    const int height = std::max(0, clientHeight - kViewportTop - bar - kViewportMargin);
    PlaceTwips(m_picF, kViewportLeft, kViewportTop, width, height);
    PlaceTwips(m_hsbG, kViewportLeft, kViewportTop + height, width, bar);
    PlaceTwips(m_vsbG, kViewportLeft + width, kViewportTop, bar, height);
    // A sheet that fits the viewport sits centred and needs no bar.
    const auto arrange = [](QScrollBar* scrollBar, float& scroll, bool fits) {
        if (fits)
            scroll = kScrollCentre;
        scrollBar->setVisible(!fits);
        // Signals are blocked so that setting the value does not call PlaceSheet through
        // hsbG_Change or vsbG_Change; PlaceSheet runs once after both bars are set.
        const QSignalBlocker blocker(scrollBar);
        scrollBar->setValue(int(scroll));
    };
    arrange(m_hsbG, ScrollX, PixelsToTwips(m_picF->width()) >= m_sheet.width());
    arrange(m_vsbG, ScrollY, PixelsToTwips(m_picF->height()) >= m_sheet.height());
    PlaceSheet();
}

void frmGRAPH::ApplyPageSetup(int what, int value)
{
    GraphPageLayout& layout = Model().GraphLayout[std::size_t(m_kind)];
    if (what != 0) {
        for (int orientation : {kGraphPortrait, kGraphLandscape})
            MenuItem(ElementName("PROrientation", orientation))->setChecked(orientation == value);
        layout.Orientation = qint16(value);
    } else {
        // A paper the sheet has no size for (a printer's own paper code) shows as A4.
        const int paper = IsGraphPaper(value) ? value : kGraphPaperA4;
        for (const int code : GraphPaperCodes())
            MenuItem(ElementName("PRSize", code))->setChecked(code == paper);
        layout.PaperSize = qint16(paper);
    }
    // The sheet size depends on both paper and orientation, so it is recomputed whichever one
    // changed.
    m_sheet = GraphSheetSize(layout.PaperSize, layout.Orientation);
    m_picP->resize(Pixels(m_sheet.width()), Pixels(m_sheet.height()));
    m_picP->update();
    // Only on pass 1 are the boxes laid out afresh and stored; on later passes they keep their
    // places.
    if (Model().GraphLayoutPass[std::size_t(m_kind)] == 1) {
        LayOutGraphBoxes(m_sheet, m_rects, ShownBoxes());
        StoreLayout();
        PlaceBoxes();
    }
}

void frmGRAPH::StoreLayout()
{
    GraphPageLayout& layout = Model().GraphLayout[std::size_t(m_kind)];
    layout.GraphLeft = float(m_rects[kPlotBox].left());
    layout.GraphTop = float(m_rects[kPlotBox].top());
    layout.GraphWidth = float(m_rects[kPlotBox].width());
    layout.GraphHeight = float(m_rects[kPlotBox].height());
    layout.TitleLeft = float(m_rects[kTitleBox].left());
    layout.TitleTop = float(m_rects[kTitleBox].top());
    layout.LegendLeft = float(m_rects[kLegendBox].left());
    layout.LegendTop = float(m_rects[kLegendBox].top());
    layout.NoteLeft = float(m_rects[kNoteBox].left());
    layout.NoteTop = float(m_rects[kNoteBox].top());
    // The plot's size is stored even when it is hidden, but a hidden title, legend or note stores
    // an empty size.
    const GraphBoxSizes sizes = ShownSizes();
    layout.TitleWidth = float(sizes[kTitleBox].width());
    layout.TitleHeight = float(sizes[kTitleBox].height());
    layout.LegendWidth = float(sizes[kLegendBox].width());
    layout.LegendHeight = float(sizes[kLegendBox].height());
    layout.NoteWidth = float(sizes[kNoteBox].width());
    layout.NoteHeight = float(sizes[kNoteBox].height());
}

void frmGRAPH::BeginDragBox(QWidget* box, float x, float y)
{
    if (BoxIndex(box) < 0)
        return;
    // Dragging is shared by all boxes, so a move counts only between a press and its release.
    Dragging = 1;
    DragStartX = x;
    DragStartY = y;
    static_cast<GraphBoxPicture*>(box)->SetBorder(true);
}

void frmGRAPH::DragBox(QWidget* box, float x, float y)
{
    const int index = BoxIndex(box);
    if (Dragging != 1 || index < 0)
        return;
    QRectF& rect = m_rects[std::size_t(index)];
    // The box moves with the mouse, so its local position returns near the press point after each
    // move. The offset from DragStartX is therefore the movement since the last move: a press at
    // 300 followed by a move to 330 shifts the box 30 twips, after which the mouse is again at
    // about 300 within the box.
    rect.translate(x - DragStartX, y - DragStartY);
    box->move(Pixels(rect.left()), Pixels(rect.top()));
}

void frmGRAPH::EndDragBox(QWidget* box)
{
    if (BoxIndex(box) < 0)
        return;
    Dragging = 0;
    static_cast<GraphBoxPicture*>(box)->SetBorder(false);
}

QRectF frmGRAPH::PictureArea() const { return GraphPictureArea(m_sheet, m_rects); }

std::array<GraphPageBox, kGraphBoxCount> frmGRAPH::PageBoxes() const
{
    std::array<GraphPageBox, kGraphBoxCount> boxes;
    for (int box = 0; box < kGraphBoxCount; ++box)
        boxes[std::size_t(box)] = {m_rects[std::size_t(box)], !Box(box)->isHidden(),
                                   m_drawings[std::size_t(box)].get()};
    return boxes;
}

QRectF frmGRAPH::ShownArea() const { return ShownBoxesArea(PageBoxes()); }

void frmGRAPH::ComposePage(Canvas& page, QPointF origin) { DrawGraphPicture(page, origin, PageBoxes()); }

QRect frmGRAPH::PicturePixels() const
{
    // The boxes stand on the sheet at whole pixels, each as large as its widget: the picture
    // takes the same pixels, so that rounding each of its edges apart cannot cut a box's
    // last row or column.
    const QRectF area = PictureArea();
    // A QRect built from two corners includes both, so the far corner is taken one pixel in.
    QRect pixels(QPoint(Pixels(area.left()), Pixels(area.top())),
                 QPoint(Pixels(area.right()), Pixels(area.bottom())) - QPoint(1, 1));
    // Every box's pixels are added, hidden ones included, so the picture covers each place a box
    // widget may stand.
    for (const QRectF& rect : m_rects)
        pixels |= QRect(Pixels(rect.left()), Pixels(rect.top()), Pixels(rect.width()), Pixels(rect.height()));
    return pixels;
}

QPointF frmGRAPH::ComposeGraphPicture()
{
    // The page as the window shows it: each shown box's picture where its widget stands and as
    // far as the widget reaches, in the order the boxes lie over each other; hidden boxes leave
    // their area blank.
    const QRect pixels = PicturePixels();
    m_composed = MakePictureImage(pixels.size(), devicePixelRatioF());
    {
        QPainter painter(&m_composed);
        for (int box = 0; box < kGraphBoxCount; ++box) {
            const GraphBoxPicture* picture = Box(box);
            if (picture->isHidden())
                continue;
            // Widget geometry is relative to the sheet, as m_rects is, so shifting by the
            // picture's corner puts each box where it stands in the window. The clip keeps a
            // picture that is larger than its widget from spilling beyond it.
            const QRect place = picture->geometry().translated(-pixels.topLeft());
            painter.setClipRect(place);
            painter.drawImage(place.topLeft(), picture->Picture());
        }
    }
    // The composed image also goes to picC, sized to the picture. The return value is its top-left
    // corner on the sheet, in twips.
    static_cast<GraphBoxPicture*>(m_picC)->SetPicture(m_composed);
    m_picC->resize(pixels.size());
    return QPointF(PixelsToTwips(pixels.left()), PixelsToTwips(pixels.top()));
}

void frmGRAPH::FilePrint_Click()
{
    // The print dialog and the print job work on the kind in CurrentGraph and its window: this
    // window's kind becomes current, whichever graph button was used last.
    Model().CurrentGraph = qint16(m_kind);
    OpenPrintDialog(this, 1);
}

void frmGRAPH::FileClose_Click() { close(); }

void frmGRAPH::EditCopy_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    ComposeGraphPicture();
    clipboard->setImage(m_composed);
}

void frmGRAPH::HelpHelp_Click() { ShowHelpPage(this, QStringLiteral("index3.html")); }

void frmGRAPH::FormatGraph_Click(int index)
{
    // Only the four format items, 0 to 3, open a dialog.
    if (index < 0 || index > 3)
        return;
    // The format dialogs edit the settings of the kind in CurrentGraph and redraw its window:
    // this window's kind becomes current.
    Model().CurrentGraph = qint16(m_kind);
    OpenFormatDialog(this, index);
}

void frmGRAPH::PROrientation_Click(int index)
{
    // Setting the pass to 1 makes ApplyPageSetup lay the boxes out for the new sheet;
    // ArrangeViewport then refits the bars and the sheet to the viewport.
    Model().GraphLayoutPass[std::size_t(m_kind)] = 1;
    ApplyPageSetup(1, index);
    ArrangeViewport();
}

void frmGRAPH::PRSize_Click(int index)
{
    Model().GraphLayoutPass[std::size_t(m_kind)] = 1;
    ApplyPageSetup(0, index);
    ArrangeViewport();
}

void frmGRAPH::tlbMenu_ButtonClick(const QString& key)
{
    if (key == QLatin1String("print"))
        FilePrint_Click();
    else if (key == QLatin1String("copy"))
        EditCopy_Click();
    else if (key == QLatin1String("help"))
        HelpHelp_Click();
}

void frmGRAPH::hsbG_Change(int value)
{
    ScrollX = float(value);
    PlaceSheet();
}

void frmGRAPH::vsbG_Change(int value)
{
    ScrollY = float(value);
    PlaceSheet();
}

void frmGRAPH::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmGRAPH::Form_Resize()
{
    // Nothing is arranged while the window is minimized.
    if (isMinimized())
        return;
    ArrangeViewport();
}

void frmGRAPH::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmGRAPH::Form_Unload()
{
    // Stores the box places in the model so the next window of this kind opens with them.
    StoreLayout();
    BringFormToFront(MainWindow());
    QPointer<QObject>& slot = Windows().GraphWindow[std::size_t(m_kind)];
    // The slot is cleared only while it still points at this window, so a newer window of the same
    // kind keeps its entry.
    if (slot == this)
        slot = nullptr;
}

frmGRAPH* GraphWindowOf(int kind)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return nullptr;
    // An empty slot gives null.
    return qobject_cast<frmGRAPH*>(Windows().GraphWindow[std::size_t(kind)].data());
}
