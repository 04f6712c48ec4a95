/*
 * Shows the progress of a simulation run in a fixed-size tool window: a bold caption, the engine's
 * time step, a 0..100 progress bar and Stop. Form_Load shows the window at the top-left of the
 * primary screen under a wait cursor, and the engine then reports through ShowProgress and
 * ShowTimeStep. Form_Unload closes the window, restores the cursor and brings the main window
 * forward. m_loaded pairs each Form_Load with one Form_Unload. m_closing lets closeEvent accept
 * only the close that Form_Unload asks for.
 */
#include "frmCPGRS.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "Twips.h"
#include "runsteps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

// Outer size of the window in twips.
constexpr int kWidthTwips = 4800;
constexpr int kHeightTwips = 3000;
// Least room between the caption and the time step when a substituted face runs wider.
constexpr int kLabelGapPixels = 6;

// Makes a bold label in the palette's highlight colour, sized to its text so that its geometry
// gives its real right edge.
QLabel* HighlightLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

}  // namespace

frmCPGRS::frmCPGRS(QWidget* parent, std::function<void()> stop)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_stop(std::move(stop))
{
    setObjectName(QStringLiteral("frmCPGRS"));
    setWindowTitle(QStringLiteral("PERM-SIM"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    lblC2 = HighlightLabel(this, QStringLiteral("lblC2(0)"), QStringLiteral("Now Calculating >>> dt (sec) ="));
    MoveTwips(lblC2, 240, 360);
    lblC = HighlightLabel(this, QStringLiteral("lblC"), QStringLiteral("9.99"));
    MoveTwips(lblC, 3240, 360);
    // A font drawing the caption wider than designed pushes the time step right, never left; e.g.
    // a caption ending at 220 px with lblC at 216 px moves lblC to 226.
    lblC->move(std::max(lblC->x(), lblC2->geometry().right() + kLabelGapPixels), lblC->y());

    prbC = new QProgressBar(this);
    prbC->setObjectName(QStringLiteral("prbC"));
    PlaceTwips(prbC, 135, 840, 4455, 375);

    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    PlaceTwips(cmdStop, 1628, 1920, 1455, 495);
    cmdStop->setDefault(true);
    connect(cmdStop, &QPushButton::clicked, this, &frmCPGRS::cmdStop_Click);

    // The initial fixed size is set as the client area; Form_Load narrows it once the frame is
    // known.
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
}

// Restores the override cursor when the window is destroyed while still loaded; after an unload it
// does nothing.
frmCPGRS::~frmCPGRS() { Form_Unload(); }

void frmCPGRS::Form_Load()
{
    // A second Form_Load would set the override cursor twice, and a single restore would not undo
    // both.
    if (m_loaded)
        return;
    m_loaded = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    prbC->setRange(0, 100);
    prbC->setValue(0);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    // The window is shown before it is measured: the frame only exists once it is on screen.
    show();
    // The outer size is the designed one: the client area gives up what the frame takes.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(QSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips)) - frame);
    cmdStop->setFocus();
}

void frmCPGRS::Form_Unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    // closeEvent accepts only while this flag is set, so only this close goes through.
    m_closing = true;
    close();
    m_closing = false;
    QApplication::restoreOverrideCursor();
    BringFormToFront(MainWindow());
}

void frmCPGRS::cmdStop_Click()
{
    // Once the window is unloaded, Stop (or Enter on the default button) runs no stop action
    // again.
    if (!m_loaded)
        return;
    // With no stop action given, Stop only closes the window.
    if (m_stop)
        m_stop();
    Form_Unload();
}

void frmCPGRS::ShowProgress(int percent) { prbC->setValue(percent); }

void frmCPGRS::ShowTimeStep(double stepSeconds)
{
    // Uses the user's decimal separator; adjustSize keeps a longer step from being clipped.
    lblC->setText(TimeStepText(stepSeconds, DecimalSeparator()));
    lblC->adjustSize();
}

void frmCPGRS::closeEvent(QCloseEvent* event)
{
    // The window has no close button; a close asked by the window system is refused too.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

// Escape calls reject; left empty, it neither hides nor closes the window.
void frmCPGRS::reject() {}
