/*
 * Shows and edits the calculation options of a ModelState in a fixed-size dialog of three tab
 * pages. The constructor builds five lists and two pairs of radio buttons, then Form_Load copies
 * the indices of the state's CalcOptions into them. OK copies the selections back, writes them to
 * the settings file and applies them before closing. Cancel only closes. Every close ends in
 * QDialog::finished, which brings the main window to the front. Instance keeps a single dialog
 * until it is deleted on close.
 */
#include "frmOPTN.h"

#include "ControlUtils.h"
#include "StartPictures.h"
#include "defaults.h"
#include "frmSPACE.h"
#include "modelstate.h"
#include "settingsfile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The list entries; the leading blanks right-align the numbers, as the lists always showed.
const QStringList kIntervalEntries = {QStringLiteral(" 60"), QStringLiteral(" 30"), QStringLiteral(" 15"),
                                      QStringLiteral(" 10"), QStringLiteral("  5"), QStringLiteral("  1")};
const QStringList kMeshEntries = {QStringLiteral(" 10"), QStringLiteral(" 20"), QStringLiteral(" 40"),
                                  QStringLiteral(" 50")};
const QStringList kWeightEntries = {QStringLiteral("1"), QStringLiteral("1/C"), QStringLiteral("1/C^2")};

// The object name of element `index` of a control array. For example, ("cboOpt", 3) gives
// "cboOpt(3)", so each control can be found by its array name.
QString IndexedName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Clears `list`, adds `entries`, replaces an index outside them by `replacement` (in the
// state too) and selects it.
void FillList(QComboBox* list, const QStringList& entries, qint16& index, qint16 replacement)
{
    // Clearing, refilling and selecting each emit currentIndexChanged. The blocker keeps those
    // signals from reaching listeners while the list passes through empty and partial states.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
    // `index` is the state's own field, so the replacement is stored back even if the dialog is
    // later cancelled. For example, an IntervalIndex of 7 against six entries becomes 0 in the
    // state as well as in the list.
    if (index < 0 || index >= entries.size())
        index = replacement;
    list->setCurrentIndex(index);
}

// Checks the option of `index`; an index outside the group checks none.
void SelectOption(const std::array<QRadioButton*, 2>& group, qint16 index)
{
    // A stored ErrorType or FickTerms of -1 or 2 leaves both buttons unchecked. StoreOption then
    // keeps that stored value on OK.
    if (index >= 0 && index < static_cast<int>(group.size()))
        group[index]->setChecked(true);
}

// The index of the first checked option into `field`; with none checked `field` keeps its value.
void StoreOption(const std::array<QRadioButton*, 2>& group, qint16& field)
{
    // The buttons of a group share a parent layout's widget and are auto-exclusive, so at most one
    // is checked. With none checked the field is left untouched.
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i]->isChecked()) {
            field = static_cast<qint16>(i);
            return;
        }
    }
}

QLabel* Caption(const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text);
    // A null buddy gives a plain caption. A buddy lets the label's mnemonic, where its text has
    // one, move focus to that control.
    label->setBuddy(buddy);
    return label;
}

}  // namespace

frmOPTN::frmOPTN(ModelState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state)
{
    setObjectName(QStringLiteral("frmOPTN"));
    // close() deletes the dialog, which nulls the QPointer in Instance. The next call therefore
    // builds a new dialog that reads the state as it is then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PERM-SIM Calculation Options"));

    // The lists are, in order: the output interval, the mesh, and then the weights for matrix
    // release, pharmacokinetics and skin distribution.
    for (int i = 0; i < 5; ++i) {
        cboOpt[i] = new QComboBox;
        cboOpt[i]->setObjectName(IndexedName("cboOpt", i));
    }
    for (int i = 0; i < 2; ++i) {
        optOpt[i] = new QRadioButton;
        optOpt[i]->setObjectName(IndexedName("optOpt", i));
        optOpt2[i] = new QRadioButton;
        optOpt2[i]->setObjectName(IndexedName("optOpt2", i));
    }
    optOpt[0]->setText(QStringLiteral("Standard Deviation (S.D.)"));
    optOpt[1]->setText(QStringLiteral("Standard Error (S.E.)"));
    optOpt2[0]->setText(QStringLiteral("N = ∞"));
    optOpt2[1]->setText(QStringLiteral("N = 3"));

    // Page 0: simulation.
    auto* method = new QGroupBox(QStringLiteral("Numerical Method for Ordinary Differential Equations"));
    auto* methodGrid = new QGridLayout(method);
    methodGrid->addWidget(Caption(QStringLiteral("Output Interval of Simulated Results [min]:"), cboOpt[0]), 0, 0);
    methodGrid->addWidget(cboOpt[0], 0, 1);
    methodGrid->addWidget(Caption(QStringLiteral("Mesh (Division) Number of Diffusion Layer [-]:"), cboOpt[1]), 1, 0);
    methodGrid->addWidget(cboOpt[1], 1, 1);
    methodGrid->setColumnStretch(0, 1);
    methodGrid->setVerticalSpacing(10);

    // Page 1: data sheet.
    auto* errorType = new QGroupBox(QStringLiteral("Error Type of Experimental Data"));
    auto* errorBox = new QVBoxLayout(errorType);
    errorBox->addWidget(optOpt[0]);
    errorBox->addWidget(optOpt[1]);

    // Page 2: analysis.
    auto* fitting = new QGroupBox(QStringLiteral("Curve Fitting (Non-Linear Least Square Method)"));
    auto* fittingGrid = new QGridLayout(fitting);
    const QString headings[3] = {QStringLiteral("[Matrix Release]"), QStringLiteral("[Pharmacokinetics]"),
                                 QStringLiteral("[Skin Distribution]")};
    // One "Weight:" caption in column 0 serves the whole row. Its buddy is the first weight list,
    // and the headings above label the three columns.
    fittingGrid->addWidget(Caption(QStringLiteral("Weight:"), cboOpt[2]), 1, 0);
    for (int i = 0; i < 3; ++i) {
        fittingGrid->addWidget(Caption(headings[i]), 0, i + 1);
        fittingGrid->addWidget(cboOpt[2 + i], 1, i + 1);
        fittingGrid->setColumnStretch(i + 1, 1);
    }

    auto* series =
        new QGroupBox(QStringLiteral("Drug Distribution in Stratum Corneum - Dermatopharmacokinetics Guideline"));
    auto* seriesOptions = new QVBoxLayout;
    seriesOptions->addStretch();
    seriesOptions->addWidget(optOpt2[0]);
    seriesOptions->addWidget(optOpt2[1]);
    seriesOptions->addStretch();
    auto* formula = new QLabel;
    formula->setObjectName(QStringLiteral("imgFick"));
    formula->setPixmap(DrawFickSeriesPicture());
    auto* seriesRow = new QHBoxLayout(series);
    seriesRow->addLayout(seriesOptions);
    seriesRow->addSpacing(12);
    seriesRow->addWidget(formula, 1, Qt::AlignCenter);

    // Stacks the given frames in one column. The trailing stretch keeps them at the top of a
    // taller page.
    auto page = [](std::initializer_list<QWidget*> frames) {
        auto* widget = new QWidget;
        auto* column = new QVBoxLayout(widget);
        for (QWidget* frame : frames)
            column->addWidget(frame);
        column->addStretch();
        return widget;
    };
    sstO = new QTabWidget;
    sstO->setObjectName(QStringLiteral("sstO"));
    sstO->addTab(page({method}), QStringLiteral("&Simulation"));
    sstO->addTab(page({errorType}), QStringLiteral("&Data Sheet"));
    sstO->addTab(page({fitting, series}), QStringLiteral("&Analysis"));

    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* button : {cmdOK, cmdCancel})
        button->setMinimumWidth(TwipsToPixels(1215));
    connect(cmdOK, &QPushButton::clicked, this, &frmOPTN::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOPTN::cmdCancel_Click);
    // OK, Cancel and the title bar's close button all reach QDialog's reject path, so finished,
    // and with it Form_Unload, runs once for each way of closing.
    connect(this, &QDialog::finished, this, &frmOPTN::Form_Unload);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sstO);
    layout->addLayout(buttons);

    // The lists are filled before the size is fixed, so sizeHint already accounts for their
    // entries.
    Form_Load();
    // The designed size, or more when this system's font needs it to show every caption whole.
    setFixedSize(QSize(TwipsToPixels(7680), TwipsToPixels(4800)).expandedTo(sizeHint()));
}

frmOPTN* frmOPTN::Instance()
{
    // Holds no dialog before the first call and after each close has deleted it.
    static QPointer<frmOPTN> instance;
    if (!instance)
        instance = new frmOPTN(Model(), MainWindow());
    return instance;
}

void frmOPTN::Form_Load()
{
    CalcOptionsRecord& options = m_state.CalcOptions;
    FillList(cboOpt[0], kIntervalEntries, options.IntervalIndex, 0);
    FillList(cboOpt[1], kMeshEntries, options.MeshIndex, 0);
    SelectOption(optOpt, options.ErrorType);
    FillList(cboOpt[2], kWeightEntries, options.WeightRelease, kWeightReleaseReplacement);
    FillList(cboOpt[3], kWeightEntries, options.WeightPk, kWeightPkReplacement);
    FillList(cboOpt[4], kWeightEntries, options.WeightDistribution, kWeightDistributionReplacement);
    SelectOption(optOpt2, options.FickTerms);
    // The dialog always opens on the Simulation page, whatever page was shown last time.
    sstO->setCurrentIndex(0);
}

void frmOPTN::cmdOK_Click()
{
    CalcOptionsRecord& options = m_state.CalcOptions;
    // FillList always leaves a valid selection, so currentIndex is never -1 here and every stored
    // index lies within its list.
    options.MeshIndex = static_cast<qint16>(cboOpt[1]->currentIndex());
    options.IntervalIndex = static_cast<qint16>(cboOpt[0]->currentIndex());
    StoreOption(optOpt, options.ErrorType);
    options.WeightDistribution = static_cast<qint16>(cboOpt[4]->currentIndex());
    options.WeightPk = static_cast<qint16>(cboOpt[3]->currentIndex());
    options.WeightRelease = static_cast<qint16>(cboOpt[2]->currentIndex());
    StoreOption(optOpt2, options.FickTerms);

    // The options hold for this run even when they cannot be saved; the user must know that
    // the next start will not have them.
    QString message;
    // A failed save only warns, with the reason from the settings file. The options are still
    // applied below.
    if (!SaveCalcOptionsSettings(m_state, message)) {
        QMessageBox::warning(
            this, QStringLiteral("PERM-SIM"),
            QStringLiteral("The options apply until PERM-SIM ends but could not be saved.\n%1").arg(message));
    }
    // Runs after all fields are stored, so the derived settings see the whole new set.
    ApplyCalcOptions(m_state);
    close();
}

void frmOPTN::cmdCancel_Click() { close(); }

// Brings the main window to the front once the dialog is gone.
void frmOPTN::Form_Unload() { BringFormToFront(MainWindow()); }
