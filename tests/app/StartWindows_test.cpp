// The title window, the About window and the Options dialog as the user sees them.
// With PERMSIM_SHOT_DIR set, each is also saved there as a PNG to look at.
#include "EventWait.h"
#include "ProgramInfo.h"
#include "frmOPTN.h"
#include "frmTITLE.h"
#include "frmVINFO.h"
#include "modelstate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The result of save() is ignored, so a missing or unwritable folder never fails a test; with the
// variable unset or empty nothing is written at all.
void SaveShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Every visible caption of `window` fits its control, and every control lies inside the window.
void ExpectNothingClipped(QWidget* window)
{
    // rect() has its origin at the window's top-left, so each child's position is mapped into that
    // same frame before the containment check.
    const QRect inside = window->rect();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Children hidden relative to the window are skipped, such as controls on a tab page that
        // is not current, which is why the Options test makes each page current in turn; tab bars
        // are skipped too.
        if (!child->isVisibleTo(window) || child->inherits("QTabBar"))
            continue;
        // The trace names the control by objectName, or by class name when it has none.
        const QString name = child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                           : child->objectName();
        SCOPED_TRACE(name.toStdString());
        const QRect placed(child->mapTo(window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(placed));
        // Text labels must reach their sizeHint both ways, while picture labels are measured
        // against the pixmap's device-independent size: a 200-pixel pixmap at ratio 2 needs only
        // 100 logical pixels.
        if (auto* label = qobject_cast<QLabel*>(child); label && label->pixmap().isNull()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
        } else if (auto* picture = qobject_cast<QLabel*>(child)) {
            EXPECT_GE(picture->width(), picture->pixmap().deviceIndependentSize().width());
            EXPECT_GE(picture->height(), picture->pixmap().deviceIndependentSize().height());
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            // Buttons are checked in width only.
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        } else if (auto* frame = qobject_cast<QGroupBox*>(child)) {
            // Group boxes and combo boxes are held to the smaller minimumSizeHint, not sizeHint.
            EXPECT_GE(frame->width(), frame->minimumSizeHint().width()) << frame->title().toStdString();
        } else if (auto* list = qobject_cast<QComboBox*>(child)) {
            EXPECT_GE(list->width(), list->minimumSizeHint().width());
        }
    }
}

}  // namespace

// Each row gives version parts and the expected text; the revision is zero-padded to four digits
// and shown whole beyond that, so 12345 gives "7.0.12345".
TEST(VersionNumber, RevisionHasFourDigits)
{
    struct Row {
        int major, minor, revision;
        const char* text;
    };
    const Row rows[] = {
        {6, 1, 11, "6.1.0011"}, {6, 1, 0, "6.1.0000"}, {6, 12, 1234, "6.12.1234"}, {7, 0, 12345, "7.0.12345"}};
    for (const Row& row : rows)
        EXPECT_EQ(FormatVersionNumber(row.major, row.minor, row.revision), QString::fromLatin1(row.text));
}

TEST(TitleWindow, FixedCaptionlessPictureOfTheDesignedSize)
{
    // The argument sets the show timer's interval in milliseconds, checked below against the
    // default constructor's 2000.
    frmTITLE title(10);
    // At 15 twips per pixel, 7200/15 = 480 and 4500/15 = 300.
    EXPECT_EQ(title.size(), QSize(480, 300));  // 7200 x 4500 twips
    // Equal minimum and maximum sizes mean the user cannot resize it.
    EXPECT_EQ(title.minimumSize(), title.maximumSize());
    EXPECT_TRUE(title.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(title.windowType(), Qt::SplashScreen);  // never in the task bar
    ASSERT_EQ(title.findChild<QLabel*>(QStringLiteral("imgTitle")), title.imgTitle);
    EXPECT_EQ(title.imgTitle->geometry(), title.rect());
    EXPECT_EQ(title.tmrShow->interval(), 10);
    EXPECT_EQ(frmTITLE().tmrShow->interval(), 2000);
    title.show();
    SaveShot(&title, QStringLiteral("frmTITLE"));
}

TEST(AboutWindow, ShowsTheVersionAndClosesWithOk)
{
    frmVINFO* about = frmVINFO::Instance();
    EXPECT_EQ(frmVINFO::Instance(), about);
    // QPointer turns null once the window is deleted, which is how the OK click is seen to close
    // and destroy it.
    QPointer<frmVINFO> watch(about);
    about->show();
    // Lets pending show and layout events run before sizes and positions are read.
    QTest::qWait(0);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("PERM-SIM Version Information"));
    EXPECT_EQ(about->size(), QSize(400, 250));  // 6000 x 3750 twips
    auto* version = about->findChild<QLabel*>(QStringLiteral("lblVer"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("6.1.0011"));
    EXPECT_TRUE(version->alignment().testFlag(Qt::AlignRight));
    // The label's right edge lines up with the OK button's.
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(version->geometry().right(), ok->geometry().right());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    ExpectNothingClipped(about);
    SaveShot(about, QStringLiteral("frmVINFO"));
    ok->click();
    // Waits, since the deletion may come later from the event loop.
    ASSERT_EVENTUALLY(watch.isNull());
}

TEST(OptionsWindow, EveryPageShowsItsCaptionsWhole)
{
    ModelState state;
    // A folder that does not exist, so no settings file can be found there.
    state.SettingsFilePath = QStringLiteral("/nonexistent/permsim.ini");
    frmOPTN dialog(state);
    // The dialog lives on the stack, so it must not delete itself when closed.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.show();
    // 7680/15 = 512 and 4800/15 = 320; only a lower bound, so the dialog may grow to fit.
    EXPECT_GE(dialog.width(), 512);  // 7680 x 4800 twips at least
    EXPECT_GE(dialog.height(), 320);
    for (int page = 0; page < dialog.sstO->count(); ++page) {
        SCOPED_TRACE(page);
        dialog.sstO->setCurrentIndex(page);
        QTest::qWait(0);
        ExpectNothingClipped(&dialog);
        SaveShot(&dialog, QStringLiteral("frmOPTN-%1").arg(page));
    }
}
