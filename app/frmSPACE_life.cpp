// Load, resize and unload of the main window, and the two Exit commands.
#include "ControlUtils.h"
#include "ProgramMain.h"
#include "defaults.h"
#include "frmSPACE.h"
#include "frmSPACE_pages.h"
#include "memoryreserve.h"
#include "modSPACE.h"
#include "modSTART.h"
#include "modelstate.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTabBar>

namespace {
// The main window never gets smaller than this, in twips.
constexpr int kMinWidthTwips = 12000;
constexpr int kMinHeightTwips = 8400;
}  // namespace

bool frmSPACE::Form_Load(CaseUnsaved* unsaved)
{
    ThicknessFrameCaption[0] = QStringLiteral("Skin Thickness for 2-Layer Model - ");
    ThicknessFrameCaption[1] = QStringLiteral("Skin Thickness for 1-Layer Model - ");
    ConditionCaption[0] = QStringLiteral("In Vivo Condition");
    ConditionCaption[1] = QStringLiteral("In Vitro Condition");
    DermalDistanceCaption[0] = QStringLiteral("Distance to Dermal Microcirculation");
    DermalDistanceCaption[1] = QStringLiteral("Thickness of Whole Skin");
    CaseShown = 0;
    ResetCaseState(Model());

    const QSize minimum(TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips));
    setMinimumSize(minimum);
    resize(minimum);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());

    InitPanesAndParameterPages();
    ShowParametersOnPages();
    InitResultAndDataPages();

    if (auto* tabs = Control<QTabBar>(QStringLiteral("tbsD"))) {
        while (tabs->count() > 0)
            tabs->removeTab(0);
    }
    return StartCases(unsaved);
}

void frmSPACE::Form_Resize()
{
    // The minimum size already holds the window; a size set while it was not yet in force
    // (or by a window system that ignores it) is put back here.
    const QSize minimum(TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips));
    if (height() < minimum.height() || width() < minimum.width()) {
        resize(size().expandedTo(minimum));
        return;
    }
    LayoutMainWindow();
}

void frmSPACE::Form_Unload()
{
    m_unloaded = true;
    const QString left = CleanUpOnExit(Model());
    if (!left.isEmpty()) {
        // After a quit signal nobody may be there to answer a box.
        if (m_exitWithoutQuestion) {
            qWarning("%s", qUtf8Printable(left));
        } else {
            QMessageBox told(QMessageBox::Warning, QStringLiteral("PERM-SIM"), left, QMessageBox::Ok);
            told.setObjectName(QStringLiteral("msgTempFolderLeft"));
            told.exec();
        }
    }
    EndProgram();
}

void frmSPACE::cmdExit_Click() { close(); }

void frmSPACE::FileExit_Click() { close(); }

void frmSPACE::ExitWithoutQuestion()
{
    m_exitWithoutQuestion = true;
    // While the window is closing already, a question or warning of the close is up: it goes
    // away and the close goes on without asking.
    if (m_closing) {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
        return;
    }
    close();
}

bool frmSPACE::ConfirmLeaving()
{
    if (m_exitWithoutQuestion)
        return true;
    const ChangedCasesAnswer answer = AskAboutChangedCases(QStringLiteral("Exit PERM-SIM"));
    return m_exitWithoutQuestion || answer != ChangedCasesAnswer::Keep;
}

frmSPACE::ChangedCasesAnswer frmSPACE::AskAboutChangedCases(const QString& action)
{
    QStringList changed;
    // A value on the pages that cannot be read has been refused, naming it: the case stays.
    if (!ChangedCases(changed))
        return m_exitWithoutQuestion ? ChangedCasesAnswer::NoneChanged : ChangedCasesAnswer::Keep;
    if (changed.isEmpty() || m_exitWithoutQuestion)
        return ChangedCasesAnswer::NoneChanged;
    const QString text =
        (changed.size() == 1
             ? QStringLiteral("The case %1 has changed since it was last saved.\n\n%2 without saving it?")
             : QStringLiteral("These cases have changed since they were last saved: %1.\n\n"
                              "%2 without saving them?"))
            .arg(changed.join(QStringLiteral(", ")), action)
        + QStringLiteral("\n\nTo keep your work, choose Cancel and save with File > Save As.");
    // Memory may have run short while the cases were compared.
    const MessageRoom room;
    QMessageBox question(QMessageBox::Information, QStringLiteral("PERM-SIM"), text,
                         QMessageBox::Yes | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("msgLeaveUnsaved"));
    question.setDefaultButton(QMessageBox::Cancel);
    question.setEscapeButton(QMessageBox::Cancel);
    // The question is answered with the normal pointer even under the hourglass.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = question.exec();
    QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Yes ? ChangedCasesAnswer::GiveUp : ChangedCasesAnswer::Keep;
}
