// The progress window of a simulation run, offscreen and without the engine.
#include "frmCPGRS.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds one progress window per test, with no engine running.
class ProgressWindowTest : public ::testing::Test {
protected:
    // A missing control is recorded as a failure by name. Null is still returned, so the test goes
    // on.
    template <class T> T* Ctl(const char* name)
    {
        T* control = m_window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Declared before m_window so it is already zero when the window's stop callback is first
    // bound.
    int m_stops = 0;
    // The callback only counts stop requests, so each test can check how many times stopping was
    // asked for.
    frmCPGRS m_window{nullptr, [this] { ++m_stops; }};
};

TEST_F(ProgressWindowTest, ShowsItsDesignAtTheTopLeftCorner)
{
    m_window.Form_Load();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("PERM-SIM"));
    EXPECT_EQ(m_window.frameGeometry().size(), QSize(320, 200));  // 4800 x 3000 twips
    EXPECT_EQ(m_window.frameGeometry().topLeft(), QApplication::primaryScreen()->availableGeometry().topLeft());
    // Neither a close button nor minimise or maximise buttons are offered.
    EXPECT_FALSE(m_window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    // A missing override cursor is read as an arrow, so the comparison fails rather than
    // dereferencing null.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::WaitCursor);

    auto* caption = Ctl<QLabel>("lblC2(0)");
    auto* step = Ctl<QLabel>("lblC");
    auto* bar = Ctl<QProgressBar>("prbC");
    auto* stop = Ctl<QPushButton>("cmdStop");
    EXPECT_EQ(caption->text(), QStringLiteral("Now Calculating >>> dt (sec) ="));
    EXPECT_TRUE(caption->font().bold());
    // The placeholder shown before any time step is reported.
    EXPECT_EQ(step->text(), QStringLiteral("9.99"));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->geometry(), QRect(9, 56, 297, 25));
    EXPECT_EQ(stop->text(), QStringLiteral("&Stop"));
    EXPECT_TRUE(stop->isDefault());

    m_window.ShowProgress(37);
    m_window.ShowTimeStep(0.005);
    EXPECT_EQ(bar->value(), 37);
    // The step and the caption never overlap, and everything lies inside the window.
    EXPECT_GT(step->geometry().left(), caption->geometry().right());
    for (QWidget* control : {static_cast<QWidget*>(caption), static_cast<QWidget*>(step), static_cast<QWidget*>(bar),
                             static_cast<QWidget*>(stop)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(m_window.rect().contains(control->geometry()));
        // A control narrower than its size hint would cut its text.
        EXPECT_GE(control->width(), control->sizeHint().width());
    }
    QTemporaryDir shots;
    // An empty or unset PERMSIM_SHOT_DIR sends the picture to the temporary folder.
    const QString keep = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    EXPECT_TRUE(m_window.grab().save((keep.isEmpty() ? shots.path() : keep) + QStringLiteral("/frmCPGRS.png")));

    // Unloading hides the window and restores the cursor without counting as a stop.
    m_window.Form_Unload();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_stops, 0);
}

TEST_F(ProgressWindowTest, TheTimeStepShowsInTwoForms)
{
    // Going by these rows, steps below 0.01 show in exponent form and others with two fixed
    // decimals. The row at 0.01 sits on the boundary.
    const std::pair<double, const char*> rows[] = {{0.005, "5.00E-03"}, {0.01, "0.01"}, {12.5, "12.50"}};
    auto* step = Ctl<QLabel>("lblC");
    for (const auto& [seconds, text] : rows) {
        SCOPED_TRACE(text);
        m_window.ShowTimeStep(seconds);
        EXPECT_EQ(step->text(), QString::fromLatin1(text));
        EXPECT_GE(step->width(), step->sizeHint().width());
    }
}

TEST_F(ProgressWindowTest, EnterStopsEscapeAndTheWindowSystemDoNotClose)
{
    m_window.Form_Load();
    // Escape and the window system's close request both leave the window open with nothing
    // stopped.
    QTest::keyClick(&m_window, Qt::Key_Escape);
    m_window.close();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(m_stops, 0);

    // Return presses the default Stop button: it stops once, hides the window and restores the
    // cursor.
    QTest::keyClick(&m_window, Qt::Key_Return);
    EXPECT_EQ(m_stops, 1);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A second press once the window has closed stops nothing more.
    m_window.cmdStop_Click();
    EXPECT_EQ(m_stops, 1);
}

}  // namespace
