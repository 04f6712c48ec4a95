// The graph window: one graph kind shown as a sheet of paper in a scrolled view, with four
// boxes on it that the user drags with the mouse (plot, title, legend, note), the paper and
// orientation choices, Copy (the composed page as a picture on the clipboard), Print, the
// format menu and help. Each window keeps its own graph kind: its page, its layout record and
// its slot in Windows().GraphWindow are those of that kind, whichever graph button was used
// last. Print and the Format items make the window's kind the current one (CurrentGraph)
// before their dialogs open, as those dialogs work on the current kind.
#pragma once

#include "graphcases.h"
#include "graphpage.h"
#include "graphpageview.h"
#include "recordingcanvas.h"

#include <QImage>
#include <QMainWindow>
#include <QRectF>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QScrollBar;
class QToolBar;
class GraphBoxPicture;
class GraphSheet;

class frmGRAPH : public QMainWindow, public GraphPageView {
    Q_OBJECT
public:
    /// Creates and loads the window of graph kind `kind` (0..4): its boxes are drawn from the
    /// open cases and placed on the sheet.
    explicit frmGRAPH(int kind, QWidget* parent = nullptr);
    ~frmGRAPH() override;

    /// The graph kind the window shows.
    int Kind() const { return m_kind; }
    /// Why a case was left out of the last drawing for lack of memory; ok when none was.
    const FileResult& CasesUnread() const { return m_casesUnread; }

    // Window variables: the box being dragged and where it was grabbed (twips inside the
    // box), and the scroll positions in percent (-10 to 110).
    qint16 Dragging = 0;
    float DragStartX = 0;
    float DragStartY = 0;
    float ScrollX = 50;
    float ScrollY = 50;

    /// A control by its name ("picG", "hsbG"), or null.
    QWidget* Control(const QString& name) const;
    /// A menu item or toolbar button by its name ("FilePrint", "PRSize(9)", "tlbMenu(1)").
    QAction* MenuItem(const QString& name) const;

    /// Places the viewport and the scroll bars in the window and the sheet in the viewport.
    void ArrangeViewport();
    /// `what` 0: `value` is a paper code (a code that is not a graph paper takes A4); other
    /// `what`: `value` is an orientation (1 portrait, 2 landscape). Ticks the menu item, stores
    /// the choice, sizes the sheet, and lays the boxes out anew while this is the first load
    /// of the kind (or after a paper or orientation change).
    void ApplyPageSetup(int what, int value);
    /// Dragging a box (any of picG, picT, picL, picM): mouse down, move and up, with the mouse
    /// position inside the box in twips. The grabbed point stays under the pointer.
    void BeginDragBox(QWidget* box, float x, float y);
    void DragBox(QWidget* box, float x, float y);
    void EndDragBox(QWidget* box);

    /// Redraws the plot, the title, the legend and the note from the open cases and the
    /// settings of the window's kind; the boxes keep their places, but a box that grew moves
    /// the boxes it would now cover (MakeRoomForGrownBoxes).
    void RedrawBoxes();

    // The page as printing and the format dialogs ask for it (see GraphPageView).
    QRectF ShownArea() const override;
    void ComposePage(Canvas& page, QPointF origin) override;
    void RedrawTitle() override;
    void RedrawPlot() override;
    void RedrawLegendAndNote() override;

    /// The boxes on the sheet, twips: plot, title, legend, note.
    const GraphBoxRects& BoxRects() const { return m_rects; }
    /// The sheet, twips.
    QSizeF SheetSize() const { return m_sheet; }
    /// What box `box` (GraphBox) shows, in the units it was drawn in.
    const RecordingCanvas& BoxDrawing(int box) const { return *m_drawings[std::size_t(box)]; }
    /// The area of the sheet (twips) the composed page picture spans.
    QRectF PictureArea() const;
    /// Composes the page into the hidden picture `picC` exactly as the window shows it: the
    /// pictures of the shown boxes at their pixels on the sheet, over PictureArea() taken to
    /// the whole pixels the boxes stand on (15 twips a pixel). Returns the picture's top-left
    /// corner on the sheet, twips.
    QPointF ComposeGraphPicture();
    /// The picture `picC` holds: the page composed last.
    const QImage& ComposedPicture() const { return m_composed; }

    // Commands of the menus and the toolbar.
    /// Print: CurrentGraph = the window's kind, PrintGraphMode = 1, then the print dialog.
    void FilePrint_Click();
    void FileClose_Click();
    void EditCopy_Click();
    void HelpHelp_Click();
    /// Format item `index` (0 axes, 1 legends and notes, 2 plots, 3 titles): CurrentGraph = the
    /// window's kind, then that item's dialog; other indexes do nothing.
    void FormatGraph_Click(int index);
    void PROrientation_Click(int index);
    void PRSize_Click(int index);
    void tlbMenu_ButtonClick(const QString& key);
    void hsbG_Change(int value);
    void vsbG_Change(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;  // runs Form_Resize
    void closeEvent(QCloseEvent* event) override;    // runs Form_Unload

private:
    void DesignWindow();
    void DesignMenus();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    // The open cases the plot, legend and note are drawn from (none for the skin profile
    // graph, which shows the case in the model state alone); notes in m_casesUnread a case that
    // memory ran short for.
    GraphCases CasesShown();
    // Draws every box anew where it stands.
    void DrawBoxes();
    // Which boxes are shown, and the sizes of the shown ones (empty for the hidden ones).
    GraphBoxShown ShownBoxes() const;
    GraphBoxSizes ShownSizes() const;
    // After boxes were drawn anew: a box larger than in `before` moves what it now covers;
    // then the boxes are shown at their places.
    void MakeRoomAfterRedrawing(const GraphBoxSizes& before);
    // Draws one box, or the legend and note, anew; PlaceBoxes() then shows them.
    void DrawPlotBox(const GraphCases& cases);
    void DrawTitleBox();
    void DrawLegendAndNoteBoxes(const GraphCases& cases);
    // The four boxes as the page picture takes them.
    std::array<GraphPageBox, kGraphBoxCount> PageBoxes() const;
    // PictureArea() on the sheet's pixels, widened to the pixels every box stands on.
    QRect PicturePixels() const;
    // Shows the drawing of `box` at `size` (twips), or hides the box when there is none.
    void ShowBoxDrawing(int box, std::optional<QSizeF> size);
    // Moves the box widgets and the sheet to the positions in twips.
    void PlaceBoxes();
    void PlaceSheet();
    GraphBoxPicture* Box(int box) const { return m_boxes[std::size_t(box)]; }
    int BoxIndex(const QWidget* box) const;
    void StoreLayout();

    int m_kind;
    QWidget* m_picF = nullptr;
    GraphSheet* m_picP = nullptr;
    std::array<GraphBoxPicture*, kGraphBoxCount> m_boxes{};
    QScrollBar* m_hsbG = nullptr;
    QScrollBar* m_vsbG = nullptr;
    QToolBar* m_tlbMenu = nullptr;
    QWidget* m_picC = nullptr;
    std::array<std::unique_ptr<RecordingCanvas>, kGraphBoxCount> m_drawings;
    GraphBoxRects m_rects{};
    QSizeF m_sheet;
    QImage m_composed;
    FileResult m_casesUnread;
};

/// The open graph window of kind `kind`, or null.
frmGRAPH* GraphWindowOf(int kind);
