/*
 * Keeps a list of open aid dialogs, added when an aid is built and removed when it closes, so that
 * OpenAid and AidInstance can find an open aid and CloseParameterAids can close them all. The list
 * holds QPointers, so an aid that is deleted without closing reads as null and is skipped. Aids
 * write into the main window's pages through WriteAidValues, which changes the case records first
 * and only then the unit lists and boxes.
 */
#include "aidwindows.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "frmSPACE_pages.h"
#include "modCASE.h"
#include "modelstate.h"
#include "numberformat.h"
#include "pagecontrols.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPointer>

namespace {

// The open aids, in the order they opened.
QList<QPointer<AidWindow>>& OpenAids()
{
    // A function-local static, built on first use.
    static QList<QPointer<AidWindow>> aids;
    return aids;
}

void ForgetAid(AidWindow* aid)
{
    // Entries whose aid is already gone are dropped as well, so the list does not pile up nulls.
    OpenAids().removeIf([aid](const QPointer<AidWindow>& open) { return open.isNull() || open == aid; });
}

}  // namespace

AidWindow::AidWindow(const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    // With WA_DeleteOnClose the aid is deleted after it closes, and its QPointer in the list then
    // reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TextBoxFont());
    OpenAids().append(this);
}

void AidWindow::reject() { close(); }

void AidWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // m_unloaded makes the unload run only once, even when close events repeat.
    if (m_unloaded)
        return;
    m_unloaded = true;
    ForgetAid(this);
    Form_Unload();
}

void AidWindow::Form_Unload() { BringFormToFront(MainWindow()); }

void AidWindow::PlaceBesideMainWindow(int widthTwips, int heightTwips)
{
    const QSize designed(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    // The designed size is a floor; a larger sizeHint wins, so contents wider than a 9000-twip
    // design widen the window.
    setFixedSize(designed.expandedTo(sizeHint()));
    // Without a main window, the position is left as it is.
    if (const MainForm* main = MainWindow())
        move(main->pos() + QPoint(TwipsToPixels(500), TwipsToPixels(500)));
}

QList<AidWindow*> OpenAidWindows()
{
    QList<AidWindow*> open;
    for (const QPointer<AidWindow>& aid : OpenAids()) {
        if (aid)
            open.append(aid);
    }
    return open;
}

QWidget* AidParent() { return MainWindow(); }

void CloseParameterAids()
{
    // Closing changes the list; each aid is closed from a copy.
    const QList<QPointer<AidWindow>> open = OpenAids();
    for (const QPointer<AidWindow>& aid : open) {
        if (aid)
            aid->close();
    }
}

bool ReferenceBrowserOpen()
{
    for (const QPointer<AidWindow>& aid : OpenAids()) {
        // An aid counts as a browser when its referenceBrowser property reads true.
        if (aid && aid->property("referenceBrowser").toBool())
            return true;
    }
    return false;
}

QLineEdit* PageBox(const QString& name) { return MainControl<QLineEdit>(name); }

QComboBox* PageList(const QString& name) { return MainControl<QComboBox>(name); }

bool WriteAidValues(const AidValues& values, QString& refusal)
{
    MainForm* main = MainWindow();
    // With no main window there are no pages to write, and that counts as success.
    if (main == nullptr)
        return true;
    PageRecords records = PageRecordsOf(Model());
    // PutAidValues works on the local records, and a refusal returns before they are committed,
    // which is why a refusal leaves the case as it was.
    const UnitChange change = PutAidValues(values, ReadPageValues(*main), records);
    if (!change.Ok) {
        refusal = PageBoxCaption(*main, change.FailedBox) + QStringLiteral(": ") + change.Message;
        return false;
    }
    // The case holds every value with its unit before the boxes raise their validation.
    CommitPageRecords(records, Model());
    for (const auto& [list, index] : values.Units)
        SelectListEntry(main->Control<QComboBox>(list), index);
    for (const auto& [box, entry] : change.Boxes)
        ShowBoxEntry(main->Control<QLineEdit>(box), entry);
    return true;
}

bool HandAidValues(QWidget* aid, const AidValues& values)
{
    QString refusal;
    if (WriteAidValues(values, refusal))
        return true;
    ShowAidMessage(aid, refusal);
    return false;
}

void WritePageValue(const QString& boxName, double value)
{
    QString refusal;
    // Any refusal text is discarded here without showing a message.
    WriteAidValues(AidValues{{}, {{boxName, value}}}, refusal);
}

QString InputText(double value) { return FormatGeneralDouble(value, DecimalSeparator()); }

QString ExponentText(double value) { return FormatLocaleDouble(value, kFmtExponent, DecimalSeparator()); }

void ShowAidMessage(QWidget* parent, const QString& text) { ShowCaseMessage(parent, text); }
