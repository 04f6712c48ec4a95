#include "frmSPACE.h"

#include "GraphButtons.h"
#include "Twips.h"
#include "RunState.h"
#include "frmSPACE_pages.h"
#include "pageaids.h"
#include "frmSPACE_run.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QTimer>

namespace {
frmSPACE* g_mainWindow = nullptr;
// The smallest window: 12000 by 8400 twips.
constexpr int kMinimumWidth = 12000;
constexpr int kMinimumHeight = 8400;
}

frmSPACE* MainWindow() { return g_mainWindow; }

frmSPACE::frmSPACE(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmSPACE");
    setWindowTitle("PERM-SIM");
    g_mainWindow = this;
    // The window's captions are sized for an 8-point face, like the designed form.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);
    setMinimumSize(TwipsToPixels(kMinimumWidth), TwipsToPixels(kMinimumHeight));

    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &frmSPACE::Form_Resize);

    DesignWindow();
    ConnectParameterPages(this);
    ConnectSimulationRun(this);
    ConnectPageAidButtons(*this);
    ConnectGraphButtons(*this);
}

frmSPACE::~frmSPACE()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

QString frmSPACE::ElementName(const QString& base, int index)
{
    return base + '(' + QString::number(index) + ')';
}

void frmSPACE::RegisterControl(QWidget* control)
{
    m_controls.insert(control->objectName(), control);
}

QAction* frmSPACE::MenuItem(const QString& name) const { return m_menuItems.value(name, nullptr); }

void frmSPACE::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ScheduleLayout();
}

void frmSPACE::ScheduleLayout()
{
    // A drag sends a burst of resize events; the layout redraws the previews and refreshes
    // the data pages, so it runs once when the burst is over.
    m_layoutTimer->start();
}

void frmSPACE::closeEvent(QCloseEvent* event)
{
    // A run in progress is stopped first; the window closes once the run has ended.
    if (StopRunBeforeClosing()) {
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        m_closing = true;
        const bool leave = ConfirmLeaving();
        m_closing = false;
        if (!leave) {
            event->ignore();
            return;
        }
        Form_Unload();
    }
    event->accept();
}
