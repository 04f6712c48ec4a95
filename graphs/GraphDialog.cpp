#include "GraphDialog.h"

#include "ControlUtils.h"
#include "frmSPACE.h"

#include <QCloseEvent>

GraphDialog::GraphDialog(const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TextBoxFont());
}

void GraphDialog::reject() { close(); }

void GraphDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_unloaded)
        return;
    m_unloaded = true;
    Form_Unload();
}

void GraphDialog::FixDesignedSize(int widthTwips, int heightTwips)
{
    const QSize designed(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    setFixedSize(designed.expandedTo(sizeHint()));
}

QWidget* GraphDialogOwner() { return MainWindow(); }
