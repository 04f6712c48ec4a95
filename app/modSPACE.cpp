/*
 * Prepares and lays out the controls of the main window's panes and of its parameter, result and
 * data pages. The Init functions, grouped under InitPanesAndParameterPages and
 * InitResultAndDataPages, strip borders and tab stops from container pictures, park frames at
 * fixed twip positions, reset text boxes and labels, and fill unit and choice lists.
 * LayoutMainWindow then sizes everything from the current client area. It works from the outside
 * in, so each child is placed from its parent's already updated size, and it redraws the previews
 * once their graphs are sized. Controls are found by name, and control arrays by their base name,
 * through the main form.
 */
#include "modSPACE.h"

#include "ControlUtils.h"
#include "DataPages.h"
#include "FormDesign.h"
#include "FrameWidgets.h"
#include "PreviewPictures.h"
#include "Twips.h"
#include "captions.h"
#include "frmSPACE.h"
#include "modCASE.h"
#include "modRES.h"
#include "modelstate.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

namespace {

// Every helper here dereferences the main window, so none of them may run before it exists.
MainForm& Form() { return *MainWindow(); }

template <class T> QList<T*> Array(const QString& base) { return Form().ControlArray<T>(base); }

// A negative count takes every row of the table; a count of 2 takes only rows 0 and 1, as the
// amount list of the PK analysis does.
QStringList Items(const CaptionTable& table, int count = -1)
{
    QStringList items;
    const int rows = count < 0 ? table.Count() : count;
    for (int i = 0; i < rows; ++i)
        items.append(table[i]);
    return items;
}

// Each item gets a trailing colon, so "abc" becomes "abc:"; the length and concentration lists of
// the parameter pages use this form.
QStringList WithColon(const QStringList& items)
{
    QStringList withColon;
    for (const QString& item : items)
        withColon.append(item + ':');
    return withColon;
}

// The unit and choice lists of the pages; a list's position is the index the model state keeps.
const QStringList& LengthList()
{
    // Built on first call and reused afterwards, so every list filled from it shows the same
    // entries in the same order.
    static const QStringList l = WithColon(Items(LengthUnitName));
    return l;
}
const QStringList& ConcList()
{
    static const QStringList l = WithColon(Items(ConcUnitNameCm3));
    return l;
}
const QStringList& VolumeList()
{
    static const QStringList l = Items(VolumeUnitName);
    return l;
}
const QStringList& RateList()
{
    static const QStringList l = Items(RateUnitName);
    return l;
}
const QStringList& TimeList()
{
    static const QStringList l = Items(TimeUnitName);
    return l;
}
const QStringList kBindingSchemes = {"Langmuir", "Freundlich"};
const QStringList kPotentialModes = {"Constant", "Decline with Time"};

// Selects `index` when the list has it, else nothing, so a stray stored index never
// leaves a wrong unit on screen.
void SelectListIndex(QComboBox* list, int index)
{
    // For example, a stored index of 7 in a five-item list selects nothing (-1). A null list is
    // ignored.
    if (list != nullptr)
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void SelectOption(const QString& base, int index)
{
    // The element name is built from the base and the index; when no such button exists, nothing
    // is checked.
    if (auto option = MainControl<QRadioButton>(frmSPACE::ElementName(base, index)))
        option->setChecked(true);
}

void OutOfTabOrder(QWidget* control)
{
    // NoFocus keeps the control out of both keyboard tabbing and click focus.
    if (control != nullptr)
        control->setFocusPolicy(Qt::NoFocus);
}

void MakeBorderless(QWidget* control)
{
    // Only PictureBox controls take the borderless setting; other widgets pass through unchanged.
    if (auto picture = qobject_cast<PictureBox*>(control))
        picture->SetBorderless(true);
}

// A container of the working window: borderless and out of the tab order.
void PrepareContainer(QWidget* control)
{
    OutOfTabOrder(control);
    MakeBorderless(control);
}

void ResetBoxes(const QString& base)
{
    for (QLineEdit* box : Array<QLineEdit>(base))
        ResetTextBox(box, Qt::AlignRight);
}

void ResetLabels(const QString& base)
{
    for (QLabel* label : Array<QLabel>(base))
        ResetLabel(label, Qt::AlignRight);
}

void MoveAll(const QString& base, int left, int top)
{
    for (QWidget* control : Array<QWidget>(base))
        MoveTwips(control, left, top);
}

}  // namespace

// Fixes the vertical stack of the window: the case tabs at 480 twips, the panes at 960 directly
// below them, and the pages at 120, 720 inside their tab controls. Widths and heights are set
// later by LayoutMainWindow.
void InitMainPanes()
{
    MoveTwips(MainControl("tbsD"), 0, 480);
    for (QWidget* pane : Array<QWidget>("picM")) {
        PrepareContainer(pane);
        MoveTwips(pane, 0, 960);
    }
    for (const char* pages : {"picP1", "picD0", "picD1"}) {
        for (QWidget* page : Array<QWidget>(pages)) {
            PrepareContainer(page);
            // All pages start hidden, so none shows until its tab chooses it.
            page->hide();
            MoveTwips(page, 120, 720);
        }
    }
}

void InitModePane()
{
    ApplyTextBoxFont(MainControl<QLineEdit>("txtM"));
    MoveAll("fraM", 120, 1080);
}

void InitModelPictures()
{
    for (const char* pictures : {"picM02", "picM01A", "picM01B"}) {
        for (QWidget* picture : Array<QWidget>(pictures))
            PrepareContainer(picture);
    }
}

void InitDataTypePane()
{
    // Every fraM12 frame is parked on the same spot; ShowDataTypeOptions then leaves only the
    // chosen one visible.
    MoveAll("fraM12", 3000, 360);
    FillList(MainControl<QComboBox>("cboM10"), Items(AreaAmountUnitName));
    FillList(MainControl<QComboBox>("cboM11"), Items(AreaAmountUnitName));
    FillList(MainControl<QComboBox>("cboM12"), Items(BloodConcUnitName));
    FillList(MainControl<QComboBox>("cboM13(0)"), Items(LengthUnitName));
    FillList(MainControl<QComboBox>("cboM13(1)"), Items(ConcUnitName));
    ResetTextBox(MainControl<QLineEdit>("txtM14"), Qt::AlignLeft);
}

// Makes `kind` the chosen data type and loads that type's settings from the model. For kind 2,
// optM1(2) is painted as chosen, only fraM12(2) is shown, and the route option and
// blood-concentration unit come from the model. A kind outside the option range hides every frame
// and loads nothing.
void ShowDataTypeOptions(short kind)
{
    const QList<QWidget*> options = Array<QWidget>("optM1");
    const QList<QWidget*> frames = Array<QWidget>("fraM12");
    for (int i = 0; i < options.size(); ++i) {
        PaintOptionChosen(options[i], i == kind);
        // The guard allows fewer frames than options; an option without a frame only gets painted.
        if (i < frames.size())
            frames[i]->setVisible(i == kind);
    }
    const ModelState& m = Model();
    switch (kind) {
    case 0:
        SelectOption("optM10", m.AnalysisLayers);
        SelectListIndex(MainControl<QComboBox>("cboM10"), m.AmountUnit);
        break;
    case 1:
        SelectListIndex(MainControl<QComboBox>("cboM11"), m.AmountUnit);
        break;
    case 2:
        SelectOption("optM12", m.PkRoute);
        SelectListIndex(MainControl<QComboBox>("cboM12"), m.BloodConcUnit);
        break;
    case 3:
        SelectListIndex(MainControl<QComboBox>("cboM13(0)"), m.DepthUnit);
        SelectListIndex(MainControl<QComboBox>("cboM13(1)"), m.SkinConcUnit);
        break;
    case 4:
        MainControl<QLineEdit>("txtM14")->setText(m.EffectUnitText);
        break;
    default:
        break;
    }
}

// The chosen option's index is stored as the number of analysis layers, with no further check.
void frmSPACE::optM10_Click(int index) { Model().AnalysisLayers = qint16(index); }

void frmSPACE::optM12_Click(int index)
{
    // Route 0 is analysed by AUC and deconvolution, the others by curve fitting.
    Control("picM12(0)")->setVisible(index == 0);
    Control("picM12(1)")->setVisible(index > 0);
    ChoosePkRoute(qint16(index));
}

// Gives the schedule grid five columns, two of them fixed, and one header row plus a row per dose:
// three doses give four rows.
void InitSchedulePageControls()
{
    ResetLabel(MainControl<QLabel>("lbl0P"), Qt::AlignRight | Qt::AlignVCenter);
    ResetTextBox(MainControl<QLineEdit>("txt0P"), Qt::AlignRight);
    FillList(MainControl<QComboBox>("cbo0P"), TimeList());
    auto grid = MainControl<FlexGrid>("msg0P");
    // The grid stays hidden while it is reshaped and is shown again at the end.
    grid->hide();
    grid->SetCols(5);
    grid->SetRows(Model().Schedule.DoseCount + 1);
    grid->SetFixedCols(2);
    grid->SetFixedRows(1);
    // The current cell is the first dose's applying time.
    if (grid->rowCount() > 1) {
        // The cell's text is written back unchanged before item(1, 2) is used on the next line.
        grid->SetTextMatrix(1, 2, grid->TextMatrix(1, 2));
        grid->item(1, 2)->setBackground(QApplication::palette().brush(QPalette::Button));
        // NoUpdate moves the current cell without selecting it; the button colour marks that cell.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 2), QItemSelectionModel::NoUpdate);
    }
    grid->show();
}

void InitFormulationPageControls()
{
    MoveAll("fra1P", 120, 120);
    ResetBoxes("txt1P");
    const QList<QComboBox*> lists = Array<QComboBox>("cbo1P");
    // Lists 0 and 2 get length units and lists 1, 3 and 4 concentration units; any list after
    // index 4 stays empty.
    for (int i = 0; i < lists.size() && i <= 4; ++i)
        FillList(lists[i], i == 0 || i == 2 ? LengthList() : ConcList());
}

void InitSkinStructurePageControls()
{
    MoveAll("fra2P", 120, 960);
    for (QWidget* picture : Array<QWidget>("pic2P")) {
        OutOfTabOrder(picture);
        // All pic2P pictures share one spot at the right of the page.
        MoveTwips(picture, 6840, 960);
        MakeBorderless(picture);
    }
    PrepareContainer(MainControl("pic2P2"));
    ResetBoxes("txt2P");
    ResetBoxes("txt2P2");
    for (QComboBox* list : Array<QComboBox>("cbo2P"))
        FillList(list, LengthList());
    FillList(MainControl<QComboBox>("cbo2P2"), LengthList());
}

void InitSkinPermeationPageControls()
{
    MoveAll("fra3P", 120, 840);
    ResetBoxes("txt3P");
    for (QComboBox* list : Array<QComboBox>("cbo3P"))
        FillList(list, ConcList());
}

void InitPharmacokineticsPageControls()
{
    ResetBoxes("txt4P");
    FillList(MainControl<QComboBox>("cbo4P(0)"), VolumeList());
    FillList(MainControl<QComboBox>("cbo4P(1)"), RateList());
}

void InitBindingPageControls()
{
    const QList<QWidget*> frames = Array<QWidget>("fra5P");
    // Frames 0 and 1 go to the left column (120) and frames 2 and 3 to the right (5280), all at
    // top 120; later frames keep their place.
    for (int i = 0; i < frames.size() && i <= 3; ++i)
        MoveTwips(frames[i], i <= 1 ? 120 : 5280, 120);
    ResetBoxes("txt5P");
}

void InitMetabolismPageControls()
{
    const QList<QWidget*> subPages = Array<QWidget>("pic6P");
    // The sub-pages stay hidden while their boxes are reset and moved, and the loop below shows
    // them again and takes them out of the tab order.
    for (QWidget* page : subPages) {
        PrepareContainer(page);
        MoveTwips(page, 120, 480);
        page->hide();
    }
    ResetBoxes("txt6P");
    MoveAll("pic6P2", 7320, 240);
    for (QWidget* page : subPages) {
        page->show();
        OutOfTabOrder(page);
    }
}

void InitMetabolitePageControls()
{
    const QList<QWidget*> subPages = Array<QWidget>("pic7P");
    for (QWidget* page : subPages) {
        OutOfTabOrder(page);
        page->hide();
        MakeBorderless(page);
        MoveTwips(page, 120, 480);
    }
    ResetBoxes("txt7P");
    ResetBoxes("txt7P2");
    ResetBoxes("txt7P3");
    MoveAll("fra7P", 120, 120);
    FillList(MainControl<QComboBox>("cbo7P(0)"), VolumeList());
    FillList(MainControl<QComboBox>("cbo7P(1)"), RateList());
    for (QComboBox* list : Array<QComboBox>("cbo7P2"))
        FillList(list, kBindingSchemes);
    const QList<QWidget*> frames = Array<QWidget>("fra7P3");
    // Odd frames go to the right column (5400) and even ones to the left (120), so frames 0 and 1
    // sit side by side, as do 2 and 3.
    for (int i = 0; i < frames.size(); ++i)
        MoveTwips(frames[i], i % 2 == 1 ? 5400 : 120, 720);
    for (QWidget* page : subPages) {
        page->show();
        OutOfTabOrder(page);
    }
}

void InitIontophoresisPageControls()
{
    ResetBoxes("txt8P");
    for (QComboBox* list : Array<QComboBox>("cbo8P"))
        FillList(list, TimeList());
    FillList(MainControl<QComboBox>("cbo8P2"), kPotentialModes);
    MoveAll("fra8P2", 4440, 1680);
}

void InitPharmacodynamicsPageControls()
{
    ResetBoxes("txt9P");
    FillList(MainControl<QComboBox>("cbo9P(0)"), Items(DrugLongName));
    FillList(MainControl<QComboBox>("cbo9P(1)"), Items(PkPdModelName));
    FillList(MainControl<QComboBox>("cbo9P(2)"), Items(PdEquationName));
    for (QWidget* picture : Array<QWidget>("pic9P")) {
        OutOfTabOrder(picture);
        MakeBorderless(picture);
        // All pic9P pictures are stacked at one spot below the lists.
        MoveTwips(picture, 240, 3480);
    }
}

void InitResultPageControls()
{
    PrepareContainer(MainControl("pic0S"));
    auto comment = MainControl<QLineEdit>("txt0S");
    ApplyTextBoxFont(comment);
    // The comment on the result page can only be displayed, not edited.
    comment->setReadOnly(true);
    for (const char* picture : {"pic1S", "pic2S", "pic3S", "pic4S", "pic5S", "pic7S"})
        PrepareContainer(MainControl(picture));
    ModelState& m = Model();
    // Each list's unit choice in the model is set to a start value just before the list is filled.
    // ConnectResultPageControls comes last, once all four lists are filled.
    m.AmountUnit = 1;
    FillList(MainControl<QComboBox>("cbo1S(0)"), Items(AreaAmountUnitName));
    m.BloodConcUnit = 1;
    FillList(MainControl<QComboBox>("cbo1S(1)"), Items(BloodConcUnitName));
    m.DepthUnit = 0;
    FillList(MainControl<QComboBox>("cbo4S(1)"), Items(LengthUnitName));
    m.SkinConcUnit = 2;
    FillList(MainControl<QComboBox>("cbo4S(2)"), Items(ConcUnitNameCm3));
    ConnectResultPageControls();
}

void InitAnalysisPanes()
{
    for (const char* picture : {"pic0E", "pic1E", "pic2E", "pic3E"})
        PrepareContainer(MainControl(picture));
    MoveAll("fra1E", 6120, 720);
    MoveAll("fra4E", 0, 0);
}

void InitRegressionControls()
{
    for (const char* set : {"1E0", "3E"}) {
        ResetLabel(MainControl<QLabel>(QString("lbl") + set), Qt::AlignRight);
        // The counters of both regression sets can't go below 2.
        MainControl<UpDown>(QString("upd") + set)->setMinimum(2);
        MainControl<QListWidget>(QString("lst") + set)->clear();
    }
    ResetBoxes("txt4E0");
    ResetLabels("lbl4E0");
    ResetBoxes("txt4E1");
    ResetLabels("lbl4E1");
}

void InitMatrixReleaseFitControls()
{
    ResetBoxes("txt1E1");
    ResetLabel(MainControl<QLabel>("lbl1E1"), Qt::AlignRight);
}

void InitPkAnalysisControls()
{
    ResetLabel(MainControl<QLabel>("lbl1E2"), Qt::AlignRight);
    ResetBoxes("txt4E2");
    FillList(MainControl<QComboBox>("cbo1E3(0)"), Items(AmountUnitName, 2));
    FillList(MainControl<QComboBox>("cbo1E3(1)"), TimeList());
    ResetBoxes("txt1E3");
    ResetLabel(MainControl<QLabel>("lbl1E3"), Qt::AlignRight);
    auto report = MainControl<QPlainTextEdit>("txt1E32");
    QPalette palette = report->palette();
    // The report takes the button colour of the application palette as its background and is
    // read-only, so it shows as output rather than input.
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    report->setPalette(palette);
    report->setReadOnly(true);
    report->clear();
}

void InitFickFitControls()
{
    ResetBoxes("txt1E4");
    ResetLabels("lbl1E4");
}

namespace {

// Inner size of a picture box in twips (its client area).
int IW(const QWidget* w) { return InnerWidthTwips(w); }
// Both helpers give the inner size in twips, the room a child may use.
int IH(const QWidget* w) { return InnerHeightTwips(w); }

// Tool picture on the right, preview graph filling the rest (result pages 2, 3, 5 and 7).
void LayoutPreviewPage(QWidget* page, QWidget* tools, QWidget* graph)
{
    // Example: on a page 9000 twips wide inside with tools 2000 wide, the tools go to 7000 and the
    // graph spans 0 to 6940, leaving a 60-twip gap, at full height.
    MoveTwips(tools, IW(page) - WidthTwips(tools), 120);
    PlaceTwips(graph, 0, 0, IW(page) - WidthTwips(tools) - 60, IH(page));
}

// Tool picture on the right, data grid below the title, mean grid in the tool picture.
void LayoutDataSheet(QWidget* page, QWidget* tools, QWidget* grid, QWidget* meanGrid)
{
    // The tools span the full height at the right, and the data grid fills the rest below a
    // 600-twip title band.
    PlaceTwips(tools, IW(page) - WidthTwips(tools), 0, WidthTwips(tools), IH(page) - 0);
    PlaceTwips(grid, 0, 600, IW(page) - WidthTwips(tools), IH(page) - 600);
    // This must come after the tools are resized, because the mean grid runs to the bottom of the
    // tools' new inner height and keeps its own left, top and width.
    PlaceTwips(meanGrid, LeftTwips(meanGrid), TopTwips(meanGrid), WidthTwips(meanGrid), IH(tools) - TopTwips(meanGrid));
}

// Tool picture at the right, analysis frames below it, preview graph on the left.
void LayoutGraphPage(QWidget* page, QWidget* tools, const QList<QWidget*>& frames, QWidget* list, QWidget* graph)
{
    // The tools keep their top. Each frame starts 60 twips under the tools and 60 in from their
    // left, and runs to 120 above the page bottom.
    MoveTwips(tools, IW(page) - WidthTwips(tools), TopTwips(tools));
    for (QWidget* frame : frames) {
        const int top = TopTwips(tools) + HeightTwips(tools) + 60;
        PlaceTwips(frame, LeftTwips(tools) + 60, top, WidthTwips(frame), IH(page) - top - 120);
    }
    // The list's height is read from the first frame after the frames are placed, so `frames` must
    // hold at least one frame.
    const QWidget* listFrame = frames.first();
    PlaceTwips(list, LeftTwips(list), TopTwips(list), WidthTwips(list), HeightTwips(listFrame) - TopTwips(list) - 120);
    PlaceTwips(graph, 0, 0, IW(page) - WidthTwips(tools) - 60, IH(page));
}

}  // namespace

void LayoutMainWindow()
{
    MainForm& form = Form();
    const QWidget* client = form.centralWidget();
    // The client size in twips; SL and ST are the origin the button positions are measured from.
    const int SW = WidthTwips(client);
    const int SH = HeightTwips(client);
    const int SL = 0;
    const int ST = 0;

    // The toolbar runs along the top of the client area, above the case tabs.
    PlaceTwips(form.tlbMenu(), 0, 0, SW, 480);
    // The case tabs fill the band above the panes and no more: a taller bar would stretch its
    // scroll buttons down behind the panes.
    QWidget* tbsD = MainControl("tbsD");
    PlaceTwips(tbsD, 0, 480, SW, 480);
    for (QWidget* pane : Array<QWidget>("picM"))
        PlaceTwips(pane, 0, 960, SW, SH - 1335 - 600);
    // The values the parameter pages still want, in the band between the panes and the buttons.
    PlaceTwips(MainControl("lblWanted"), 120, SH - 1335 - 600 + 960 + 45, SW - 240, kRowHeight);

    QWidget* next = MainControl("cmdNext");
    // Next sits 120 in from the right and bottom edges. Add shares its spot, Back sits one Next
    // width plus 240 further left, and Reset and Exit keep their left on the same row. With SW
    // 12000 and a Next 1200 wide: Next at 10680, Back at 9240.
    const int nextLeft = SL + SW - WidthTwips(next) - 120;
    const int nextTop = ST + SH - HeightTwips(next) - 120;
    MoveTwips(next, nextLeft, nextTop);
    MoveTwips(MainControl("cmdReset"), LeftTwips(MainControl("cmdReset")), nextTop);
    MoveTwips(MainControl("cmdAdd"), nextLeft, nextTop);
    MoveTwips(MainControl("cmdBack"), nextLeft - WidthTwips(next) - 240, nextTop);
    MoveTwips(MainControl("cmdExit"), LeftTwips(MainControl("cmdExit")), nextTop);

    const QWidget* pane = MainControl("picM(0)");
    QWidget* sstP = MainControl("sstP");
    // The parameter tabs and both data tab sets fill the pane, 120 in from the left and top, with
    // 360 taken off the width and 240 off the height.
    PlaceTwips(sstP, 120, 120, IW(pane) - 360, IH(pane) - 240);
    for (QWidget* tabs : Array<QWidget>("sstD"))
        PlaceTwips(tabs, 120, 120, IW(pane) - 360, IH(pane) - 240);

    // The first page's top sets the height of every parameter page.
    const int pageTop = TopTwips(MainControl("picP1(0)"));
    for (QWidget* page : Array<QWidget>("picP1"))
        PlaceTwips(page, 120, 720, WidthTwips(sstP) - 360, HeightTwips(sstP) - pageTop - 120);
    QWidget* page0 = MainControl("picP1(0)");
    QWidget* fra0P = MainControl("fra0P");
    // The frame is placed before the schedule grid, because the grid's height is taken from the
    // frame's new height.
    PlaceTwips(fra0P, 120, 600, WidthTwips(fra0P), IH(page0) - 600 - 120);
    PlaceTwips(MainControl("msg0P"), 240, 960, WidthTwips(MainControl("msg0P")), HeightTwips(fra0P) - 960 - 240);

    QWidget* sstD0 = MainControl("sstD(0)");
    for (QWidget* page : Array<QWidget>("picD0"))
        PlaceTwips(page, 120, 720, WidthTwips(sstD0) - 360, HeightTwips(sstD0) - TopTwips(page) - 120);

    QWidget* d0 = MainControl("picD0(0)");
    QWidget* msg0S = MainControl("msg0S");
    // The results grid runs from 1080 down to 600 above the page bottom, pic0S goes 120 below it,
    // and the comment box then stretches across pic0S's inner width, so these three lines must
    // stay in this order.
    PlaceTwips(msg0S, 0, 1080, IW(d0) - 120, IH(d0) - 1080 - 600);
    QWidget* pic0S = MainControl("pic0S");
    PlaceTwips(pic0S, 0, TopTwips(msg0S) + HeightTwips(msg0S) + 120, IW(d0) - 120, HeightTwips(pic0S));
    QWidget* txt0S = MainControl("txt0S");
    PlaceTwips(txt0S, LeftTwips(txt0S), TopTwips(txt0S), IW(pic0S) - LeftTwips(txt0S) - 120, HeightTwips(txt0S));

    QWidget* d1 = MainControl("picD0(1)");
    QWidget* pic1S = MainControl("pic1S");
    MoveTwips(pic1S, IW(d1) - WidthTwips(pic1S), 120);
    PlaceTwips(MainControl("msg1S"), 0, 0, LeftTwips(pic1S) - 120, IH(d1) - 120);

    LayoutPreviewPage(MainControl("picD0(2)"), MainControl("pic2S"), MainControl("picG(0)"));
    // Each preview is drawn right after its graph has its final size.
    DrawAmountPreview();
    LayoutPreviewPage(MainControl("picD0(3)"), MainControl("pic3S"), MainControl("picG(1)"));
    DrawBloodConcPreview();

    QWidget* d4 = MainControl("picD0(4)");
    QWidget* pic4S = MainControl("pic4S");
    // The tools sit in the bottom-right corner, the grid fills the page above them less 240, and
    // cmd4S goes 120 under the grid.
    MoveTwips(pic4S, IW(d4) - WidthTwips(pic4S), IH(d4) - HeightTwips(pic4S) - 120);
    QWidget* msg4S = MainControl("msg4S");
    PlaceTwips(msg4S, 0, 0, IW(d4) - 120, IH(d4) - HeightTwips(pic4S) - 240);
    MoveTwips(MainControl("cmd4S"), 0, TopTwips(msg4S) + HeightTwips(msg4S) + 120);

    LayoutPreviewPage(MainControl("picD0(5)"), MainControl("pic5S"), MainControl("picG(2)"));
    DrawSkinProfilePreview(MainControl("picG(2)"));

    QWidget* d6 = MainControl("picD0(6)");
    PlaceTwips(MainControl("msg6S"), 0, 0, IW(d6) - 60, IH(d6) - 60);

    LayoutPreviewPage(MainControl("picD0(7)"), MainControl("pic7S"), MainControl("picG(3)"));
    DrawEffectPreview();

    QWidget* sstD1 = MainControl("sstD(1)");
    for (QWidget* page : Array<QWidget>("picD1"))
        PlaceTwips(page, 120, 720, WidthTwips(sstD1) - 360, HeightTwips(sstD1) - TopTwips(page) - 120);

    LayoutDataSheet(MainControl("picD1(0)"), MainControl("pic0E"), MainControl("msgE(0)"), MainControl("msgE2(0)"));
    LayoutGraphPage(MainControl("picD1(1)"), MainControl("pic1E"), Array<QWidget>("fra1E"), MainControl("lst1E0"),
                    MainControl("picG(4)"));
    // The compartment-fit report, up to 22 lines, fills its frame as the regression list does.
    QWidget* report = MainControl("txt1E32");
    PlaceTwips(report, LeftTwips(report), TopTwips(report), WidthTwips(report),
               std::max(HeightTwips(MainControl("fra1E(3)")) - TopTwips(report) - 120, 600));
    LayoutDataSheet(MainControl("picD1(2)"), MainControl("pic2E"), MainControl("msgE(1)"), MainControl("msgE2(1)"));
    LayoutGraphPage(MainControl("picD1(3)"), MainControl("pic3E"), {MainControl("fra3E")}, MainControl("lst3E"),
                    MainControl("picG(5)"));

    QWidget* e4 = MainControl("picD1(4)");
    QWidget* decon = MainControl("fra4E(2)");
    // The deconvolution frame fills its page, and picG(6) then fills that frame, keeping its left
    // and top with a 120 margin.
    PlaceTwips(decon, 0, 0, IW(e4), IH(e4));
    QWidget* picG6 = MainControl("picG(6)");
    PlaceTwips(picG6, LeftTwips(picG6), TopTwips(picG6), WidthTwips(decon) - LeftTwips(picG6) - 120,
               HeightTwips(decon) - TopTwips(picG6) - 120);

    QWidget* msgE3 = MainControl("msgE3");
    // The grid keeps its left, top and width and takes the full inner height of its page.
    PlaceTwips(msgE3, LeftTwips(msgE3), TopTwips(msgE3), WidthTwips(msgE3), IH(MainControl("picD1(5)")));

    // The data previews are redrawn only after every page has its size.
    RedrawDataPreviews();
}

void InitPanesAndParameterPages()
{
    // The main panes are set up before the pages they hold; the rest follows page by page.
    InitMainPanes();
    InitModePane();
    InitModelPictures();
    InitDataTypePane();
    InitSchedulePageControls();
    InitFormulationPageControls();
    InitSkinStructurePageControls();
    InitSkinPermeationPageControls();
    InitPharmacokineticsPageControls();
    InitBindingPageControls();
    InitMetabolismPageControls();
    InitMetabolitePageControls();
    InitIontophoresisPageControls();
    InitPharmacodynamicsPageControls();
}

void InitResultAndDataPages()
{
    // The result page comes first, setting the unit choices of its lists, and InitDataPages runs
    // last.
    InitResultPageControls();
    InitAnalysisPanes();
    InitRegressionControls();
    InitMatrixReleaseFitControls();
    InitPkAnalysisControls();
    InitFickFitControls();
    InitDataPages();
}
