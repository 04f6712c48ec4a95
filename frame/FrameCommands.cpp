/*
 * Carries out the main window's shared commands: it draws the toolbar pictures, switches menu
 * items and their toolbar buttons by looking both up by name on the main form, and opens help
 * pages. A help page path is built from the program folder and the country, checked to exist, then
 * handed to the replaceable opener kept in a function-local static or, while that opener is empty,
 * to xdg-open or Qt's desktop services. Failure to show a page comes back through a callback that
 * may run after the call returns, so it reports only while the parent window still exists.
 */
#include "FrameCommands.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "modCASE.h"
#include "modelstate.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>

namespace {

// The three colours every toolbar picture is drawn with, so all pictures share one style.
const QColor kIconInk(45, 55, 72);
const QColor kIconPaper(250, 250, 252);
const QColor kIconAccent(33, 97, 160);

void Page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kIconInk, 1.2));
    p.setBrush(kIconPaper);
    p.drawRect(r);
    p.setPen(QPen(kIconAccent.lighter(140), 1));
    for (double y = r.top() + 4; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

HelpPageOpener& HelpOpener()
{
    // Starts empty; ShowHelpPage takes an empty opener to mean the desktop's, so SetHelpPageOpener
    // with an empty function restores it.
    static HelpPageOpener opener;
    return opener;
}

// Shows `page` with the desktop's opener. The opener ends with an error when no program can
// show the page (no web browser installed), which only its exit code tells.
void OpenWithDesktop(const QString& page, const std::function<void()>& failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Without xdg-open, Qt's desktop services open the file, and their false result is the
        // only failure seen on this road.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
            failed();
        return;
    }
    // Without a parent: a browser that the opener keeps running must outlive the program,
    // and a QProcess destroyed while running would end it.
    auto* process = new QProcess;
    // The opener's output and errors go to the null device, not to the program's console.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            failed();
        process->deleteLater();
    });
    // A process that fails to start emits no finished signal, so only this handler calls `failed`
    // and frees the process in that case; other errors end in finished and are handled there.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed();
        process->deleteLater();
    });
    process->start(opener, {page});
}

}  // namespace

QIcon ToolIcon(const QString& key)
{
    // Every picture is drawn antialiased on a transparent 24 by 24 pixmap; a key matching no
    // branch returns that pixmap empty.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == "save") {
        p.setPen(QPen(kIconInk, 1.2));
        p.setBrush(kIconAccent);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.setBrush(kIconPaper);
        p.drawRect(QRectF(7, 3.5, 10, 6.5));
        p.setBrush(kIconPaper);
        p.drawRect(QRectF(6.5, 13, 11, 7.5));
        p.setBrush(kIconInk);
        p.drawRect(QRectF(13.5, 4.8, 2, 4));
    } else if (key == "print") {
        Page(p, QRectF(7, 3, 10, 7));
        p.setPen(QPen(kIconInk, 1.2));
        p.setBrush(QColor(190, 198, 210));
        p.drawRoundedRect(QRectF(3, 9.5, 18, 8), 2, 2);
        Page(p, QRectF(7, 14, 10, 7));
        p.setBrush(QColor(60, 170, 90));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(18, 12), 1.2, 1.2);
    } else if (key == "cut") {
        p.setPen(QPen(kIconInk, 1.6));
        p.drawLine(QPointF(8, 3), QPointF(15.5, 15));
        p.drawLine(QPointF(16, 3), QPointF(8.5, 15));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kIconAccent, 1.8));
        p.drawEllipse(QPointF(7.5, 18), 3, 3);
        p.drawEllipse(QPointF(16.5, 18), 3, 3);
    } else if (key == "copy") {
        Page(p, QRectF(3.5, 3.5, 11, 13));
        Page(p, QRectF(9.5, 7.5, 11, 13));
    } else if (key == "paste") {
        p.setPen(QPen(kIconInk, 1.2));
        p.setBrush(QColor(196, 150, 90));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 2, 2);
        p.setBrush(QColor(200, 205, 215));
        p.drawRoundedRect(QRectF(7, 2.5, 7, 4), 1, 1);
        Page(p, QRectF(10.5, 9.5, 10, 12));
    } else if (key == "help") {
        p.setPen(QPen(kIconInk, 1.2));
        p.setBrush(kIconAccent);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, "?");
    }
    return QIcon(pixmap);
}

QAction* ToolbarButton(int index)
{
    MainForm* form = MainWindow();
    if (form == nullptr || form->tlbMenu() == nullptr)
        return nullptr;
    // The button is found by the object name MainForm::ElementName gives for the toolbar and the
    // index.
    return form->tlbMenu()->findChild<QAction*>(MainForm::ElementName("tlbMenu", index));
}

void SetMenuState(qint16 save, qint16 print, qint16 cut, qint16 copy, qint16 paste, qint16 clearAll, qint16 del)
{
    MainForm* form = MainWindow();
    if (form == nullptr)
        return;
    // Items and buttons not found are skipped, so a missing one leaves the rest switched.
    const auto enable = [form](const char* item, bool on) {
        if (QAction* action = form->MenuItem(item))
            action->setEnabled(on);
    };
    const auto enableButton = [](int index, bool on) {
        if (QAction* action = ToolbarButton(index))
            action->setEnabled(on);
    };
    enable("FileSave", save != 0);
    // Each flag switches its menu item and the toolbar button at the index given beside it; Clear
    // and Delete have items only.
    enableButton(2, save != 0);
    enable("FilePrint", print != 0);
    enableButton(4, print != 0);
    enable("EditCut", cut != 0);
    enableButton(6, cut != 0);
    enable("EditCopy", copy != 0);
    enableButton(7, copy != 0);
    enable("EditPaste", paste != 0);
    enableButton(8, paste != 0);
    enable("EditClear", clearAll != 0);
    enable("ToolsDelete", del != 0);
    for (const char* always : {"FileInit", "FileExit", "ToolsOptions", "HelpHelp", "HelpVer"})
        enable(always, true);
    enableButton(10, true);
}

QString HelpPagePath(const QString& appFolder, const QString& uiCountry, const QString& page)
{
    // Any country but JAPAN gets the English folder: folder "app", country "JAPAN" and page
    // "index.html" give "app/Help_j/index.html".
    const QString folder = uiCountry == "JAPAN" ? "Help_j" : "Help_e";
    return QDir(appFolder).filePath(folder + "/" + page);
}

void SetHelpPageOpener(HelpPageOpener opener) { HelpOpener() = std::move(opener); }

void ShowHelpPage(QWidget* parent, const QString& pageName)
{
    // The folder of the running program when the start-up has not noted one.
    const QString folder = Model().AppFolder.isEmpty() ? QCoreApplication::applicationDirPath() : Model().AppFolder;
    const QString page = HelpPagePath(folder, Model().UiCountry, pageName);
    // A missing file is told here, before any opener runs, with its path in native separators.
    if (!QFileInfo(page).isFile()) {
        ShowCaseMessage(parent,
                        QStringLiteral("The help page cannot be found:\n%1").arg(QDir::toNativeSeparators(page)));
        return;
    }
    // `failed` may run after this returns, when the opener process ends, so it holds a guarded
    // pointer and shows nothing once the window is gone.
    const QPointer<QWidget> window(parent);
    const auto failed = [window, page] {
        if (window)
            ShowCaseMessage(window, QStringLiteral("No web browser is installed to show the help page:\n%1\n\n"
                                                   "Install a web browser, or open the page in a program of your "
                                                   "choice.")
                                        .arg(QDir::toNativeSeparators(page)));
    };
    if (HelpOpener())
        HelpOpener()(page, failed);
    else
        OpenWithDesktop(page, failed);
}

void EnableMainButtons(bool enabled)
{
    // Controls are looked up by name; one not found is skipped.
    for (const char* button : {"cmdExit", "cmdReset", "cmdBack", "cmdNext", "cmdAdd"})
        if (QWidget* control = MainControl(button))
            control->setEnabled(enabled);
}
