// Renders every aid window with the shipped data and typical values, and checks that no
// caption is cut off. The pictures go to PERMSIM_SHOT_DIR when it is set (for looking at
// them), else to a temporary folder.
#include "AidFixture.h"

#include "frmCALPK.h"
#include "frmDIFDT.h"
#include "frmESPP1.h"
#include "frmESPP2.h"
#include "frmPKPDT.h"
#include "frmSPMDT.h"
#include "frmSTHDT.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Names of the visible captions of `window` that are narrower than their text.
QStringList ClippedCaptions(QWidget* window)
{
    // Collects one line per fault, as "name: text" for a cut caption or a sentence for an overlap
    // or overflow, so an empty list means the window passed every check below.
    QStringList clipped;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Wrapped labels are skipped because their one-line size hint is wider than the width they
        // wrap into. Labels showing a picture are skipped because their hint measures the image,
        // not text.
        if (label->isVisibleTo(window) && !label->wordWrap() && label->pixmap().isNull()
            && label->width() < label->sizeHint().width())
            clipped.append(label->objectName() + QStringLiteral(": ") + label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && button->width() < button->sizeHint().width())
            clipped.append(button->objectName() + QStringLiteral(": ") + button->text());
    }
    // A frame counts as cut when it is narrower than its title's text plus 16 pixels: a 100-pixel
    // title in a 110-pixel frame is reported.
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        const int title = frame->fontMetrics().horizontalAdvance(frame->title());
        if (frame->isVisibleTo(window) && frame->width() < title + 16)
            clipped.append(frame->objectName() + QStringLiteral(": ") + frame->title());
    }
    // Controls that show something never overlap each other.
    QList<QWidget*> shown;
    // Only controls that show content are compared. Containers hold their children and so would
    // always intersect them.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const bool leaf = qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)
                          || qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child)
                          || qobject_cast<QListWidget*>(child) || child->inherits("QPlainTextEdit");
        // The parent is never null here, since every widget found is a descendant of the window.
        // Widgets whose direct parent is a scroll area are left out of the overlap check.
        if (leaf && child->isVisibleTo(window) && child->parentWidget()->inherits("QAbstractScrollArea") == false)
            shown.append(child);
    }
    // Puts each control's rectangle in window coordinates, so that controls in different
    // containers can be compared.
    const auto inWindow = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    // Each pair is tested once, because j starts after i. A control at x 0 and 100 wide ends at
    // 99, so a neighbour at x 100 does not count as overlapping.
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            if (inWindow(shown[i]).intersects(inWindow(shown[j])))
                clipped.append(shown[i]->objectName() + QStringLiteral(" overlaps ") + shown[j]->objectName());
        }
    }
    // Every visible descendant, containers included, must lie wholly in the window. Its geometry
    // is in its parent's coordinates, so it is shifted by where the parent sits in the window.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisibleTo(window)
            && !window->rect().contains(
                child->geometry().translated(child->parentWidget()->mapTo(window, QPoint(0, 0)))))
            clipped.append(child->objectName() + QStringLiteral(" lies outside the window"));
    }
    return clipped;
}

class AidPictures : public AidWindowTest {
protected:
    // Checks the window and saves a picture of it under `name`. The picture is saved even when the
    // check fails, so a cut caption can be seen.
    void Shoot(QWidget* window, const QString& name)
    {
        // A failed assertion here leaves only Shoot, not the calling test.
        ASSERT_NE(window, nullptr);
        // Lets pending layout and show events run, so that sizes are final before they are
        // measured.
        QApplication::processEvents();
        // The second call builds the message and runs only when the expectation fails.
        EXPECT_TRUE(ClippedCaptions(window).isEmpty()) << ClippedCaptions(window).join(u'\n').toStdString();
        const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                             : m_scratch.path();
        // Creates the folder named by PERMSIM_SHOT_DIR if it does not exist yet.
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
    // Deleted with the fixture, together with any pictures saved into it.
    QTemporaryDir m_scratch;
};

TEST_F(AidPictures, CalculatorsShowTheirCaptionsWhole)
{
    // Estimation values set before the step is opened, so the calculators open showing figures
    // rather than zeros.
    Model().EstimationData.MolecularWeight = 300;
    Model().EstimationData.DiffusivityRatio = 1000;
    Model().EstimationData.PartitionOW = 100;
    Model().EstimationData.FluxForCs = 10;
    // Formulation 0 with skin-layer choice 0, the two-layer case judging by the picture names.
    ToParameterStep(0, 0);
    frmESPP1* inVitro = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
    const char* inputs[6] = {"0.001", "0.011", "3.6", "0.0618192", "183.6", "0.00462963"};
    for (int i = 0; i < 6; ++i)
        inVitro->txtV[std::size_t(i)]->setText(QLatin1String(inputs[i]));
    inVitro->cmdCalc->click();
    Shoot(inVitro, QStringLiteral("aid_invitro_two_layer"));
    inVitro->close();

    frmESPP2* predictive = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    // Runs every Calculate of the predictive aid, so all its result captions hold numbers when
    // measured.
    for (QPushButton* calculate : predictive->cmdCalcP)
        calculate->click();
    Shoot(predictive, QStringLiteral("aid_predictive_two_layer"));
    predictive->close();

    frmCALPK* pk = OpenWith<frmCALPK>(QStringLiteral("cmd4P(1)"));
    const char* pkInputs[7] = {"10", "6", "3", "1", "5", "1", "0.1"};
    for (int i = 0; i < 7; ++i)
        pk->txtP[std::size_t(i)]->setText(QLatin1String(pkInputs[i]));
    pk->cmdCalc->click();
    Shoot(pk, QStringLiteral("aid_pk_calculator"));
    pk->close();

    // Steps back from the parameter pages, so the one-layer model can be chosen next.
    Form().cmdBack_Click();
    ToParameterStep(0, 1);
    Shoot(OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)")), QStringLiteral("aid_invitro_one_layer"));
    Shoot(OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)")), QStringLiteral("aid_predictive_one_layer"));
}

TEST_F(AidPictures, BrowsersShowTheShippedData)
{
    // Formulation 1, skin-layer choice 0, as the first index of each pair in the test below means.
    ToParameterStep(1, 0);
    const std::pair<const char*, const char*> browsers[] = {{"cmd1P(0)", "browser_diffusivity"},
                                                            {"cmd2P", "browser_thickness"},
                                                            {"cmd3P(3)", "browser_permeation"},
                                                            {"cmd4P(2)", "browser_pharmacokinetics"}};
    for (const auto& [button, name] : browsers) {
        SCOPED_TRACE(name);
        Click(QLatin1String(button));
        // QList::value gives null when no aid is open, and Shoot's assertion reports that.
        AidWindow* browser = OpenAidWindows().value(0);
        Shoot(browser, QLatin1String(name));
        browser->close();
    }
}

// Run on a screen of 1280 by 1024 pixels, unscaled and scaled by 1.5 (see CMakeLists.txt):
// every aid opens with the whole of its frame on the screen's available area, its OK and
// Cancel within reach. On a smaller screen it is skipped: the aids are designed for at least
// 800 by 600 logical pixels and a frame around them. The pictures go to PERMSIM_SHOT_DIR,
// else a temporary folder.
TEST_F(AidPictures, EveryAidOpensWithinTheScreen)
{
    const QScreen* display = QGuiApplication::primaryScreen();
    // The width is converted to physical pixels by the scale. At 1.5, a 1280-pixel screen reports
    // about 853 logical pixels, and 853 × 1.5 = 1279.5. Comparing against 1279 rather than 1280
    // leaves a pixel of room for such rounding.
    if (qRound(display->geometry().width() * display->devicePixelRatio()) < 1279)
        GTEST_SKIP() << "a screen narrower than 1280 pixels";
    // A row names the button that opens the aid, the model to choose before clicking it, and the
    // picture's name.
    struct Aid {
        const char* button;
        int formulation;
        int skinLayers;
        const char* picture;
    };
    const Aid aids[] = {
        {"cmd1P(0)", 1, 0, "diffusivity"},       {"cmd2P", 0, 0, "thickness"},
        {"cmd3P(0)", 0, 0, "invitro_two_layer"}, {"cmd3P(0)", 0, 1, "invitro_one_layer"},
        {"cmd3P(1)", 0, 0, "predictive"},        {"cmd3P(2)", 0, 0, "profile"},
        {"cmd3P(3)", 0, 0, "permeation"},        {"cmd4P(1)", 0, 0, "pk_calculator"},
        {"cmd4P(2)", 0, 0, "pharmacokinetics"},
    };
    const QRect screen = display->availableGeometry();
    // A scale of 1.5 becomes "1_5" in the file name, so the unscaled and scaled runs save to
    // different pictures.
    const QString scale = QString::number(Form().devicePixelRatioF()).replace(u'.', u'_');
    for (const Aid& aid : aids) {
        SCOPED_TRACE(aid.picture);
        ToParameterStep(aid.formulation, aid.skinLayers);
        Click(QLatin1String(aid.button));
        AidWindow* window = OpenAidWindows().value(0);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on " << screen.width()
            << "x" << screen.height();
        Shoot(window, QStringLiteral("screen_scale%1_%2").arg(scale, QLatin1String(aid.picture)));
        // Each row closes its aid and steps back, so the next row starts on the model choice with
        // no aid left open.
        CloseParameterAids();
        QApplication::processEvents();
        Form().cmdBack_Click();
    }
    // A main window near the screen's lower right corner: the aid that opens beside it moves
    // onto the screen.
    Form().move(screen.right() - Form().frameGeometry().width() / 2,
                screen.bottom() - Form().frameGeometry().height() / 2);
    ToParameterStep(0, 0);
    Click(QStringLiteral("cmd3P(0)"));
    AidWindow* moved = OpenAidWindows().value(0);
    ASSERT_NE(moved, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(moved->frameGeometry()));
}

}  // namespace
