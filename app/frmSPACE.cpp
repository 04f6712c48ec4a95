#include "frmSPACE.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace {
frmSPACE* g_mainWindow = nullptr;
}

frmSPACE* MainWindow() { return g_mainWindow; }

frmSPACE::frmSPACE(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmSPACE");
    setWindowTitle("PERM-SIM");
    g_mainWindow = this;
}

frmSPACE::~frmSPACE()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

void frmSPACE::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmSPACE::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}
