/*
 * The shared dialog frame: the constructor names the dialog, marks it to delete itself on close
 * and gives it the text box font. Every way of closing (Escape through reject, the Cancel button,
 * the close box) ends in closeEvent, which runs the subclass's Form_Unload at most once.
 */
#include "GraphDialog.h"

#include "ControlUtils.h"
#include "MainForm.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

GraphDialog::GraphDialog(const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TextBoxFont());
}

// QDialog's own reject only hides the dialog, with no close event; closing instead sends Escape
// through closeEvent, so Form_Unload runs and the dialog is deleted.
void GraphDialog::reject() { close(); }

void GraphDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    // A second close event before the deferred delete takes effect must not unload again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    Form_Unload();
}

void GraphDialog::FixDesignedSize(int widthTwips, int heightTwips)
{
    const QSize designed(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    // Each side takes the larger value: designed 300x200 pixels with a size hint of 320x180 gives
    // 320x200.
    setFixedSize(designed.expandedTo(sizeHint()));
}

QWidget* GraphDialogOwner() { return MainWindow(); }

QVBoxLayout* GraphDialog::MakeCommandButtons(const QString& okCaption, bool okIsDefault, QPushButton*& ok,
                                             QPushButton*& cancel)
{
    ok = NamedControl(new QPushButton(okCaption), QStringLiteral("cmdOK"));
    cancel = NamedControl(new QPushButton(QStringLiteral("&Cancel")), QStringLiteral("cmdCancel"));
    // Both buttons first lose any default role, so Enter presses cmdOK only when okIsDefault and
    // no button otherwise.
    for (QPushButton* button : {ok, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    if (okIsDefault) {
        ok->setAutoDefault(true);
        ok->setDefault(true);
    }
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    auto* column = new QVBoxLayout;
    column->addWidget(ok);
    column->addWidget(cancel);
    column->addStretch();
    return column;
}

QString IndexedName(const char* base, int index) { return MainForm::ElementName(QLatin1String(base), index); }
