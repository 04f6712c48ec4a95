/*
 * Edits the case's table of skin surface concentration ratios, one row per time range, for an
 * input interval chosen from a list. Form_Load takes the longest application from the main
 * window's dose schedule and picks the stored interval, or the next one whose table fits.
 * Selecting that interval runs cboFlux_Click, which regrids the ratios from the table they came
 * from and refills the grid. The grid's focus, key and mouse events pass through eventFilter,
 * which keeps the current cell coloured and the Edit menu and toolbar in step. OK reads every
 * ratio, refuses a blank or negative one, and writes the table, its interval, its row count and
 * its varying flag to the case.
 */
#include "frmIPFLX.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameCommands.h"
#include "FrameWidgets.h"
#include "GridClipboard.h"
#include "MainForm.h"
#include "Twips.h"
#include "modCASE.h"
#include "pagecontrols.h"
#include "schedulegrid.h"
#include "surfaceprofile.h"

#include "modelstate.h"
#include "numberformat.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The designed window and its area below the menu bar, in twips.
constexpr int kWindowWidth = 6000;
constexpr int kWindowHeight = 7800;
constexpr int kClientWidth = 5895;
constexpr int kClientHeight = 7095;
// Both grid columns, the time captions and the ratios, get this width.
constexpr int kRatioColumnWidth = 1800;

// The header row of the grid: the time-range caption column, then the ratio column.
const QString kRatioHeader = QStringLiteral(">Time Range [min]|>Ratio of Cs [-]");
// One entry per interval index, in the order ProfileInterval numbers them. Form_Load steps up this
// list when an interval is too short, so later entries are the longer intervals.
const QStringList kIntervalEntries = {QStringLiteral("   1"), QStringLiteral("  10"), QStringLiteral("  30"),
                                      QStringLiteral("  60"), QStringLiteral(" 120"), QStringLiteral(" 240")};

// The toolbar by 1-based button: an empty key is a spacer.
struct ToolButtonDesign {
    const char* key;
    const char* tip;
};
// Entries 1 and 5 are spacers, so SetEditMenuState finds Cut, Copy, Paste and Help as buttons 2,
// 3, 4 and 6.
const ToolButtonDesign kToolButtons[] = {{"", ""},           {"cut", "Cut"}, {"copy", "Copy"},
                                         {"paste", "Paste"}, {"", ""},       {"help", "Help"}};

// Every ratio the grid shows is written by this, so a cell whose text already matches it is left
// alone when it is left.
QString RatioText(double ratio) { return FormatLocaleDouble(ratio, kFmtFixed5, DecimalSeparator()); }

}  // namespace

frmIPFLX::frmIPFLX(QWidget* parent) : AidWindow(QStringLiteral("frmIPFLX"), parent)
{
    DesignWindow();
    // Form_Load needs the widgets DesignWindow has made. A false result means no interval gives a
    // table that fits, and OpenSurfaceConcProfileEditor then closes the window unshown.
    m_loaded = Form_Load();
}

void frmIPFLX::DesignWindow()
{
    auto* menus = new QMenuBar(this);
    QMenu* mnuFile = menus->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    FileClose = mnuFile->addAction(QStringLiteral("&Close"));
    mnuEdit = menus->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    EditCut = mnuEdit->addAction(QStringLiteral("Cu&t"));
    EditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = mnuEdit->addAction(QStringLiteral("&Copy"));
    EditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = mnuEdit->addAction(QStringLiteral("&Paste"));
    EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    QMenu* mnuHelp = menus->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    HelpHelp = mnuHelp->addAction(QStringLiteral("Online &Help About This Feature..."));
    // Object names let the actions be found by name, as the toolbar buttons are found in
    // SetEditMenuState.
    const std::pair<QAction*, const char*> items[] = {{FileClose, "FileClose"},
                                                      {EditCut, "EditCut"},
                                                      {EditCopy, "EditCopy"},
                                                      {EditPaste, "EditPaste"},
                                                      {HelpHelp, "HelpHelp"}};
    for (const auto& [action, name] : items)
        action->setObjectName(QString::fromLatin1(name));
    connect(FileClose, &QAction::triggered, this, &frmIPFLX::cmdCancel_Click);
    connect(EditCut, &QAction::triggered, this, &frmIPFLX::EditCut_Click);
    connect(EditCopy, &QAction::triggered, this, &frmIPFLX::EditCopy_Click);
    connect(EditPaste, &QAction::triggered, this, &frmIPFLX::EditPaste_Click);
    connect(HelpHelp, &QAction::triggered, this, &frmIPFLX::HelpHelp_Click);

    // The client area has a fixed size in twips, and every control below is placed in it by
    // PlaceTwips with the same units.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("picClient"));
    client->setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(client);

    tlbMenu = new QToolBar(client);
    tlbMenu->setObjectName(QStringLiteral("tlbMenu"));
    tlbMenu->setIconSize(QSize(24, 24));
    tlbMenu->setMovable(false);
    tlbMenu->setFocusPolicy(Qt::NoFocus);
    // Each button, spacers included, is named by its 1-based place and carries its key as data.
    // The click handler dispatches on that key, so a spacer's empty key does nothing.
    for (int i = 0; i < int(std::size(kToolButtons)); ++i) {
        const QString key = QString::fromLatin1(kToolButtons[i].key);
        QAction* button = key.isEmpty() ? tlbMenu->addSeparator()
                                        : tlbMenu->addAction(ToolIcon(key), QString::fromLatin1(kToolButtons[i].tip));
        button->setObjectName(MainForm::ElementName(QStringLiteral("tlbMenu"), i + 1));
        button->setData(key);
        if (!key.isEmpty())
            button->setToolTip(QString::fromLatin1(kToolButtons[i].tip));
    }
    PlaceTwips(tlbMenu, 0, 0, kClientWidth, 420);
    connect(tlbMenu, &QToolBar::actionTriggered, this,
            [this](QAction* button) { tlbMenu_ButtonClick(button->data().toString()); });

    txtF = new QPlainTextEdit(client);
    txtF->setObjectName(QStringLiteral("txtF"));
    txtF->setReadOnly(true);
    txtF->setFrameShape(QFrame::NoFrame);
    txtF->setFocusPolicy(Qt::NoFocus);
    txtF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The explanation box takes the colour of the window's buttons and shows its text in the
    // highlight colour.
    QPalette explanation = txtF->palette();
    explanation.setColor(QPalette::Base, explanation.color(QPalette::Button));
    explanation.setColor(QPalette::Text, explanation.color(QPalette::Highlight));
    txtF->setPalette(explanation);
    PlaceTwips(txtF, 120, 600, 5655, 1215);

    lblFlux = new QLabel(QStringLiteral("Input Interval [min]:"), client);
    lblFlux->setObjectName(QStringLiteral("lblFlux"));
    // The caption ends beside the list, so a wider face grows it to the left.
    lblFlux->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(lblFlux, 120, 1920, 2940, 330);
    cboFlux = new QComboBox(client);
    cboFlux->setObjectName(QStringLiteral("cboFlux"));
    lblFlux->setBuddy(cboFlux);
    PlaceTwips(cboFlux, 3120, 1920, 1095, 330);
    connect(cboFlux, &QComboBox::currentIndexChanged, this, &frmIPFLX::cboFlux_Click);

    // Cells are never edited in place: keys reach the ratio cell through eventFilter and
    // KeyIntoCurrentCell instead.
    msgF = new FlexGrid(client);
    msgF->setObjectName(QStringLiteral("msgF"));
    msgF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgF->setTabKeyNavigation(false);
    QPalette grid = msgF->palette();
    // A selected block shows in the colour of the cell being edited.
    grid.setColor(QPalette::Highlight, kEditedCellColour);
    grid.setColor(QPalette::HighlightedText, Qt::black);
    msgF->setPalette(grid);
    PlaceTwips(msgF, 120, 2400, 4095, 4575);
    // Both filters are needed: focus and key events arrive at the grid, while mouse releases
    // arrive at its viewport.
    msgF->installEventFilter(this);
    msgF->viewport()->installEventFilter(this);
    connect(msgF, &QTableWidget::currentCellChanged, this, &frmIPFLX::msgF_CurrentCellChanged);
    // Paste follows the clipboard while the grid has the focus, so a block copied there can be
    // pasted at once.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // Outside the grid, Paste stays as msgF_LostFocus left it.
        if (msgF->hasFocus())
            SetEditMenuState(1, 1, ClipboardHasText() ? 1 : 0);
    });

    cmdOK = new QPushButton(QStringLiteral("&OK"), client);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    PlaceTwips(cmdOK, 4320, 5880, 1455, 495);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), client);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTwips(cmdCancel, 4320, 6480, 1455, 495);
    connect(cmdOK, &QPushButton::clicked, this, &frmIPFLX::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmIPFLX::cmdCancel_Click);
    // The tab order skips the explanation box and toolbar, which take no focus.
    setTabOrder(cboFlux, msgF);
    setTabOrder(msgF, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

// Returns false when no interval gives a table that fits. The grid is filled by cboFlux_Click,
// reached through the setCurrentIndex call at the end.
bool frmIPFLX::Form_Load()
{
    MainForm* form = MainWindow();
    // LongestApplication is the longest removal time minus application time over the schedule's
    // doses, in the schedule's time unit. For example, doses from 0 to 480 and from 600 to 720
    // give 480. With no main window or no doses it stays 0.
    LongestApplication = 0;
    if (form != nullptr) {
        // Schedule rows 1 up to this count hold the doses; row 0 is the header.
        const int doses = ReadLabelInteger(form->Control<QLabel>(QStringLiteral("lbl0P")));
        const auto* schedule = form->Control<FlexGrid>(QStringLiteral("msg0P"));
        const QChar separator = DecimalSeparator();
        for (int k = 1; k <= doses && schedule != nullptr; ++k) {
            // A cell that is not a number counts as 0.
            const double apply =
                ReadBoxEntry(CellEntryOf(schedule->item(k, kScheduleApplyColumn)), separator).value_or(0);
            const double remove =
                ReadBoxEntry(CellEntryOf(schedule->item(k, kScheduleRemoveColumn)), separator).value_or(0);
            LongestApplication = std::max(LongestApplication, remove - apply);
        }
        if (const auto* unit = form->Control<QComboBox>(QStringLiteral("cbo0P")))
            ScheduleTimeUnit = qint16(std::max(0, unit->currentIndex()));
    }
    setWindowTitle(QStringLiteral("Change in Skin Surface Concentration with Time"));
    PlaceBesideMainWindow(kWindowWidth, kWindowHeight);
    txtF->setPlainText(QStringLiteral("This feature can be used to manually set changing rate of skin surface "
                                      "concentration when it changes with time.\n"
                                      "Input '1' into the below table when skin surface concentration is "
                                      "constant, and input ratio for decrease/increase in concentration."));
    {
        // Blocked so that clearing and refilling the list does not call cboFlux_Click before the
        // profile is ready.
        const QSignalBlocker quiet(cboFlux);
        cboFlux->clear();
        cboFlux->addItems(kIntervalEntries);
        cboFlux->setCurrentIndex(-1);
    }
    SkinParamsRecord& skin = Model().SkinParams;
    LengthenProfile(skin, LongestApplication, ScheduleTimeUnit);
    // The stored interval, or the first longer one whose table fits a 16-bit row count.
    int index = std::clamp<int>(skin.SurfaceConcStepIndex, 0, kProfileIntervalCount - 1);
    // For example, if the stored index gives more rows than a 16-bit count holds, the next entry
    // is tried, and so on. Running off the end means even the longest interval does not fit.
    while (index < kProfileIntervalCount
           && !ProfileRowCount(LongestApplication, ScheduleTimeUnit, ProfileInterval(index)))
        ++index;
    if (index == kProfileIntervalCount)
        return false;
    // The stored table and its own interval become the source every later regrid starts from. The
    // stored ratios must hold at least SurfaceConcCount elements.
    m_source.assign(skin.SurfaceConcRatio.begin(), skin.SurfaceConcRatio.begin() + skin.SurfaceConcCount);
    m_sourceInterval = skin.SurfaceConcStep;
    // Signals are live again here, so this calls cboFlux_Click, which fills the grid for this
    // interval.
    cboFlux->setCurrentIndex(index);
    // The grid has no focus yet, so Cut, Copy and Paste start off.
    SetEditMenuState(0, 0, 0);
    return true;
}

// Each flag turns on both the menu command and its toolbar button when it is not 0. Close and Help
// are always on.
void frmIPFLX::SetEditMenuState(qint16 cut, qint16 copy, qint16 paste)
{
    const auto button = [this](int index) {
        return tlbMenu->findChild<QAction*>(MainForm::ElementName(QStringLiteral("tlbMenu"), index));
    };
    FileClose->setEnabled(true);
    EditCut->setEnabled(cut != 0);
    button(2)->setEnabled(cut != 0);
    EditCopy->setEnabled(copy != 0);
    button(3)->setEnabled(copy != 0);
    EditPaste->setEnabled(paste != 0);
    button(4)->setEnabled(paste != 0);
    HelpHelp->setEnabled(true);
    button(6)->setEnabled(true);
}

// Builds rows + 1 rows: a header, then one per time range with its caption in column 0 and its
// ratio in column 1.
void frmIPFLX::FillRatioGrid(qint16 rows, double interval, const std::vector<double>& ratios)
{
    const QChar separator = DecimalSeparator();
    // Resets the key count of the cell being typed into, since the cells are about to be rebuilt.
    StartCellAfresh(msgF, CellKeyCount);
    msgF->hide();
    {
        // Blocked so that the rebuild does not call msgF_CurrentCellChanged on half-made rows.
        const QSignalBlocker quiet(msgF);
        msgF->SetRows(rows + 1);
        msgF->SetFormatString(kRatioHeader);
        msgF->SetFixedRows(1);
        msgF->SetFixedCols(1);
        for (int c = 0; c < 2; ++c)
            msgF->setColumnWidth(c, TwipsToPixels(kRatioColumnWidth));
        for (int k = 1; k <= rows; ++k) {
            msgF->SetTextMatrix(k, 0, ProfileRowCaption(k, interval, separator));
            // Rows beyond the supplied ratios show 1, a constant concentration. For example, 3
            // ratios in 5 rows leave rows 4 and 5 at 1.
            const double ratio = std::size_t(k) <= ratios.size() ? ratios[std::size_t(k) - 1] : 1.0;
            const QString text = RatioText(ratio);
            SetCellEntry(msgF->item(k, 1), BoxEntry{text, ratio, text});
            msgF->item(k, 1)->setBackground(kLeftCellColour);
        }
    }
    // Outside the blocker, so msgF_CurrentCellChanged runs and starts the first ratio cell afresh.
    msgF->setCurrentCell(1, 1);
    msgF->show();
}

// Returns the ratios top to bottom. It stops at the first blank, unreadable or negative cell,
// selects it, warns and returns nothing, so the caller keeps what it had.
std::optional<std::vector<double>> frmIPFLX::ReadRatios()
{
    const QChar separator = DecimalSeparator();
    std::vector<double> ratios;
    for (int k = 1; k < msgF->rowCount(); ++k) {
        const BoxEntry cell = CellEntryOf(msgF->item(k, 1));
        // A blank cell counts as unreadable, not as 0.
        const std::optional<double> ratio = cell.Text.trimmed().isEmpty() ? std::nullopt
                                                                          : ReadBoxEntry(cell, separator);
        if (!ratio || *ratio < 0) {
            msgF->setCurrentCell(k, 1);
            WarnInvalidValue(this,
                             QStringLiteral("Time range %1 min: \"%2\" is not a ratio of 0 or more.")
                                 .arg(msgF->TextMatrix(k, 0), cell.Text),
                             msgF);
            return std::nullopt;
        }
        ratios.push_back(*ratio);
    }
    return ratios;
}

// Runs whenever the list's selection changes with signals on, including the selection Form_Load
// makes.
void frmIPFLX::cboFlux_Click(int index)
{
    // -1 comes from a list with nothing selected.
    if (index < 0)
        return;
    const double interval = ProfileInterval(index);
    const std::optional<qint16> rows = ProfileRowCount(LongestApplication, ScheduleTimeUnit, interval);
    // Puts the list back on the interval the grid still shows, without calling this handler again.
    const auto refuse = [this] {
        const QSignalBlocker quiet(cboFlux);
        cboFlux->setCurrentIndex(m_shownIndex);
    };
    if (!rows) {
        refuse();
        ShowAidMessage(this, QStringLiteral("The application is too long for a table of %1-minute intervals. "
                                            "Choose a longer interval.")
                                 .arg(interval));
        return;
    }
    // A negative m_shownIndex means no grid has been filled yet, and the source stays the stored
    // table.
    if (m_shownIndex >= 0) {
        // Ratios typed into the grid carry over to the new interval; an untouched grid is
        // regridded from the table it was filled from, so nothing is lost on the way.
        const std::optional<std::vector<double>> shown = ReadRatios();
        if (!shown) {
            refuse();
            return;
        }
        // Comparing with the ratios last filled in tells whether the user changed anything.
        // Regridding an untouched grid again would lose detail at every change of interval, so
        // only edited ratios replace the source.
        if (*shown != m_filled) {
            m_source = *shown;
            m_sourceInterval = ProfileInterval(m_shownIndex);
        }
    }
    // The chosen interval index is written to the case at once, before OK.
    Model().SkinParams.SurfaceConcStepIndex = qint16(index);
    m_filled = RegridProfile(m_source, m_sourceInterval, interval, *rows);
    FillRatioGrid(*rows, interval, m_filled);
    m_shownIndex = index;
}

void frmIPFLX::cmdOK_Click()
{
    const std::optional<std::vector<double>> ratios = ReadRatios();
    if (!ratios)
        return;
    {
        const HourglassPointer busy;
        SkinParamsRecord& skin = Model().SkinParams;
        // The step stored is the interval of the index cboFlux_Click wrote, which is the one the
        // grid was filled for.
        skin.SurfaceConcStep = ProfileInterval(skin.SurfaceConcStepIndex);
        skin.SurfaceConcCount = qint16(ratios->size());
        skin.SurfaceConcRatio = *ratios;
        // The element past the last row belongs to no row.
        skin.SurfaceConcRatio.push_back(0.0);
        skin.SurfaceConcVaries = ProfileVaries(*ratios);
        if (MainForm* form = MainWindow())
            MarkSurfaceConcBox(*form, skin.SurfaceConcVaries == 1);
    }
    // Only reached when every ratio reads as 0 or more; otherwise ReadRatios has already warned
    // and the window stays open.
    close();
}

void frmIPFLX::cmdCancel_Click() { close(); }

void frmIPFLX::EditCut_Click() { CutGridSelection(msgF); }

void frmIPFLX::EditCopy_Click() { CopySelection(0, msgF, nullptr); }

void frmIPFLX::EditPaste_Click() { PasteIntoGrid(msgF); }

void frmIPFLX::HelpHelp_Click() { ShowHelpPage(this, QStringLiteral("index2.html")); }

// Keys come from the toolbar button data set in DesignWindow. A spacer's empty key matches
// nothing.
void frmIPFLX::tlbMenu_ButtonClick(const QString& key)
{
    if (key == QLatin1String("cut"))
        EditCut_Click();
    else if (key == QLatin1String("copy"))
        EditCopy_Click();
    else if (key == QLatin1String("paste"))
        EditPaste_Click();
    else if (key == QLatin1String("help"))
        HelpHelp_Click();
}

// Returning false lets the grid handle every event except a key that KeyIntoCurrentCell took.
bool frmIPFLX::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on a cell arrives at the viewport, not at the grid itself.
    if (watched == msgF->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease)
            msgF_MouseUp(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (watched != msgF)
        return AidWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        msgF_GotFocus();
        return false;
    case QEvent::FocusOut:
        msgF_LostFocus(static_cast<QFocusEvent*>(event)->reason());
        return false;
    case QEvent::KeyPress: {
        // Keys are typed into a cell only when the current cell is a ratio cell, below the header.
        const bool ratioCell = msgF->currentRow() >= 1 && msgF->currentColumn() == 1;
        return KeyIntoCurrentCell(msgF, static_cast<QKeyEvent*>(event), CellKeyCount, ratioCell) != GridKey::Pass;
    }
    default:
        return false;
    }
}

// Colours only the ratio cell of the current row, and nothing while the header row is current.
void frmIPFLX::PaintCurrentCell(const QColor& colour)
{
    if (QTableWidgetItem* cell = msgF->item(msgF->currentRow(), 1); cell != nullptr && msgF->currentRow() >= 1)
        cell->setBackground(colour);
}

// LeaveCell and EnterCell: a ratio left is written in the table's form, keeping the exact
// number typed; the time column never stays current.
void frmIPFLX::msgF_CurrentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    if (previousRow >= 1 && previousColumn == 1) {
        if (QTableWidgetItem* cell = msgF->item(previousRow, 1)) {
            const BoxEntry entry = CellEntryOf(cell);
            const std::optional<double> ratio = ReadBoxEntry(entry, DecimalSeparator());
            if (!entry.Text.trimmed().isEmpty() && ratio && RatioText(*ratio) != entry.Text) {
                const QString text = RatioText(*ratio);
                SetCellEntry(cell, BoxEntry{text, *ratio, text});
            }
            cell->setBackground(kLeftCellColour);
        }
    }
    // A negative row or column means no cell is current, as during a rebuild.
    if (row < 0 || column < 0)
        return;
    // A header or time-column cell hands the focus on to the ratio cell of its row, or of row 1
    // for the header. For example, a click on row 3, column 0 moves to row 3, column 1. That call
    // runs this handler again for the ratio cell.
    if (row < 1 || column < 1) {
        msgF->setCurrentCell(std::max(row, 1), 1);
        return;
    }
    // Each newly entered cell starts its own key count, so typing into it begins a fresh entry.
    StartCellAfresh(msgF, CellKeyCount);
    if (msgF->hasFocus())
        PaintCurrentCell(kEditedCellColour);
}

// Marks this grid as the active one for the copy and paste helpers. Cut and Copy come on, and
// Paste only while the clipboard holds text.
void frmIPFLX::msgF_GotFocus()
{
    Windows().ActiveGrid = msgF;
    PaintCurrentCell(kEditedCellColour);
    SetEditMenuState(1, 1, ClipboardHasText() ? 1 : 0);
}

// Any other focus loss repaints the cell as left, drops the selection and turns Cut, Copy and
// Paste off.
void frmIPFLX::msgF_LostFocus(Qt::FocusReason reason)
{
    // Opening a menu leaves the Edit commands on the grid.
    if (IsMenuFocusReason(reason))
        return;
    PaintCurrentCell(kLeftCellColour);
    msgF->clearSelection();
    SetEditMenuState(0, 0, 0);
}

void frmIPFLX::msgF_MouseUp(const QMouseEvent* event)
{
    // A click in this grid resets the copy source to 0 and makes this grid the active one.
    Model().CopySource = 0;
    Windows().ActiveGrid = msgF;
    // The right button opens the same Edit menu as the menu bar, at the pointer.
    if (event->button() == Qt::RightButton)
        mnuEdit->popup(event->globalPosition().toPoint());
}

// Shows the open editor if there is one, so there is only one at a time. Otherwise it builds a new
// editor and shows it only if Form_Load found an interval that fits.
void OpenSurfaceConcProfileEditor()
{
    MainForm* form = MainWindow();
    if (frmIPFLX* open = OpenAid<frmIPFLX>()) {
        ShowForm(form, open);
        return;
    }
    auto* editor = new frmIPFLX(AidParent());
    if (!editor->Loaded()) {
        editor->close();
        ShowAidMessage(form, QStringLiteral("The longest application is too long for a table of ratios."));
        return;
    }
    ShowForm(form, editor);
}
