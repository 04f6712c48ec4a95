#include "frmFOPEN.h"

#include "ControlUtils.h"
#include "FileLists.h"
#include "FrameHooks.h"
#include "MainForm.h"
#include "Twips.h"
#include "modCASE.h"
#include "modFILE.h"

#include "defaults.h"
#include "filenumber.h"
#include "modelfile.h"
#include "modelheader.h"
#include "modelstate.h"
#include "numberformat.h"
#include "observeddata.h"
#include "paths.h"
#include "pkimports.h"
#include "settingsfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

QPointer<frmFOPEN> g_form;

// Dark blue of the preview text and dark red of the check message, as 0xRRGGBB.
constexpr QRgb kPreviewTextColor = 0x000080;
constexpr QRgb kCheckMessageColor = 0xC00000;

const QString kCannotImport = QStringLiteral("Cannot import this data!");

// `value` as the shortest text that reads back to it, with `separator` as the decimal point:
// a box shows every digit the file holds.
QString ImportedValueText(double value, QChar separator)
{
    return QString::fromStdString(FormatFileDouble(value)).replace(u'.', separator).replace(u'e', u'E');
}

// The control `name` of the open window `form` (found by object names), or null.
template <class T> T* FindControl(const QString& form, const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == form)
            return top->findChild<T*>(name);
    }
    return nullptr;
}

}  // namespace

frmFOPEN* FileOpenForm()
{
    if (g_form.isNull())
        g_form = new frmFOPEN(MainWindow());
    return g_form;
}

frmFOPEN::frmFOPEN(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFOPEN"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    drvF = new DriveList(this);
    drvF->setObjectName(QStringLiteral("drvF"));
    PlaceTwips(drvF, 240, 120, 3495, 330);
    dirF = new FolderList(this);
    dirF->setObjectName(QStringLiteral("dirF"));
    PlaceTwips(dirF, 240, 600, 3495, 2730);
    filF = new FileList(this);
    filF->setObjectName(QStringLiteral("filF"));
    PlaceTwips(filF, 3840, 120, 3615, 3240);
    txtF = new QPlainTextEdit(this);
    txtF->setObjectName(QStringLiteral("txtF"));
    txtF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceTwips(txtF, 240, 3840, 7215, 1575);
    lblO = new QLabel(this);
    lblO->setObjectName(QStringLiteral("lblO"));
    lblO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setDefault(true);
    PlaceTwips(cmdOpen, 7680, 4320, 1575, 495);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTwips(cmdCancel, 7680, 4920, 1575, 495);

    QFont bold = lblO->font();
    bold.setBold(true);
    lblO->setFont(bold);
    QPalette labelPalette = lblO->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(kCheckMessageColor));
    lblO->setPalette(labelPalette);

    connect(drvF, &DriveList::driveChanged, this, [this] { drvF_Change(); });
    connect(dirF, &FolderList::pathChanged, this, [this] { dirF_Change(); });
    connect(filF, &FileList::fileClicked, this, [this](const QString& name) { filF_Click(name); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Load();
}

frmFOPEN::~frmFOPEN() = default;

void frmFOPEN::Form_Load()
{
    m_purpose = Model().OpenDialogPurpose;
    setWindowTitle(QStringLiteral("Open File"));
    move(0, 0);
    setFixedSize(TwipsToPixels(9600), TwipsToPixels(6000));

    const QFont font = Model().UiCountry == QLatin1String("JAPAN") ? QFont(QStringLiteral("MS UI Gothic"), 10)
                                                                   : QFont(QStringLiteral("Tahoma"), 9);
    const QList<QWidget*> lists{drvF, dirF, filF, txtF};
    for (QWidget* list : lists)
        list->setFont(font);

    QString message;
    ReadLastFolderSetting(Model(), message);
    if (dirF->SetPath(Model().LastFolder))
        drvF->SetDriveOf(dirF->Path());
    else if (dirF->SetPath(Model().AppFolder))
        drvF->SetDriveOf(dirF->Path());
    filF->SetPattern(OpenFilePattern(m_purpose));
    filF->SetPath(dirF->Path());

    lblO->clear();
    txtF->clear();
    txtF->setReadOnly(true);
    QPalette preview = txtF->palette();
    preview.setColor(QPalette::Base, preview.color(QPalette::Button));
    preview.setColor(QPalette::Text, QColor(kPreviewTextColor));
    txtF->setPalette(preview);
    cmdOpen->setEnabled(false);
}

void frmFOPEN::drvF_Change()
{
    if (!dirF->SetPath(drvF->Drive())) {
        DriveList programDrive;
        programDrive.SetDriveOf(Model().AppFolder);
        if (programDrive.Drive() != drvF->Drive())
            drvF->SetDrive(programDrive.Drive());
    }
    ResetPreview();
}

void frmFOPEN::dirF_Change()
{
    filF->SetPath(dirF->Path());
    ResetPreview();
}

void frmFOPEN::ResetPreview()
{
    txtF->clear();
    cmdOpen->setEnabled(false);
    filF->Refresh();
}

void frmFOPEN::filF_Click(const QString& fileName)
{
    SelectedPath = AddTrailingBackslash(dirF->Path()) + fileName;
    const QFileInfo info(SelectedPath);
    const QDateTime created = info.birthTime();
    const QDateTime modified = info.lastModified();

    // The header alone, from the head of the file, into a state of its own: previewing never
    // touches the current case, and a file of any size answers at once.
    ModelState header;
    const FileResult read = ReadModelFileHeader(header, SelectedPath, header.DataType);
    lblO->hide();
    if (!read.ok) {
        txtF->setPlainText(UnreadableFilePreviewText(fileName, created, modified, read.message));
        lblO->clear();
        cmdOpen->setEnabled(false);
    } else {
        txtF->setPlainText(FilePreviewText(fileName, created, modified, header, header.DataType));
        const bool accepted = OpenPurposeAccepts(m_purpose, header.DataType, header.FileVersionCode);
        lblO->setText(accepted ? QString() : kCannotImport);
        cmdOpen->setEnabled(accepted);
    }
    lblO->adjustSize();
    lblO->move(TwipsToPixels(6840), TwipsToPixels(3600));
    lblO->show();
}

void frmFOPEN::cmdOpen_Click()
{
    // Only a previewed file that passed the check is opened.
    if (SelectedPath.isEmpty() || !cmdOpen->isEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    SaveLastFolderSetting(Model(), dirF->Path(), message);
    bool done = false;
    switch (m_purpose) {
    case kOpenModelFile:
    case kOpenDataFile:
        done = OpenAsCase(message);
        break;
    case kImportInVitroData:
        done = ImportInVitroData(message);
        break;
    case kImportPkParameters:
        done = ImportPkParameters(message);
        break;
    case kImportDeconvolution:
        done = ImportDeconvolution(message);
        break;
    default:
        break;
    }
    QApplication::restoreOverrideCursor();
    if (!done) {
        ShowCaseMessage(this, message);
        return;
    }
    close();
}

FileResult frmFOPEN::ReadFileCase(ModelState& read, FileBytes* bytes)
{
    // The case read takes the program's settings and the case bookkeeping from the current case,
    // not its time courses: a long run's are megabytes.
    const ResultsSetAside results(Model());
    return ReadModelFile(Model(), read, SelectedPath, false, bytes);
}

bool frmFOPEN::OpenAsCase(QString& message)
{
    // Without the main window the case would be read but never shown nor given its files.
    if (!Hooks().ShowOpenedCase) {
        message = QStringLiteral("\"%1\" was not opened: there is no main window to show it in.")
                      .arg(QFileInfo(SelectedPath).fileName());
        return false;
    }
    ModelState opened;
    FileBytes bytes;
    const FileResult read = ReadFileCase(opened, &bytes);
    if (!read.ok) {
        message = read.message;
        return false;
    }
    // The data pages read their data back from the grids, so a case that does not fit them
    // would be saved without the values beyond them.
    if (const QString beyond = opened.CaseMode == 1 ? ObservedDataBeyondGrids(opened) : QString(); !beyond.isEmpty()) {
        message = QStringLiteral("\"%1\" was not opened: %2. Its values beyond the data sheet would be lost.")
                      .arg(QFileInfo(SelectedPath).fileName(), beyond);
        return false;
    }
    return Hooks().ShowOpenedCase(SelectedPath, opened, std::move(bytes), message);
}

bool frmFOPEN::ImportInVitroData(QString& message)
{
    ModelState file;
    const FileResult read = ReadFileCase(file);
    if (!read.ok) {
        message = read.message;
        return false;
    }
    const EstimationDataRecord& e = file.EstimationData;
    const double values[9] = {e.ThicknessSC, e.ThicknessWhole, e.FluxIntact, e.LagIntact, e.FluxStripped,
                              e.LagStripped, e.ThicknessSC,    e.FluxIntact, e.LagIntact};
    for (int i = 0; i < 9; ++i) {
        auto* box = FindControl<QLineEdit>(QStringLiteral("frmESPP1"), QStringLiteral("txtV(%1)").arg(i));
        if (box != nullptr)
            box->setText(ImportNumberText(values[i], DecimalSeparator()));
    }
    ClearResultArrays(Model());
    return true;
}

bool frmFOPEN::ImportPkParameters(QString& message)
{
    ModelState file;
    const FileResult read = ReadFileCase(file);
    if (!read.ok) {
        message = read.message;
        return false;
    }
    std::array<double, 8> parameters{};
    if (const FileResult fitted = CompartmentParametersOf(file, SelectedPath, parameters); !fitted.ok) {
        message = fitted.message;
        return false;
    }
    // The parameters come in mL and 1/s.
    AidValues values{{{QStringLiteral("cbo4P(0)"), 1}, {QStringLiteral("cbo4P(1)"), 2}}, {}};
    for (int i = 0; i < 8; ++i)
        values.Boxes.emplace_back(QStringLiteral("txt4P(%1)").arg(i), parameters[std::size_t(i)]);
    if (!Hooks().WriteAidValues) {
        message = QStringLiteral("\"%1\" was not imported: there are no parameter pages to take its values.")
                      .arg(QFileInfo(SelectedPath).fileName());
        return false;
    }
    if (!Hooks().WriteAidValues(values, message))
        return false;
    ClearResultArrays(Model());
    return true;
}

bool frmFOPEN::ImportDeconvolution(QString& message)
{
    ModelState file;
    const FileResult read = ReadFileCase(file);
    if (!read.ok) {
        message = read.message;
        return false;
    }
    // The boxes show A, B and C in the blood-concentration unit of the case they belong to,
    // which is the current case, not the file's; the dose in mg.
    IntravenousResponse response;
    if (const FileResult held = IntravenousResponseOf(file, SelectedPath, Model().BloodConcUnit, response); !held.ok) {
        message = held.message;
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        if (auto* box = MainControl<QLineEdit>(MainForm::ElementName(QStringLiteral("txt4E2"), i))) {
            // Written as a paste over the box's text: the page takes the values as the user's
            // edit, so a deconvolution of the values before goes. The box shows its leading
            // digits, however long the number.
            box->selectAll();
            box->insert(ImportedValueText(i < 6 ? response.Terms[std::size_t(i)] : response.Dose, DecimalSeparator()));
            box->setCursorPosition(0);
        }
    }
    return true;
}

void frmFOPEN::cmdCancel_Click() { close(); }

void frmFOPEN::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmFOPEN::Form_Unload()
{
    // The closed form is deleted later; the next opener makes a new one.
    if (g_form == this)
        g_form = nullptr;
    QWidget* opener = MainWindow();
    if (m_purpose == kImportInVitroData) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("frmESPP1"))
                opener = top;
        }
    }
    BringFormToFront(opener);
}
