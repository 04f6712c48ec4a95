#include "SaveFileForm.h"

#include "ControlUtils.h"
#include "FileLists.h"
#include "FocusRules.h"
#include "Twips.h"
#include "modCASE.h"

#include "modelstate.h"
#include "paths.h"
#include "settingsfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// QLineEdit's own bound, many times the longest path the system takes (PATH_MAX).
constexpr int kLongestLineBoxText = 32767;

}  // namespace

QString StripFileNameCharacters(const QString& typed)
{
    static const QString forbidden = QStringLiteral("\\:*?<>|\"");
    QString kept;
    for (QChar c : typed) {
        if (!forbidden.contains(c))
            kept.append(c);
    }
    return kept;
}

QString WorkingFolderRefusal(const QString& refusedIn, const QString& folder)
{
    return QStringLiteral("%1 the folder\n%2\n\n"
                          "It is the working folder of PERM-SIM, which holds only the files PERM-SIM makes while it "
                          "runs: a file left there keeps PERM-SIM from starting again until it is moved. Choose "
                          "another folder.")
        .arg(refusedIn, QDir::toNativeSeparators(folder));
}

SaveFileForm::SaveFileForm(const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    Drive1 = new DriveList(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    PlaceTwips(Drive1, 240, 120, 3495, 330);
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    PlaceTwips(Dir1, 240, 600, 3495, 2730);
    File1 = new FileList(this);
    File1->setObjectName(QStringLiteral("File1"));
    // Passing through the list on the way back to the name box keeps the name typed.
    File1->SetFocusChoosesEntry(false);
    PlaceTwips(File1, 3840, 120, 3615, 3240);
    // Its access key gives the name box the keyboard, its text selected.
    fraFile = new QGroupBox(QStringLiteral("File &Name"), this);
    fraFile->setObjectName(QStringLiteral("fraFile"));
    fraFile->installEventFilter(this);
    PlaceTwips(fraFile, 240, 4200, 7215, 855);
    txtFile = new QLineEdit(fraFile);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    PlaceTwips(txtFile, 240, 360, 6135, 285);
    lblFile = new QLabel(fraFile);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    QFont bold = lblFile->font();
    bold.setBold(true);
    lblFile->setFont(bold);
    PlaceTwips(lblFile, 6480, 360, 600, 285);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    PlaceTwips(cmdSave, 7680, 4320, 1575, 495);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTwips(cmdCancel, 7680, 4920, 1575, 495);

    connect(Drive1, &DriveList::driveChanged, this, [this] { RunStep([this] { Drive1_Change(); }); });
    connect(Dir1, &FolderList::pathChanged, this, [this] { RunStep([this] { Dir1_Change(); }); });
    connect(File1, &FileList::fileClicked, this,
            [this](const QString& fileName) { RunStep([this, fileName] { File1_Click(fileName); }); });
    connect(txtFile, &QLineEdit::textChanged, this, [this] { txtFile_Change(); });
    // Typed and pasted text alike loses the characters a file name may not hold; "/" stays,
    // as the separator of a typed path.
    connect(txtFile, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = StripFileNameCharacters(text);
        if (kept != text) {
            const int cursor = txtFile->cursorPosition() - int(text.size() - kept.size());
            txtFile->setText(kept);
            txtFile->setCursorPosition(qMax(0, cursor));
        }
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

SaveFileForm::~SaveFileForm() = default;

void SaveFileForm::RunStep(const std::function<void()>& step) { step(); }

void SaveFileForm::LoadLists(const QString& title, const QString& extension, const QString& fileName,
                             const QString& refusedAs, const QString& refusedIn)
{
    m_refusedAs = refusedAs;
    m_refusedIn = refusedIn;
    setWindowTitle(title);
    move(0, 0);
    setFixedSize(TwipsToPixels(9600), TwipsToPixels(6000));

    const QFont font = Model().UiCountry == QLatin1String("JAPAN") ? QFont(QStringLiteral("MS UI Gothic"), 10)
                                                                   : QFont(QStringLiteral("Tahoma"), 9);
    const QList<QWidget*> lists{Drive1, Dir1, File1};
    for (QWidget* list : lists)
        list->setFont(font);

    // Files start where the user's files were last put, never in the program's samples.
    if (Dir1->SetPath(UserFileStartFolder(Model())) || Dir1->SetPath(Model().AppFolder))
        Drive1->SetDriveOf(Dir1->Path());

    File1->SetPattern(QLatin1Char('*') + extension);
    File1->SetPath(Dir1->Path());
    lblFile->setText(extension);

    ResetTextBox(txtFile, Qt::AlignRight | Qt::AlignVCenter);
    ApplyTextBoxFont(txtFile);
    // A path as long as the system takes fits, and a longer one is refused as such (WriteRefusal)
    // rather than cut without a word: the longest text a line box holds.
    txtFile->setMaxLength(kLongestLineBoxText);
    InstallSelectAllOnFocus(txtFile);
    txtFile->setText(fileName);
    txtFile_Change();
    // A name typed at once replaces the one offered; the lists are a Tab away.
    txtFile->selectAll();
    txtFile->setFocus();
}

void SaveFileForm::Drive1_Change()
{
    if (!Dir1->SetPath(Drive1->Drive())) {
        DriveList programDrive;
        programDrive.SetDriveOf(Model().AppFolder);
        if (programDrive.Drive() != Drive1->Drive())
            Drive1->SetDrive(programDrive.Drive());
    }
}

void SaveFileForm::Dir1_Change() { File1->SetPath(Dir1->Path()); }

void SaveFileForm::File1_Click(const QString& fileName)
{
    // The listed names end in the extension shown beside the name box.
    txtFile->setText(fileName.chopped(qMin<qsizetype>(lblFile->text().size(), fileName.size())));
    cmdSave->setEnabled(true);
}

void SaveFileForm::txtFile_Change() { cmdSave->setEnabled(!txtFile->text().isEmpty()); }

std::optional<SaveTarget> SaveFileForm::ChosenTarget()
{
    // A name holding "/" is a path from the folder shown, as in any file dialog.
    const QString typed = txtFile->text();
    const SaveTarget target = SaveTargetOfName(Dir1->Path(), typed, lblFile->text(), m_refusedAs);
    QString refusal = target.Refusal;
    if (refusal.isEmpty() && IsInTempFolder(Model(), target.Folder))
        refusal = WorkingFolderRefusal(m_refusedIn, target.Folder);
    if (refusal.isEmpty()) {
        const QString unwritable = WriteRefusal(target);
        if (!unwritable.isEmpty())
            refusal = SaveRefusal(m_refusedAs, typed, unwritable);
    }
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        return std::nullopt;
    }
    // Letter case counts in file names here: "CASE ONE.pmsd" is another file than "case one.pmsd".
    // Asked at save time, so a file made since the dialog opened counts too.
    const QFileInfo existing(target.Path);
    const QString name = WithExtension(txtFile->text(), lblFile->text());
    if (existing.exists() && !existing.isDir()
        && !AskCaseQuestion(this, name + QStringLiteral("\n") + QStringLiteral("File already exists. Overwrite?")))
        return std::nullopt;
    return target;
}

void SaveFileForm::Refuse(const QString& refusal)
{
    ShowCaseMessage(this, refusal);
    txtFile->setFocus(Qt::OtherFocusReason);
    SelectAllText(txtFile);
}

void SaveFileForm::cmdCancel_Click() { close(); }

void SaveFileForm::reject()
{
    // QDialog's own Escape would close the dialog without its close event, so without its unload.
    cmdCancel_Click();
}

bool SaveFileForm::eventFilter(QObject* watched, QEvent* event)
{
    // The access key selects the name even when the name box has the keyboard already, which the
    // frame's own handling leaves as it is.
    if (watched == fraFile && event->type() == QEvent::Shortcut && txtFile->isEnabled()) {
        txtFile->setFocus(Qt::ShortcutFocusReason);
        SelectAllText(txtFile);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SaveFileForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}
