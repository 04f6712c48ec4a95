// Commands given while a box is still being typed into, by every road the user has to them:
// the mouse, the access key, the shortcut, the menu by mouse and by keys, the toolbar. Each
// road first takes the box as leaving it does, so what a command shows, keeps or saves belongs
// to the values the boxes show, whichever road gave it.
#include "RoadFixture.h"

#include "EventWait.h"
#include "FitTruths.h"

#include "aidwindows.h"
#include "analysisruns.h"
#include "curvefits.h"
#include "frmESPP2.h"
#include "frmOPTN.h"
#include "observedtable.h"
#include "schedulegrid.h"

#include "FocusRules.h"
#include "FrameCommands.h"
#include "GraphButtons.h"
#include "PdfFileForm.h"
#include "frmGRAPH.h"
#include "frmPRINT.h"
#include "pagestore.h"
#include "printerchoice.h"

#include "modelfile.h"
#include "numberformat.h"
#include "paths.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

enum class Way { Mouse, Keys, MenuByMouse, MenuByKeys };

// One road to a command: how it is given and the control it ends on.
struct Road {
    const char* name;
    Way way;
    const char* target;      // the button, menu or toolbar action, or tab control it ends on
    QKeySequence keys = {};  // Keys: the key; MenuByKeys: the menu's access key, then the item's
    int tab = -1;            // the tab of the tab control `target` that the mouse clicks
    bool leaves = false;     // the mouse's click takes the focus to the button it presses
};

// Answers every message box while it lives (Yes where it asks, else its first button) and notes
// its text. `BeforeAnswer`, when set, runs once a box is up, before the box is answered.
class Teller : public QObject {
public:
    Teller()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (box == nullptr || !box->isVisible())
                    continue;
                if (BeforeAnswer)
                    std::exchange(BeforeAnswer, {})();
                m_texts.append(box->text());
                QAbstractButton* answer = box->button(QMessageBox::Yes);
                (answer != nullptr ? answer : box->buttons().value(0))->click();
            }
        });
        m_timer.start();
    }
    const QStringList& Texts() const { return m_texts; }
    std::function<void()> BeforeAnswer;

private:
    QTimer m_timer;
    QStringList m_texts;
};

// Counts the times a button is clicked, an action triggered or a tab control turned.
std::unique_ptr<QSignalSpy> SpyOn(QObject* target)
{
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        return std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
    if (auto* action = qobject_cast<QAction*>(target))
        return std::make_unique<QSignalSpy>(action, &QAction::triggered);
    if (auto* tabs = qobject_cast<TabControl*>(target))
        return std::make_unique<QSignalSpy>(tabs, &TabControl::tabClicked);
    if (auto* cases = qobject_cast<QTabBar*>(target))
        return std::make_unique<QSignalSpy>(cases, &QTabBar::currentChanged);
    return nullptr;
}

template <class T> T* HolderOf(QAction* action)
{
    for (QObject* holder : action->associatedObjects())
        if (auto* wanted = qobject_cast<T*>(holder))
            return wanted;
    return nullptr;
}

void Press(QWidget* to, QKeyCombination key) { QTest::keyClick(to, key.key(), key.keyboardModifiers()); }

// What the command of a row left: the messages it told, and the case it was given in, as saved
// after it (read when asked for).
struct Outcome {
    QStringList told;
    std::function<ModelState()> saved;
};

class CommandRoadTest : public RoadTest {
protected:
    // The typing broken off before the command is given: the box's window is left and comes
    // back, the box holding what was typed.
    struct Interruption {
        const char* name;
        std::function<void(QWidget*)> awayAndBack;  // takes the typed control's window away and back
    };

    // A command, the case and page it is given on, and what it must leave.
    struct Row {
        const char* command;
        std::function<void()> prepare;                 // the case, its page, what was made before
        std::function<QWidget*()> type;                // types into a control, which keeps the focus
        std::vector<Road> roads;                       // every road the command has
        std::function<void(const Outcome&)> check;     // after the command
        bool runs = true;                              // false: the control refuses what it holds
        std::vector<Interruption> interruptions = {};  // each road is given after each of these too
    };

    void Activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kEventWaitMs));
    }

    // A new session: one new case on its first step, every other window closed.
    void Fresh()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_form.get() && top->isVisible() && qobject_cast<QMessageBox*>(top) == nullptr)
                top->close();
        // A box a row left holding no number would refuse the Reset, as it refuses every road
        // that reads the case.
        for (QLineEdit* box : m_form->findChildren<QLineEdit*>())
            if (!ReadTextBoxDouble(box))
                box->clear();
        Teller yes;
        m_form->ResetCommand();
        QApplication::processEvents();
        ASSERT_EQ(Step(), 0);
    }

    // Types `text` over box `name` of the main window key by key; the box keeps the focus.
    QWidget* TypeInBox(const QString& name, const QString& text)
    {
        Activate(m_form.get());
        Type(name, text);
        return Ctl<QLineEdit>(name);
    }

    // In vitro permeation of one layer on its Analysis page, with the D and Cs of L 0.002 cm,
    // J 5 mcg/cm2/h and lag 2 h: D = L^2 / (6 lag) = 9.259259E-11 cm2/s, Cs = 6 J lag / L =
    // 30000 mcg/mL.
    void OneLayerWithEstimates()
    {
        OpenDataCase(0, 0);
        Turn(QStringLiteral("sstD(1)"), 4);
        Type(QStringLiteral("txt4E0(0)"), QStringLiteral("0.002").replace(u'.', DecimalSeparator()));
        Type(QStringLiteral("txt4E0(1)"), QStringLiteral("5"));
        Type(QStringLiteral("txt4E0(2)"), QStringLiteral("2"));
        Click(QStringLiteral("cmd4E0"));
        ASSERT_NEAR(Model().EstimationData.Dsc, 9.259259259259259e-11, 1e-4 * 9.259259259259259e-11);
        ASSERT_NEAR(Model().EstimationData.Cs, 30000, 1e-4 * 30000);
        ASSERT_FALSE(Ctl<QLabel>(QStringLiteral("lbl4E0(0)"))->text().isEmpty());
    }

    // A second case, made and left, so that the case of the row is the first of two tabs.
    void SecondCaseBehind()
    {
        m_form->cmdAdd_Click();
        Tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        ASSERT_EQ(Tabs()->count(), 2);
        ASSERT_EQ(Step(), 0);
    }

    // Two layers: stratum corneum 0.001 cm of Dsc 1E-09 on 0.01 cm of viable skin of Dvs 1E-06
    // with K 2 and Cs 1020 mcg/mL give J 3.6 and lag 0.0618192 h intact, J 183.6 and lag
    // 0.00462963 h stripped.
    void TwoLayersWithEstimates()
    {
        OpenDataCase(0, 1);
        Turn(QStringLiteral("sstD(1)"), 4);
        const std::pair<const char*, const char*> typed[] = {{"txt4E1(0)", "0.001"}, {"txt4E1(1)", "0.011"},
                                                             {"txt4E1(2)", "3.6"},   {"txt4E1(3)", "0.0618192"},
                                                             {"txt4E1(4)", "183.6"}, {"txt4E1(5)", "0.00462963"}};
        for (const auto& [box, text] : typed)
            Type(QString::fromLatin1(box), QString::fromLatin1(text));
        Click(QStringLiteral("cmd4E1"));
        ASSERT_NEAR(Model().EstimationData.Dsc, 1e-9, 1e-4 * 1e-9);
        ASSERT_NEAR(Model().EstimationData.Cs, 1020, 1e-4 * 1020);
    }

    // Matrix release data on the Graph page, fitted with L 0.05 cm and a load of 1000 mcg/cm2.
    void FittedRelease()
    {
        const fittruth::ReleaseCase release;
        OpenDataCase(1);
        QString rows;
        for (double t : release.t)
            rows += QString::number(t, 'g', 17) + u'\t'
                    + QString::number(fittruth::releasedAmount(release.q0, release.tau(t)), 'g', 17) + u'\n';
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
        Turn(QStringLiteral("sstD(1)"), 1);
        Type(QStringLiteral("txt1E1(0)"), QStringLiteral("0.05"));
        Type(QStringLiteral("txt1E1(1)"), QStringLiteral("1000"));
        Click(QStringLiteral("cmd1E1"));
        ASSERT_TRUE(HasCurveFit(Model()));
        ASSERT_FALSE(Ctl<QLabel>(QStringLiteral("lbl1E1"))->text().isEmpty());
    }

    // Pasts `rows` of "x<TAB>y" into the data sheet, turns to the Graph page, types `typed`
    // into its boxes and fits with `command`; the fit must stand.
    void Fitted(const QString& rows, const std::vector<std::pair<const char*, const char*>>& typed,
                const QString& command)
    {
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
        Turn(QStringLiteral("sstD(1)"), 1);
        for (const auto& [box, text] : typed)
            Type(QString::fromLatin1(box), QString::fromLatin1(text));
        Click(command);
        ASSERT_TRUE(HasCurveFit(Model()));
    }

    // Bolus blood concentrations 10 exp(-0.2 t) + 5 exp(-2 t), fitted with a dose of 1.
    void FittedBolus()
    {
        OpenDataCase(2, 1);
        QString rows;
        for (double t : {0.1, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 12.0, 24.0})
            rows += QString::number(t) + u'\t'
                    + QString::number(10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t), 'g', 17) + u'\n';
        Fitted(rows, {{"txt1E3(0)", "1"}}, QStringLiteral("cmd1E3"));
    }

    // A drug distribution in skin of Fick's second law, fitted with its own t, L and Cveh.
    void FittedSkinProfile()
    {
        const fittruth::SkinCase skin;
        OpenDataCase(3);
        QString rows;
        for (double x : skin.depth())
            rows += QString::number(x, 'g', 17) + u'\t'
                    + QString::number(
                        fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x),
                        'g', 17)
                    + u'\n';
        Fitted(rows, {{"txt1E4(0)", "0.0555555555555556"}, {"txt1E4(1)", "0.002"}, {"txt1E4(2)", "1000"}},
               QStringLiteral("cmd1E4"));
    }

    // Transdermal blood concentrations on the Analysis page, deconvolved with A 10, alpha 0.5,
    // a dose of 1 mg and a TTS dose of 2 mg.
    void DeconvolvedTransdermal()
    {
        OpenDataCase(2, 0);
        QString rows;
        for (int t = 0; t <= 16; ++t)
            rows += QString::number(t) + u'\t' + QString::number(1 - std::exp(-0.5 * t), 'g', 17) + u'\n';
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows.replace(u'.', DecimalSeparator()));
        Turn(QStringLiteral("sstD(1)"), 4);
        const std::pair<const char*, const char*> typed[] = {
            {"txt4E2(0)", "10"}, {"txt4E2(1)", "0.5"}, {"txt4E2(6)", "1"}, {"txt4E2(7)", "2"}};
        for (const auto& [box, text] : typed)
            Type(QString::fromLatin1(box), QString::fromLatin1(text).replace(u'.', DecimalSeparator()));
        Click(QStringLiteral("cmd4E22"));
        ASSERT_TRUE(HasDeconvolution(Model()));
    }

    // Types `text` over box `name` of aid window `aid` key by key; the box keeps the focus.
    QWidget* TypeInAid(QWidget* aid, const QString& name, const QString& text)
    {
        auto* box = aid != nullptr ? aid->findChild<QLineEdit*>(name) : nullptr;
        EXPECT_NE(box, nullptr) << name.toStdString();
        if (box == nullptr)
            return nullptr;
        Activate(aid);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        EXPECT_EQ(box->text(), text);
        return box;
    }

    void SetAidBox(QWidget* aid, const char* name, const char* text)
    {
        auto* box = aid->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setText(QString::fromLatin1(text));
    }

    // A simulation case of `skinLayers` (optM02 index) on its parameter step, page `page` shown.
    void SimulationPage(int page, int skinLayers)
    {
        Click(QStringLiteral("optMode(0)"));
        Click(QStringLiteral("optM0(0)"));
        Click(frmSPACE::ElementName(QStringLiteral("optM02"), skinLayers));
        Click(QStringLiteral("cmdNext"));
        ASSERT_EQ(Step(), 1);
        Turn(QStringLiteral("sstP"), page);
    }

    // The aid window that opened last.
    static QWidget* LastAid()
    {
        const QList<AidWindow*> open = OpenAidWindows();
        return open.isEmpty() ? nullptr : open.last();
    }

    // The number a label or box of window `window` shows.
    static double ShownIn(QWidget* window, const char* name)
    {
        if (window == nullptr)
            return 0;
        if (const auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
            return ReadLabelDouble(label);
        const auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return box != nullptr ? ReadTextBoxDouble(box).value() : 0;
    }

    // Gives the command by `road` in `window`, the focus in the control typed into. The mouse's
    // click is a user's: its release comes while a message shown on the press is up. A menu
    // that a message refusing the control closes as it opens (`runs` false) takes no item.
    void Give(const Road& road, QWidget* window, Teller& teller, bool runs)
    {
        QObject* target = window->findChild<QObject*>(QString::fromLatin1(road.target));
        ASSERT_NE(target, nullptr) << road.target;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        switch (road.way) {
        case Way::Mouse: {
            QWidget* clicked = qobject_cast<QWidget*>(target);
            QPoint at;
            if (auto* action = qobject_cast<QAction*>(target))
                clicked = HolderOf<QToolBar>(action)->widgetForAction(action);
            if (auto* tabs = qobject_cast<TabControl*>(target))
                at = tabs->TabRect(road.tab).center();
            if (auto* cases = qobject_cast<QTabBar*>(target))
                at = cases->tabRect(road.tab).center();
            ASSERT_NE(clicked, nullptr) << road.target;
            bool released = false;
            const auto release = [&] {
                if (!std::exchange(released, true))
                    QTest::mouseRelease(clicked, Qt::LeftButton, {}, at);
            };
            teller.BeforeAnswer = release;
            QTest::mousePress(clicked, Qt::LeftButton, {}, at);
            teller.BeforeAnswer = {};
            release();
            break;
        }
        case Way::Keys:
            Press(focused, road.keys[0]);
            break;
        case Way::MenuByMouse: {
            auto* action = qobject_cast<QAction*>(target);
            ASSERT_NE(action, nullptr) << road.target;
            QMenu* menu = HolderOf<QMenu>(action);
            auto* bar = window->findChild<QMenuBar*>();
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(bar, nullptr);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            // The user's next click comes once what the menu's opening set off has run.
            QApplication::processEvents();
            const bool shown = QTest::qWaitFor([menu] { return menu->isVisible(); }, runs ? kEventWaitMs : 0);
            ASSERT_TRUE(shown || !runs);
            if (shown) {
                // The open menu takes its window's events before the user picks an item, as it
                // does for a user: the offscreen platform would else make the closed menu the
                // active window.
                QApplication::processEvents();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
            break;
        }
        case Way::MenuByKeys: {
            Press(focused, road.keys[0]);
            QApplication::processEvents();
            const bool shown =
                QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, runs ? kEventWaitMs : 0);
            ASSERT_TRUE(shown || !runs);
            if (shown) {
                // As above, the open menu takes its window's events first.
                QApplication::processEvents();
                Press(QApplication::activePopupWidget(), road.keys[1]);
            }
            break;
        }
        }
    }

    // Runs every road of `r` in a session of its own, given straight after the typing and after
    // each of its interruptions.
    void RunRoads(const Row& r)
    {
        std::vector<const Interruption*> befores = {nullptr};
        for (const Interruption& interruption : r.interruptions)
            befores.push_back(&interruption);
        for (const Road& road : r.roads)
            for (const Interruption* before : befores) {
                RunRoad(r, road, before);
                if (HasFatalFailure())
                    return;
            }
    }

    // One road of `r`, after `before` when it is set.
    void RunRoad(const Row& r, const Road& road, const Interruption* before)
    {
        SCOPED_TRACE(::testing::Message() << r.command << " by " << road.name << (before != nullptr ? ", after " : "")
                                          << (before != nullptr ? before->name : ""));
        Fresh();
        {
            Teller yes;
            r.prepare();
        }
        if (HasFatalFailure())
            return;
        QWidget* typed = r.type();
        ASSERT_NE(typed, nullptr);
        ASSERT_TRUE(typed->hasFocus());
        if (before != nullptr) {
            auto* box = qobject_cast<QLineEdit*>(typed);
            const QString held = box != nullptr ? box->text() : QString();
            before->awayAndBack(typed);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(typed->hasFocus());
            if (box != nullptr) {
                ASSERT_EQ(box->text(), held);
            }
        }
        if (HasFatalFailure())
            return;
        QWidget* window = typed->window();
        const qint16 caseGiven = Model().CurrentCase;
        auto* tabs = Tabs();
        const QString caseFile = TabFilePathsIn(Model().TempFolder, tabs->tabText(tabs->currentIndex())).ModelPath;
        Outcome outcome;
        {
            Teller told;
            QObject* target = window->findChild<QObject*>(QString::fromLatin1(road.target));
            ASSERT_NE(target, nullptr) << road.target;
            const std::unique_ptr<QSignalSpy> given = SpyOn(target);
            ASSERT_NE(given, nullptr) << road.target;
            Give(road, window, told, r.runs);
            if (HasFatalFailure())
                return;
            if (r.runs) {
                // An access key's click comes a moment after the key.
                EXPECT_TRUE(QTest::qWaitFor([&] { return given->count() > 0; }, kEventWaitMs));
                EXPECT_EQ(given->count(), 1);
            } else {
                QApplication::processEvents();
                EXPECT_EQ(given->count(), 0);
                // A key refused before anything was pressed has no click on its way, and the
                // focus stays where it was typed (a mouse leaves it on the button it pressed).
                auto* button = qobject_cast<QAbstractButton*>(target);
                if (road.way != Way::Mouse) {
                    if (button != nullptr) {
                        EXPECT_FALSE(button->isDown());
                    }
                    EXPECT_EQ(window->focusWidget(), typed);
                } else if (button != nullptr) {
                    // The button the mouse pressed under the message stays down until
                    // the user's next click; the next road starts from a button up.
                    button->setDown(false);
                }
            }
            QApplication::processEvents();
            outcome.told = told.Texts();
        }
        // The case given the command, saved as it stands: by Save As while it is shown, else
        // by the command that left it.
        const QString name = QStringLiteral("%1 by %2").arg(QString::fromLatin1(r.command), road.name);
        outcome.saved = [this, caseGiven, caseFile, name] {
            if (Model().CurrentCase != caseGiven)
                return Saved(caseFile);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != m_form.get() && top->isVisible())
                    top->close();
            Teller yes;
            SaveAs(name);
            return Saved(FilePath(name + (Model().CaseMode == 1 ? QStringLiteral(".pmdt") : QStringLiteral(".pmsd"))));
        };
        r.check(outcome);
    }

    // The case in file `path`.
    static ModelState Saved(const QString& path)
    {
        ModelState saved;
        qint16 dataType = -1;
        const FileResult read = ReadModelFile(saved, path, dataType, false);
        EXPECT_TRUE(read.ok) << path.toStdString() << ": " << read.message.toStdString();
        return saved;
    }

    // Nothing calculated from the thicknesses before stands beside those typed: not on the
    // page while the case is shown, not in the case, not in its file.
    void ExpectNoEstimatesBeside(const Outcome& o, const char* labels, int count, double typed, bool whole)
    {
        if (Model().CaseMode == 1 && Step() == 2)
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(Ctl<QLabel>(frmSPACE::ElementName(QString::fromLatin1(labels), i))->text(), QString()) << i;
            }
        const ModelState saved = o.saved();
        const EstimationDataRecord& e = saved.EstimationData;
        EXPECT_EQ(whole ? e.ThicknessWhole : e.ThicknessSC, typed);
        EXPECT_EQ(e.Dsc, 0);
        EXPECT_EQ(e.Dvs, 0);
        EXPECT_EQ(e.Kscvs, 0);
        EXPECT_EQ(e.Cs, 0);
    }
};

QKeySequence Alt(Qt::Key key) { return QKeySequence(Qt::ALT | key); }
QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence Menu(Qt::Key menu, Qt::Key item)
{
    return QKeySequence(QKeyCombination(Qt::ALT | menu), QKeyCombination(item));
}

// Every command that reads the boxes of its page or keeps what was made from them, given by
// every road it has while a box is still being typed into, takes the box as leaving it does.
// On the in vitro Analysis page the thickness is typed as 0 after D and Cs were calculated from
// another: no command by any road leaves a D or Cs beside it, on the page, in the case or in its
// file, and Calculate Parameters refuses it with the warning that names the box. The other
// analyses drop a fit or deconvolution of values other than those typed, the aids calculate
// from the values typed (closed forms), and a grid cell that refuses what was typed into it
// keeps the command from running, as the mouse's click is lost under its message. The same holds
// when the typing was broken off before the command (another window shown and back, the exit
// question answered Cancel): the edit left waiting is ended before the command reads.
TEST_F(CommandRoadTest, EveryCommandByEveryRoadTakesTheBoxTypedIntoAsLeavingItDoes)
{
    const auto oneLayer = [this] { OneLayerWithEstimates(); };
    const auto typeZero = [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("0")); };
    const auto nothingBeside = [this](const Outcome& o) {
        EXPECT_EQ(o.told, QStringList());
        ExpectNoEstimatesBeside(o, "lbl4E0", 2, 0, false);
    };
    // The fit of the release data goes with the thickness it was made of.
    const auto noReleaseFit = [this](const Outcome& o, double thickness) {
        EXPECT_FALSE(HasCurveFit(Model()));
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl1E1"))->text(), QString());
        const ModelState saved = o.saved();
        EXPECT_EQ(saved.MatrixThickness, thickness);
        EXPECT_FALSE(HasCurveFit(saved));
    };
    // A fit refusing the 0 typed leaves none of the values before, in the case or its file.
    const auto noFitRefusing = [](const Outcome& o) {
        EXPECT_EQ(o.told.size(), 1) << o.told.join(" | ").toStdString();
        EXPECT_FALSE(HasCurveFit(Model()));
        EXPECT_FALSE(HasCurveFit(o.saved()));
    };
    // The box typed "1e" into is named in the one warning, keeps what was typed, and the thickness
    // and the estimates made of it stay those before.
    const auto unfinishedRefused = [this](const Outcome& o) {
        EXPECT_EQ(o.told, QStringList{QStringLiteral("Thickness of Skin [cm]: \"1e\" is not a number this box "
                                                     "can hold. Enter the valid value (> 0).")});
        EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt4E0(0)"))->text(), QStringLiteral("1e"));
        const EstimationDataRecord& e = Model().EstimationData;
        EXPECT_EQ(e.ThicknessSC, 0.002);
        EXPECT_NEAR(e.Dsc, 9.259259259259259e-11, 1e-4 * 9.259259259259259e-11);
        EXPECT_NEAR(e.Cs, 30000, 1e-4 * 30000);
        EXPECT_NE(Ctl<QLabel>(QStringLiteral("lbl4E0(0)"))->text(), QString());
    };
    // The typing broken off before the command is given: the edit the window's leaving left
    // pending must be ended before the command reads the box or keeps what the old value made.
    QWidget otherWindow;
    otherWindow.setWindowTitle(QStringLiteral("another program"));
    const Interruption anotherWindow = {"another window shown and back", [this, &otherWindow](QWidget* typed) {
                                            otherWindow.show();
                                            Activate(&otherWindow);
                                            otherWindow.hide();
                                            Activate(typed->window());
                                        }};
    const Interruption exitCancelled = {"the exit question answered Cancel", [this](QWidget* typed) {
                                            MessageAnswerer cancel(QMessageBox::Cancel);
                                            m_form->close();
                                            QApplication::processEvents();
                                            EXPECT_EQ(cancel.Texts().size(), 1)
                                                << cancel.Texts().join(" | ").toStdString();
                                            ASSERT_TRUE(m_form->isVisible());
                                            Activate(typed->window());
                                        }};
    const std::vector<Interruption> both = {anotherWindow, exitCancelled};
    const Row rows[] = {
        {"Calculate Parameters",
         oneLayer,
         typeZero,
         {{"mouse", Way::Mouse, "cmd4E0"}, {"access key", Way::Keys, "cmd4E0", Alt(Qt::Key_P)}},
         [this](const Outcome& o) {
             ASSERT_EQ(o.told.size(), 1);
             EXPECT_TRUE(o.told[0].startsWith(QStringLiteral("Thickness of Skin [cm]:"))) << o.told[0].toStdString();
             m_form->grab().save(ShotPath(QStringLiteral("command_roads_refused_parameters")));
             ExpectNoEstimatesBeside(o, "lbl4E0", 2, 0, false);
         },
         true,
         both},
        {"Calculate Parameters of two layers",
         [this] { TwoLayersWithEstimates(); },
         [this] { return TypeInBox(QStringLiteral("txt4E1(1)"), QStringLiteral("0.0005")); },
         {{"mouse", Way::Mouse, "cmd4E1"}, {"access key", Way::Keys, "cmd4E1", Alt(Qt::Key_P)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList{QStringLiteral("The thickness of whole skin must be greater than the "
                                                          "thickness of stratum corneum.")});
             ExpectNoEstimatesBeside(o, "lbl4E1", 4, 0.0005, true);
         },
         true,
         {anotherWindow}},
        {"Save As",
         oneLayer,
         typeZero,
         {{"shortcut", Way::Keys, "FileSave", Ctrl(Qt::Key_S)},
          {"menu by mouse", Way::MenuByMouse, "FileSave"},
          {"menu by keys", Way::MenuByKeys, "FileSave", Menu(Qt::Key_F, Qt::Key_S)},
          {"toolbar", Way::Mouse, "tlbMenu(2)"}},
         nothingBeside,
         true,
         both},
        {"Print",
         oneLayer,
         typeZero,
         {{"shortcut", Way::Keys, "FilePrint", Ctrl(Qt::Key_P)},
          {"menu by mouse", Way::MenuByMouse, "FilePrint"},
          {"menu by keys", Way::MenuByKeys, "FilePrint", Menu(Qt::Key_F, Qt::Key_P)},
          {"toolbar", Way::Mouse, "tlbMenu(4)"}},
         nothingBeside,
         true,
         both},
        {"Back",
         oneLayer,
         typeZero,
         {{"mouse", Way::Mouse, "cmdBack"}, {"access key", Way::Keys, "cmdBack", Alt(Qt::Key_B)}},
         nothingBeside,
         true,
         both},
        {"Add Data",
         oneLayer,
         typeZero,
         {{"mouse", Way::Mouse, "cmdAdd"}, {"access key", Way::Keys, "cmdAdd", Alt(Qt::Key_A)}},
         nothingBeside,
         true,
         both},
        // The case tab leaves the case as it stands in its working file.
        {"Case tab",
         [&] {
             SecondCaseBehind();
             oneLayer();
         },
         typeZero,
         {{"mouse", Way::Mouse, "tbsD", {}, 1}},
         [this, nothingBeside](const Outcome& o) {
             EXPECT_EQ(Tabs()->currentIndex(), 1);
             nothingBeside(o);
         },
         true,
         both},
        {"Graph page",
         oneLayer,
         typeZero,
         {{"mouse", Way::Mouse, "sstD(1)", {}, 1}, {"access key", Way::Keys, "sstD(1)", Alt(Qt::Key_G)}},
         nothingBeside,
         true,
         both},
        {"Curve Fitting",
         [this] { FittedRelease(); },
         [this] { return TypeInBox(QStringLiteral("txt1E1(0)"), QStringLiteral("0")); },
         {{"mouse", Way::Mouse, "cmd1E1"}, {"access key", Way::Keys, "cmd1E1", Alt(Qt::Key_U)}},
         [noReleaseFit](const Outcome& o) {
             EXPECT_EQ(o.told.size(), 1) << o.told.join(" | ").toStdString();
             noReleaseFit(o, 0);
         },
         true,
         both},
        {"Curve Fitting of compartments",
         [this] { FittedBolus(); },
         [this] { return TypeInBox(QStringLiteral("txt1E3(0)"), QStringLiteral("0")); },
         {{"mouse", Way::Mouse, "cmd1E3"}, {"access key", Way::Keys, "cmd1E3", Alt(Qt::Key_U)}},
         noFitRefusing,
         true,
         {anotherWindow}},
        {"Curve Fitting of a skin profile",
         [this] { FittedSkinProfile(); },
         [this] { return TypeInBox(QStringLiteral("txt1E4(0)"), QStringLiteral("0")); },
         {{"mouse", Way::Mouse, "cmd1E4"}, {"access key", Way::Keys, "cmd1E4", Alt(Qt::Key_U)}},
         noFitRefusing,
         true,
         {anotherWindow}},
        {"Graph for All Data",
         [this] { FittedRelease(); },
         [this] { return TypeInBox(QStringLiteral("txt1E1(0)"), QStringLiteral("0.06")); },
         {{"mouse", Way::Mouse, "cmdG(4)"}, {"access key", Way::Keys, "cmdG(4)", Alt(Qt::Key_V)}},
         [noReleaseFit](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             noReleaseFit(o, 0.06);
         },
         true,
         both},
        {"Deconvolution",
         [this] { DeconvolvedTransdermal(); },
         [this] { return TypeInBox(QStringLiteral("txt4E2(6)"), QStringLiteral("0")); },
         {{"mouse", Way::Mouse, "cmd4E22"}, {"access key", Way::Keys, "cmd4E22", Alt(Qt::Key_V)}},
         [](const Outcome& o) {
             EXPECT_EQ(o.told.size(), 1) << o.told.join(" | ").toStdString();
             EXPECT_FALSE(HasDeconvolution(Model()));
             const ModelState saved = o.saved();
             EXPECT_EQ(saved.FitCoef[6], 0);
             EXPECT_FALSE(HasDeconvolution(saved));
         },
         true,
         both},
        {"Mean and Error",
         [this] {
             OpenDataCase(0, 0);
             Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn,
                   QStringLiteral("0\t1\t2\t3\n1\t4\t5\t6\n2\t7\t8\t9\n"));
         },
         [this]() -> QWidget* {
             Activate(m_form.get());
             auto* grid = Ctl<QTableView>(QStringLiteral("msgE(0)"));
             grid->setFocus();
             grid->setCurrentIndex(grid->model()->index(1, ObservedTableModel::kFirstValueColumn));
             QTest::keyClicks(grid, QStringLiteral("3e"));
             return grid;
         },
         {{"mouse", Way::Mouse, "cmd0E"}, {"access key", Way::Keys, "cmd0E", Alt(Qt::Key_M)}},
         [this](const Outcome& o) {
             ASSERT_EQ(o.told.size(), 1);
             EXPECT_TRUE(o.told[0].endsWith(QStringLiteral("\"3e\" is not a number."))) << o.told[0].toStdString();
             const auto* cells = qobject_cast<ObservedTableModel*>(Ctl<QTableView>(QStringLiteral("msgE(0)"))->model());
             ASSERT_NE(cells, nullptr);
             EXPECT_FALSE(cells->IsEditing());
             EXPECT_EQ(cells->Value(1, ObservedTableModel::kFirstValueColumn), 4.0);
         },
         false},
        // A number not yet finished ("1e" on the way to "1e4") is no number: leaving its box is
        // refused with the warning that names the box, so the command does not run and the
        // estimates of the thickness before stand.
        {"Calculate Parameters with a number not yet finished",
         oneLayer,
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "cmd4E0"}, {"access key", Way::Keys, "cmd4E0", Alt(Qt::Key_P)}},
         unfinishedRefused,
         false},
        {"Save As with a number not yet finished",
         oneLayer,
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"shortcut", Way::Keys, "FileSave", Ctrl(Qt::Key_S)},
          {"menu by mouse", Way::MenuByMouse, "FileSave"},
          {"menu by keys", Way::MenuByKeys, "FileSave", Menu(Qt::Key_F, Qt::Key_S)},
          {"toolbar", Way::Mouse, "tlbMenu(2)"}},
         unfinishedRefused,
         false},
        {"Print with a number not yet finished",
         oneLayer,
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"shortcut", Way::Keys, "FilePrint", Ctrl(Qt::Key_P)},
          {"menu by mouse", Way::MenuByMouse, "FilePrint"},
          {"menu by keys", Way::MenuByKeys, "FilePrint", Menu(Qt::Key_F, Qt::Key_P)},
          {"toolbar", Way::Mouse, "tlbMenu(4)"}},
         unfinishedRefused,
         false},
        {"Back with a number not yet finished",
         oneLayer,
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "cmdBack"}, {"access key", Way::Keys, "cmdBack", Alt(Qt::Key_B)}},
         [&](const Outcome& o) {
             unfinishedRefused(o);
             EXPECT_EQ(Step(), 2);
         },
         false},
        {"Add Data with a number not yet finished",
         oneLayer,
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "cmdAdd"}, {"access key", Way::Keys, "cmdAdd", Alt(Qt::Key_A)}},
         [&](const Outcome& o) {
             unfinishedRefused(o);
             EXPECT_EQ(Tabs()->count(), 1);
         },
         false},
        {"Graph page with a number not yet finished",
         oneLayer,
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "sstD(1)", {}, 1}, {"access key", Way::Keys, "sstD(1)", Alt(Qt::Key_G)}},
         [&](const Outcome& o) {
             unfinishedRefused(o);
             EXPECT_EQ(Ctl<TabControl>(QStringLiteral("sstD(1)"))->currentIndex(), 4);
         },
         false},
        // The case tab is no button: its click leaves the box as a button's does, so the case
        // shown, its analyses and the tab selected stay as they were.
        {"Case tab with a number not yet finished",
         [&] {
             SecondCaseBehind();
             oneLayer();
         },
         [this] { return TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "tbsD", {}, 1}},
         [&](const Outcome& o) {
             unfinishedRefused(o);
             EXPECT_EQ(Tabs()->currentIndex(), 0);
             EXPECT_EQ(Model().DataType, 1);
         },
         false},
        {"Graph for All Data with a number not yet finished",
         [this] { FittedRelease(); },
         [this] { return TypeInBox(QStringLiteral("txt1E1(0)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "cmdG(4)"}, {"access key", Way::Keys, "cmdG(4)", Alt(Qt::Key_V)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told,
                       QStringList{QStringLiteral("Thickness of Matrix, L [cm]: \"1e\" is not a number this box "
                                                  "can hold. Enter the valid value (> 0).")});
             EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt1E1(0)"))->text(), QStringLiteral("1e"));
             EXPECT_TRUE(HasCurveFit(Model()));
             EXPECT_EQ(Model().MatrixThickness, 0.05);
             EXPECT_NE(Ctl<QLabel>(QStringLiteral("lbl1E1"))->text(), QString());
         },
         false},
        // A parameter page refuses the box once, naming it, by the tab of another case and by
        // Back alike; the case keeps its Cs.
        {"Case tab with a number not yet finished on a parameter page",
         [this] {
             SecondCaseBehind();
             SimulationPage(3, 1);
         },
         [this] { return TypeInBox(QStringLiteral("txt3P(4)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "tbsD", {}, 1}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList{QStringLiteral("Skin Surface Concentration, Cs: \"1e\" is not a number "
                                                          "this box can hold. Enter the valid value (> 0).")});
             EXPECT_EQ(Tabs()->currentIndex(), 0);
             EXPECT_EQ(Step(), 1);
             EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))->text(), QStringLiteral("1e"));
             EXPECT_EQ(Model().SkinParams.SurfaceConc, DefaultPageRecords().SkinParams.SurfaceConc);
         },
         false},
        {"Back with a number not yet finished on a parameter page",
         [this] { SimulationPage(3, 1); },
         [this] { return TypeInBox(QStringLiteral("txt3P(4)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "cmdBack"}, {"access key", Way::Keys, "cmdBack", Alt(Qt::Key_B)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList{QStringLiteral("Skin Surface Concentration, Cs: \"1e\" is not a number "
                                                          "this box can hold. Enter the valid value (> 0).")});
             EXPECT_EQ(Step(), 1);
             EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))->text(), QStringLiteral("1e"));
         },
         false},
        // A page box holding a number not yet finished fails its page: Next waits, naming the
        // box, and the case keeps the Cs it had.
        {"Next with a number not yet finished",
         [this] { SimulationPage(3, 1); },
         [this] { return TypeInBox(QStringLiteral("txt3P(4)"), QStringLiteral("1e")); },
         {{"mouse", Way::Mouse, "cmdNext"}, {"access key", Way::Keys, "cmdNext", Alt(Qt::Key_N)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_EQ(Step(), 1);
             EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))->text(), QStringLiteral("1e"));
             EXPECT_EQ(Model().SkinParams.SurfaceConc, DefaultPageRecords().SkinParams.SurfaceConc);
             EXPECT_TRUE(Ctl<QLabel>(QStringLiteral("lblWanted"))
                             ->toolTip()
                             .contains(QStringLiteral("Skin Surface Concentration, Cs")))
                 << Ctl<QLabel>(QStringLiteral("lblWanted"))->toolTip().toStdString();
         },
         false},
        {"Next",
         [this] { SimulationPage(0, 1); },
         [this] { return TypeInBox(QStringLiteral("txt0P"), QStringLiteral("36")); },
         {{"mouse", Way::Mouse, "cmdNext"}, {"access key", Way::Keys, "cmdNext", Alt(Qt::Key_N)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_EQ(Step(), 2);
             EXPECT_EQ(Model().Schedule.CalcLength, 36);
             EXPECT_EQ(o.saved().Schedule.CalcLength, 36);
         }},
        // The in vitro calculator of one layer: L 0.002 cm, J 5 mcg/cm2/h and lag 2 h give
        // D = 9.259259E-11 cm2/s and Cs = 30000 mcg/mL, the lag typed last.
        {"In vitro calculator: Calculate Parameters",
         [this] {
             SimulationPage(3, 1);
             Click(QStringLiteral("cmd3P(0)"));
             ASSERT_NE(LastAid(), nullptr);
             SetAidBox(LastAid(), "txtV(6)", "0.002");
             SetAidBox(LastAid(), "txtV(7)", "5");
         },
         [this] { return TypeInAid(LastAid(), QStringLiteral("txtV(8)"), QStringLiteral("2")); },
         {{"mouse", Way::Mouse, "cmdCalc"}, {"access key", Way::Keys, "cmdCalc", Alt(Qt::Key_P)}},
         [](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_NEAR(ShownIn(LastAid(), "lblP(4)"), 9.259259259259259e-11, 1e-5 * 9.259259259259259e-11);
             EXPECT_NEAR(ShownIn(LastAid(), "lblP(5)"), 30000, 1e-5 * 30000);
         },
         true,
         {anotherWindow}},
        // The predictive model of one layer: Cs calculated again from a Dsc typed over the one
        // estimated gives the flux of the boxes, Cs = J h / D = 1.5 mcg/cm2/h x 0.002 cm /
        // (3E-10 cm2/s x 3600 s/h) = 2777.78 mcg/mL.
        {"Predictive model: Calculate Cs",
         [this] {
             SimulationPage(3, 1);
             Click(QStringLiteral("cmd3P(1)"));
             QWidget* aid = LastAid();
             ASSERT_NE(aid, nullptr);
             SetAidBox(aid, "txtE(0)", "250");
             aid->findChild<QPushButton*>(QStringLiteral("cmdCalcP(0)"))->click();
             SetAidBox(aid, "txtE(3)", "0.002");
             SetAidBox(aid, "txtE(5)", "1.5");
             aid->findChild<QPushButton*>(QStringLiteral("cmdCalcP(3)"))->click();
             ASSERT_GT(ShownIn(aid, "txtP(3)"), 0);
         },
         [this] { return TypeInAid(LastAid(), QStringLiteral("txtP(0)"), QStringLiteral("3e-10")); },
         {{"mouse", Way::Mouse, "cmdCalcP(3)"}, {"access key", Way::Keys, "cmdCalcP(3)", Alt(Qt::Key_S)}},
         [](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_NEAR(ShownIn(LastAid(), "txtP(3)"), 1.5 * 0.002 / (3e-10 * 3600), 1e-5 * 2777.78);
         },
         true,
         {anotherWindow}},
        // The thickness typed over the one the Cs was predicted from: OK takes the Dsc still
        // standing to the page, never the Cs of the thickness before.
        {"Predictive model: OK",
         [this] {
             SimulationPage(3, 1);
             Click(QStringLiteral("cmd3P(1)"));
             QWidget* aid = LastAid();
             ASSERT_NE(aid, nullptr);
             SetAidBox(aid, "txtE(0)", "250");
             aid->findChild<QPushButton*>(QStringLiteral("cmdCalcP(0)"))->click();
             SetAidBox(aid, "txtE(3)", "0.002");
             SetAidBox(aid, "txtE(5)", "1.5");
             aid->findChild<QPushButton*>(QStringLiteral("cmdCalcP(3)"))->click();
             ASSERT_GT(ShownIn(aid, "txtP(3)"), 0);
             aid->findChild<QCheckBox*>(QStringLiteral("chkP(0)"))->setChecked(true);
             aid->findChild<QCheckBox*>(QStringLiteral("chkP(3)"))->setChecked(true);
         },
         [this] { return TypeInAid(LastAid(), QStringLiteral("txtE(3)"), QStringLiteral("0.004")); },
         {{"mouse", Way::Mouse, "cmdOK"}, {"access key", Way::Keys, "cmdOK", Alt(Qt::Key_O)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_EQ(OpenAid<frmESPP2>(), nullptr);
             EXPECT_GT(ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(0)"))).value_or(0), 0);
             EXPECT_EQ(ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))),
                       DefaultPageRecords().SkinParams.SurfaceConc);
         },
         true,
         {anotherWindow}},
        // The PK calculator: dose 10 mg over A 100 and B 50 ng/mL gives V1 = 10 mg / 150 ng/mL
        // = 66666.7 mL; A typed last.
        {"PK calculator: Calculate",
         [this] {
             SimulationPage(4, 0);
             Choose(QStringLiteral("cbo4P(0)"), 0);
             Choose(QStringLiteral("cbo4P(1)"), 2);
             Click(QStringLiteral("cmd4P(1)"));
             QWidget* aid = LastAid();
             ASSERT_NE(aid, nullptr);
             SetAidBox(aid, "txtP(0)", "10");
             SetAidBox(aid, "txtP(2)", "50");
             SetAidBox(aid, "txtP(4)", "2");
             SetAidBox(aid, "txtP(5)", "0.2");
         },
         [this] { return TypeInAid(LastAid(), QStringLiteral("txtP(1)"), QStringLiteral("100")); },
         {{"mouse", Way::Mouse, "cmdCalc"}, {"access key", Way::Keys, "cmdCalc", Alt(Qt::Key_A)}},
         [](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_NEAR(ShownIn(LastAid(), "lblPP(0)"), 1e7 / 150, 1e-5 * 1e7 / 150);
         }},
        {"Cs profile editor: OK",
         [this] {
             SimulationPage(3, 1);
             Click(QStringLiteral("cmd3P(2)"));
             ASSERT_NE(LastAid(), nullptr);
         },
         [this]() -> QWidget* {
             QWidget* aid = LastAid();
             auto* grid = aid->findChild<QTableWidget*>(QStringLiteral("msgF"));
             EXPECT_NE(grid, nullptr);
             if (grid == nullptr)
                 return nullptr;
             Activate(aid);
             grid->setFocus();
             grid->setCurrentCell(1, 1);
             QTest::keyClicks(grid, QStringLiteral("0.5"));
             return grid;
         },
         {{"mouse", Way::Mouse, "cmdOK"}, {"access key", Way::Keys, "cmdOK", Alt(Qt::Key_O)}},
         [](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             ASSERT_FALSE(Model().SkinParams.SurfaceConcRatio.empty());
             EXPECT_EQ(Model().SkinParams.SurfaceConcRatio[0], 0.5);
         }},
        // The skin permeation browser: the second entry of the shipped file, one layer.
        {"Skin permeation browser: Input",
         [this] {
             SimulationPage(3, 1);
             Click(QStringLiteral("cmd3P(3)"));
             ASSERT_NE(LastAid(), nullptr);
         },
         [this]() -> QWidget* {
             QWidget* aid = LastAid();
             auto* list = aid->findChild<QListWidget*>();
             EXPECT_NE(list, nullptr);
             if (list == nullptr)
                 return nullptr;
             Activate(aid);
             list->setFocus();
             list->setCurrentRow(1);
             return list;
         },
         {{"mouse", Way::Mouse, "cmdOK"}, {"access key", Way::Keys, "cmdOK", Alt(Qt::Key_I)}},
         [this](const Outcome& o) {
             EXPECT_EQ(o.told, QStringList());
             EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt3P(3)"))->text(), QStringLiteral("9.25926E-09"));
             EXPECT_EQ(Ctl<QLineEdit>(QStringLiteral("txt3P(4)"))->text(), QStringLiteral("3.00000E+03"));
         }},
    };
    for (const Row& r : rows)
        RunRoads(r);
}

// A close request while a box holds a number not yet finished refuses the box, once, naming it:
// no question about the changed case follows, and the case, the D and Cs calculated and the
// page stay as they were. With a finished number still being typed into, the question comes,
// and after Cancel the page still shows the D and Cs beside the thickness it holds: asking
// changed nothing.
TEST_F(CommandRoadTest, ACloseRequestTakesTheBoxAsLeavingItDoesAndItsCancelChangesNothing)
{
    Fresh();
    {
        Teller yes;
        OneLayerWithEstimates();
    }
    ASSERT_FALSE(HasFatalFailure());
    const EstimationDataRecord before = Model().EstimationData;
    const QStringList labels = {Ctl<QLabel>(QStringLiteral("lbl4E0(0)"))->text(),
                                Ctl<QLabel>(QStringLiteral("lbl4E0(1)"))->text()};
    const auto shownAsBefore = [&] {
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_EQ(Model().EstimationData.ThicknessSC, before.ThicknessSC);
        EXPECT_EQ(Model().EstimationData.Dsc, before.Dsc);
        EXPECT_EQ(Model().EstimationData.Cs, before.Cs);
        EXPECT_EQ(QStringList({Ctl<QLabel>(QStringLiteral("lbl4E0(0)"))->text(),
                               Ctl<QLabel>(QStringLiteral("lbl4E0(1)"))->text()}),
                  labels);
    };
    QLineEdit* box = qobject_cast<QLineEdit*>(TypeInBox(QStringLiteral("txt4E0(0)"), QStringLiteral("1e")));
    ASSERT_NE(box, nullptr);
    {
        MessageAnswerer cancel(QMessageBox::Cancel);
        m_form->close();
        QApplication::processEvents();
        EXPECT_EQ(cancel.Texts(), QStringList{QStringLiteral("Thickness of Skin [cm]: \"1e\" is not a number this box "
                                                             "can hold. Enter the valid value (> 0).")});
    }
    shownAsBefore();
    EXPECT_EQ(box->text(), QStringLiteral("1e"));
    EXPECT_EQ(m_form->focusWidget(), box);

    Activate(m_form.get());
    Type(QStringLiteral("txt4E0(0)"), QStringLiteral("0.004"));
    ASSERT_TRUE(box->hasFocus());
    {
        MessageAnswerer cancel(QMessageBox::Cancel);
        m_form->close();
        QApplication::processEvents();
        ASSERT_EQ(cancel.Texts().size(), 1);
        EXPECT_TRUE(cancel.Texts()[0].startsWith(QStringLiteral("The case PMSD001 has changed")))
            << cancel.Texts()[0].toStdString();
    }
    shownAsBefore();
    EXPECT_EQ(box->text(), QStringLiteral("0.004"));
}

// What the user sees of a control typed into: its text, and a box's cursor and selection or a
// grid's current cell.
QString SeenIn(QWidget* control, const QString& shown)
{
    if (const auto* box = qobject_cast<QLineEdit*>(control))
        return QStringLiteral("\"%1\", cursor %2, selected \"%3\"")
            .arg(shown)
            .arg(box->cursorPosition())
            .arg(box->selectedText());
    if (const auto* grid = qobject_cast<QAbstractItemView*>(control))
        return QStringLiteral("\"%1\", cell (%2, %3)")
            .arg(shown)
            .arg(grid->currentIndex().row())
            .arg(grid->currentIndex().column());
    return shown;
}

// Counts the times the command of `road` is given: the access key of the tab already shown turns
// no tab, so its own key is counted.
std::unique_ptr<QSignalSpy> SpyOnGiven(QObject* target, const Road& road)
{
    if (qobject_cast<TabControl*>(target) != nullptr && road.way == Way::Keys) {
        for (QShortcut* key : target->findChildren<QShortcut*>())
            if (key->key() == road.keys)
                return std::make_unique<QSignalSpy>(key, &QShortcut::activated);
        return nullptr;
    }
    return SpyOn(target);
}

// Clicks `control` as the user enters it with the mouse: a box where it is, a grid on its
// current cell.
void ClickInto(QWidget* control)
{
    if (auto* grid = qobject_cast<QAbstractItemView*>(control)) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton);
}

// Keys typed on into a control the command gave back: a box, a cell of the schedule or a cell
// of the data grid, each entered as Tab enters it.
class TypingOnTest : public CommandRoadTest {
protected:
    // A new session with `prepare` done in it.
    void Session(const std::function<void()>& prepare)
    {
        Fresh();
        Teller yes;
        prepare();
    }

    // A box entered by Tab selects its text once the focus is in, before the user's first key.
    QWidget* EnterBox(const char* name)
    {
        Activate(m_form.get());
        auto* box = Ctl<QLineEdit>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        if (box == nullptr)
            return nullptr;
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->selectedText(), box->text());
        return box;
    }

    QWidget* EnterCell(const char* grid, int row, int column)
    {
        Activate(m_form.get());
        auto* view = Ctl<QAbstractItemView>(QString::fromLatin1(grid));
        EXPECT_NE(view, nullptr) << grid;
        if (view == nullptr)
            return nullptr;
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(row, column));
        return view;
    }

    QString CellText(const char* grid, int row, int column)
    {
        return Ctl<QAbstractItemView>(QString::fromLatin1(grid))->model()->index(row, column).data().toString();
    }

    // Three points of three replicates on the data sheet of in vitro permeation.
    void DataOnSheet()
    {
        OpenDataCase(0, 0);
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn,
              QStringLiteral("0\t1\t2\t3\n1\t4\t5\t6\n2\t7\t8\t9\n"));
    }

    // Gives the command of `road` in the main window and waits until it is given; nothing may
    // be told.
    void GiveInMainWindow(const Road& road)
    {
        Teller told;
        QObject* target = m_form->findChild<QObject*>(QString::fromLatin1(road.target));
        ASSERT_NE(target, nullptr) << road.target;
        const std::unique_ptr<QSignalSpy> given = SpyOnGiven(target, road);
        ASSERT_NE(given, nullptr) << road.target;
        Give(road, m_form.get(), told, true);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(QTest::qWaitFor([&] { return given->count() > 0; }, kEventWaitMs));
        EXPECT_EQ(given->count(), 1);
        QApplication::processEvents();
        EXPECT_EQ(told.Texts(), QStringList());
    }
};

// A command given by a key, a menu or a toolbar button while a box or grid cell is being typed
// into hands the focus back to it exactly as it was: the typing goes on where it stopped (no
// select-all of the box, no new start of the cell), and the user's undo (Ctrl+Z in a box, Escape
// in a cell) gives back what it gives without the command between. The mouse's click on a
// button that takes the focus leaves the control; the user who clicks back into it enters it,
// and what is typed then replaces its text. Save As leaves the box as it was beneath its
// window, for the keys given to the box. On the parameter step the only shortcuts (Save As,
// Print) are off, so the schedule has no shortcut road.
TEST_F(TypingOnTest, ACommandByKeyMenuOrToolbarHandsTheControlBackAsItWas)
{
    // Online Help opens its page in the user's browser, here nowhere: the focus stays in the window.
    SetHelpPageOpener([](const QString&, const std::function<void()>&) {});
    const auto browserAgain = qScopeGuard([] { SetHelpPageOpener(nullptr); });
    const Road helpByMouse = {"menu by mouse", Way::MenuByMouse, "HelpHelp"};
    const Road helpByKeys = {"menu by keys", Way::MenuByKeys, "HelpHelp", Menu(Qt::Key_H, Qt::Key_H)};
    const Road helpOnToolbar = {"toolbar", Way::Mouse, "tlbMenu(10)"};
    struct TypingRow {
        const char* control;
        std::function<void()> prepare;    // the case and its page
        std::function<QWidget*()> enter;  // enters the control; returns it
        std::function<QString()> shown;   // the text the control shows
        QString first;                    // typed before the command
        QString more;                     // typed after it
        QKeyCombination undo;             // the user's undo of the edit
        std::vector<Road> roads;
    };
    const TypingRow rows[] = {
        {"a number box",
         [this] { OneLayerWithEstimates(); },
         [this] { return EnterBox("txt4E0(0)"); },
         [this] { return Ctl<QLineEdit>(QStringLiteral("txt4E0(0)"))->text(); },
         QStringLiteral("0.01"),
         QStringLiteral("5"),
         Qt::CTRL | Qt::Key_Z,
         {{"access key", Way::Keys, "cmd4E0", Alt(Qt::Key_P)},
          {"shortcut", Way::Keys, "FileSave", Ctrl(Qt::Key_S)},
          helpByMouse,
          helpByKeys,
          helpOnToolbar,
          {"mouse", Way::Mouse, "cmd4E0", {}, -1, true}}},
        {"a Removal Time cell of the TTS Application page",
         [this] { SimulationPage(0, 1); },
         [this] { return EnterCell("msg0P", 1, kScheduleRemoveColumn); },
         [this] { return CellText("msg0P", 1, kScheduleRemoveColumn); },
         QStringLiteral("3"),
         QStringLiteral("6"),
         QKeyCombination(Qt::Key_Escape),
         {{"access key of the tab shown", Way::Keys, "sstP", Alt(Qt::Key_A)}, helpByMouse, helpByKeys, helpOnToolbar}},
        {"a data grid cell",
         [this] { DataOnSheet(); },
         [this] { return EnterCell("msgE(0)", 1, ObservedTableModel::kFirstValueColumn); },
         [this] { return CellText("msgE(0)", 1, ObservedTableModel::kFirstValueColumn); },
         QStringLiteral("3"),
         QStringLiteral("6"),
         QKeyCombination(Qt::Key_Escape),
         {{"access key of the tab shown", Way::Keys, "sstD(1)", Alt(Qt::Key_D)},
          {"shortcut", Way::Keys, "EditCopy", Ctrl(Qt::Key_C)},
          {"menu by mouse", Way::MenuByMouse, "EditCopy"},
          {"menu by keys", Way::MenuByKeys, "EditCopy", Menu(Qt::Key_E, Qt::Key_C)},
          {"toolbar", Way::Mouse, "tlbMenu(7)"},
          {"mouse", Way::Mouse, "cmd0E", {}, -1, true}}},
    };
    for (const TypingRow& r : rows) {
        SCOPED_TRACE(r.control);
        // The same keys without a command between: what the undo gives back after them.
        Session(r.prepare);
        if (HasFatalFailure())
            return;
        QWidget* control = r.enter();
        ASSERT_NE(control, nullptr);
        const QString before = r.shown();
        QTest::keyClicks(control, r.first + r.more);
        ASSERT_EQ(r.shown(), r.first + r.more);
        QTest::keyClick(control, r.undo.key(), r.undo.keyboardModifiers());
        const QString undone = r.shown();
        ASSERT_NE(undone, r.first + r.more);

        for (const Road& road : r.roads) {
            SCOPED_TRACE(road.name);
            Session(r.prepare);
            if (HasFatalFailure())
                return;
            control = r.enter();
            ASSERT_NE(control, nullptr);
            ASSERT_EQ(r.shown(), before);
            QTest::keyClicks(control, r.first);
            const QString seen = SeenIn(control, r.shown());
            GiveInMainWindow(road);
            if (HasFatalFailure())
                return;
            if (road.leaves) {
                EXPECT_NE(m_form->focusWidget(), control);
                ClickInto(control);
                EXPECT_EQ(QApplication::focusWidget(), control);
                QApplication::processEvents();
                QTest::keyClicks(control, r.more);
                EXPECT_EQ(r.shown(), r.more);
            } else {
                EXPECT_EQ(m_form->focusWidget(), control);
                EXPECT_EQ(SeenIn(control, r.shown()), seen);
                QTest::keyClicks(control, r.more);
                EXPECT_EQ(r.shown(), r.first + r.more);
                QTest::keyClick(control, r.undo.key(), r.undo.keyboardModifiers());
                EXPECT_EQ(r.shown(), undone);
            }
            if (frmFSAVE* save = FileSaveForm(); save->isVisible())
                save->cmdCancel_Click();
        }
    }
}

// A command that writes the box being typed into while the focus stays in it selects what it
// wrote, so that the value typed next replaces it instead of being put after it (a value 10^n
// too large): the predictive model's Calculate by its access key, in the box of the result it
// writes. Cs = Cd/Kds has no road that keeps the focus in the Cs box: the mouse's click takes it
// to the button, and the user who clicks back into the box enters it. The user's own paste into
// the box, by its shortcut or by the box's own menu, is no text the program wrote: the typing goes
// on after it. (The Edit menu and the toolbar paste into data grids only; they are off while a
// box has the focus.)
TEST_F(TypingOnTest, ACommandThatWritesTheBoxTypedIntoSelectsWhatItWrote)
{
    // The predictive model opened over the Cs page of the two-layer skin, `text` typed into its
    // box `input`.
    const auto predictiveModel = [this](const char* input, const char* text) {
        return [this, input, text]() -> QWidget* {
            SimulationPage(3, 0);
            Activate(m_form.get());
            Click(QStringLiteral("cmd3P(1)"));
            QWidget* aid = LastAid();
            EXPECT_NE(aid, nullptr) << "the predictive model";
            if (aid == nullptr)
                return nullptr;
            // The box it opens in is selected before the user's first key.
            Activate(aid);
            QApplication::processEvents();
            TypeInAid(aid, QString::fromLatin1(input), QString::fromLatin1(text));
            return aid;
        };
    };
    // Cs = Cd/Kds of a drug dissolved in the matrix: Cd 2 on the Formulation page and Kds 4
    // give Cs = 2/4 = 0.5 in the unit of Cd.
    const auto dissolvedMatrix = [this]() -> QWidget* {
        Click(QStringLiteral("optMode(0)"));
        Click(QStringLiteral("optM0(1)"));
        Click(QStringLiteral("optM02(1)"));
        Click(QStringLiteral("cmdNext"));
        EXPECT_EQ(Step(), 1);
        Turn(QStringLiteral("sstP"), 1);
        Type(QStringLiteral("txt1P(3)"), QStringLiteral("2"));
        Type(QStringLiteral("txt1P(2)"), QStringLiteral("4"));
        Turn(QStringLiteral("sstP"), 3);
        return m_form.get();
    };
    struct WrittenRow {
        const char* command;
        std::function<QWidget*()> prepare;  // the case and the window the box is in
        const char* box;                    // entered, then typed into
        Road road;                          // gives the command in the box's window
        double written;                     // the value the command writes, 0 for one worked out
    };
    const WrittenRow rows[] = {
        {"the predictive model's Calculate Dsc by its access key",
         predictiveModel("txtE(0)", "300"),
         "txtP(0)",
         {"access key", Way::Keys, "cmdCalcP(0)", Alt(Qt::Key_D)},
         0},
        {"the predictive model's Calculate Ksc/vs by its access key",
         predictiveModel("txtE(2)", "10"),
         "txtP(2)",
         {"access key", Way::Keys, "cmdCalcP(2)", Alt(Qt::Key_K)},
         0},
        {"Cs=Cd/Kds by the mouse", dissolvedMatrix, "txt3P(4)", {"mouse", Way::Mouse, "cmd3P(4)", {}, -1, true}, 0.5},
    };
    for (const WrittenRow& r : rows) {
        SCOPED_TRACE(r.command);
        QWidget* window = nullptr;
        Session([&] { window = r.prepare(); });
        if (HasFatalFailure())
            return;
        ASSERT_NE(window, nullptr);
        Activate(window);
        auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(r.box));
        ASSERT_NE(box, nullptr) << r.box;
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral("15"));
        ASSERT_EQ(box->text(), QStringLiteral("15"));
        {
            Teller told;
            QObject* target = window->findChild<QObject*>(QString::fromLatin1(r.road.target));
            ASSERT_NE(target, nullptr) << r.road.target;
            const std::unique_ptr<QSignalSpy> given = SpyOn(target);
            ASSERT_NE(given, nullptr);
            Give(r.road, window, told, true);
            if (HasFatalFailure())
                return;
            // An access key's click comes a moment after the key.
            ASSERT_EVENTUALLY(given->count() > 0);
            QApplication::processEvents();
            EXPECT_EQ(told.Texts(), QStringList());
        }
        const QString written = box->text();
        const std::optional<double> value = ReadTextBoxDouble(box);
        ASSERT_TRUE(value.has_value()) << written.toStdString();
        EXPECT_NE(*value, 15);
        if (r.written != 0) {
            EXPECT_NEAR(*value, r.written, 1e-12);
        }
        if (r.road.leaves) {
            EXPECT_NE(QApplication::focusWidget(), box);
            window->grab().save(ShotPath(QStringLiteral("command_roads_cs_from_cd_and_kds")));
            ClickInto(box);
            QApplication::processEvents();
            window->grab().save(ShotPath(QStringLiteral("command_roads_cs_clicked_into")));
        } else if (&r == rows) {
            window->grab().save(ShotPath(QStringLiteral("command_roads_box_written_by_calculate")));
        }
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(SeenIn(box, box->text()),
                  QStringLiteral("\"%1\", cursor %2, selected \"%1\"").arg(written).arg(written.size()));
        QTest::keyClicks(box, QStringLiteral("100"));
        EXPECT_EQ(box->text(), QStringLiteral("100"));
    }

    // The user's own paste, by its shortcut or by the box's own menu by the mouse.
    struct PasteRoad {
        const char* name;
        std::function<void(QLineEdit*)> paste;
    };
    const PasteRoad pastes[] = {
        {"Ctrl+V", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"the box's own menu",
         [](QLineEdit* box) {
             // The menu runs until an item is chosen: its Paste is clicked once it is up.
             QTimer chooser;
             bool chosen = false;
             QObject::connect(&chooser, &QTimer::timeout, [&chosen] {
                 // Clicked once the system has given the menu the focus, as a user clicks a menu
                 // shown: a click before that leaves the window's activation to come after the menu.
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 if (menu == nullptr || chosen || QGuiApplication::focusWindow() != menu->windowHandle())
                     return;
                 QAction* paste = nullptr;
                 for (QAction* item : menu->actions())
                     if (item->text().startsWith(QStringLiteral("&Paste")))
                         paste = item;
                 chosen = true;
                 ASSERT_NE(paste, nullptr);
                 QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
             });
             chooser.start(5);
             // The right button's press asks the box for its menu where it was pressed.
             const QPoint at = box->rect().center();
             QContextMenuEvent asked(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
             QApplication::sendEvent(box, &asked);
             ASSERT_EVENTUALLY(chosen && QApplication::activePopupWidget() == nullptr);
         }},
    };
    for (const PasteRoad& p : pastes) {
        SCOPED_TRACE(p.name);
        Session([this] { SimulationPage(3, 1); });
        if (HasFatalFailure())
            return;
        auto* box = qobject_cast<QLineEdit*>(EnterBox("txt3P(4)"));
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, QStringLiteral("15"));
        EXPECT_FALSE(m_form->findChild<QAction*>(QStringLiteral("EditPaste"))->isEnabled());
        EXPECT_FALSE(m_form->findChild<QAction*>(QStringLiteral("tlbMenu(8)"))->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("2"));
        p.paste(box);
        if (HasFatalFailure())
            return;
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(SeenIn(box, box->text()), QStringLiteral("\"152\", cursor 3, selected \"\""));
        QTest::keyClicks(box, QStringLiteral("0"));
        EXPECT_EQ(box->text(), QStringLiteral("1520"));
    }
}

// An aid or command that writes a box the value it already shows hands the box back selected, as
// one that writes a new value does: the key typed next replaces the value instead of going into
// it (2.40000E+032 taken for a Cs of 2.40000E+03). The box is entered (Tab, Shift+Tab) after the
// first write and the aid given again by its access key in it, or "15" is typed for a new value;
// the box comes back with its window (the aid's Input or OK, the Import's Open), or, in the
// predictive model, keeps the focus while its Calculate writes it by the access key, or is
// clicked back into after its Calculate by the mouse. Under a point and a comma separator.
TEST_F(TypingOnTest, AnAidWritingTheValueShownHandsTheBoxBackSelected)
{
    const auto pressInAid = [](const std::vector<std::pair<const char*, const char*>>& typed,
                               const std::vector<const char*>& pressed) {
        return [typed, pressed] {
            QWidget* aid = LastAid();
            ASSERT_NE(aid, nullptr) << "the aid window";
            for (const auto& [name, text] : typed) {
                auto* box = aid->findChild<QLineEdit*>(QString::fromLatin1(name));
                ASSERT_NE(box, nullptr) << name;
                box->setText(QString::fromLatin1(text).replace(u'.', DecimalSeparator()));
            }
            for (const char* name : pressed) {
                auto* button = aid->findChild<QAbstractButton*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                ASSERT_TRUE(button->isEnabled()) << name;
                if (qobject_cast<QCheckBox*>(button) != nullptr)
                    button->setChecked(true);
                else
                    button->click();
            }
        };
    };
    const auto csPage = [this] { SimulationPage(3, 1); };
    const auto pkPage = [this] {
        SimulationPage(4, 0);
        Choose(QStringLiteral("cbo4P(0)"), 0);
        Choose(QStringLiteral("cbo4P(1)"), 2);
    };
    // The predictive model open over the two-layer Cs page, its molecular weight typed.
    const auto predictiveModel = [this] {
        SimulationPage(3, 0);
        Click(QStringLiteral("cmd3P(1)"));
        ASSERT_NE(LastAid(), nullptr);
        SetAidBox(LastAid(), "txtE(0)", "300");
    };
    struct AidRow {
        const char* aid;
        std::function<void()> prepare;  // the case, its page and the aid open for a box in it
        const char* box;                // the box written
        bool inAid;                     // the box is the aid's own, else the main window's
        Road road;                      // the command given in the box
        std::function<void()> write;    // in the aid's window: what writes the box and closes it
        double written;                 // the value written, in the unit the box shows
    };
    const AidRow rows[] = {
        // The first entry of the skin permeation data: Cs 2400 mcg/mL.
        {"the skin permeation browser's Input",
         csPage,
         "txt3P(4)",
         false,
         {"access key", Way::Keys, "cmd3P(3)", Alt(Qt::Key_3)},
         pressInAid({}, {"cmdOK"}),
         2400},
        // V1 = 10 mg / (0.1 + 0.05 mcg/mL) = 66666.7 mL, as the literature lists it.
        {"the PK literature browser's Input",
         pkPage,
         "txt4P(0)",
         false,
         {"access key", Way::Keys, "cmd4P(2)", Alt(Qt::Key_6)},
         pressInAid({}, {"cmdOK"}),
         0},
        // The calculator's Cs of one layer is 6 J lag / L = 6 * 5 * 2 / 0.002 = 30000 mcg/mL.
        {"the in vitro calculator's OK",
         csPage,
         "txt3P(4)",
         false,
         {"access key", Way::Keys, "cmd3P(0)", Alt(Qt::Key_V)},
         pressInAid({{"txtV(6)", "0.002"}, {"txtV(7)", "5"}, {"txtV(8)", "2"}}, {"cmdCalc", "cmdOK"}),
         30000},
        {"the predictive model's OK with Apply",
         csPage,
         "txt3P(4)",
         false,
         {"access key", Way::Keys, "cmd3P(1)", Alt(Qt::Key_M)},
         pressInAid({{"txtE(0)", "250"}, {"txtE(3)", "0.002"}, {"txtE(5)", "1.5"}},
                    {"cmdCalcP(0)", "cmdCalcP(3)", "chkP(3)", "cmdOK"}),
         0},
        // Dose 10 mg over A 100 and B 50 ng/mL gives V1 = 10 mg / 150 ng/mL = 66666.7 mL.
        {"the PK calculator's OK",
         pkPage,
         "txt4P(0)",
         false,
         {"access key", Way::Keys, "cmd4P(1)", Alt(Qt::Key_5)},
         pressInAid({{"txtP(0)", "10"}, {"txtP(1)", "100"}, {"txtP(2)", "50"}, {"txtP(4)", "2"}, {"txtP(5)", "0.2"}},
                    {"cmdCalc", "cmdOK"}),
         1e7 / 150},
        // The response saved is the one the page shows: A 10.
        {"the deconvolution's Import",
         [this] {
             DeconvolvedTransdermal();
             SaveAs(QStringLiteral("response"));
         },
         "txt4E2(0)",
         false,
         {"access key", Way::Keys, "cmd4E2", Alt(Qt::Key_I)},
         [this] { OpenInDialog(QStringLiteral("response.pmdt")); },
         10},
        {"the predictive model's Calculate Dsc by its access key",
         predictiveModel,
         "txtP(0)",
         true,
         {"access key", Way::Keys, "cmdCalcP(0)", Alt(Qt::Key_D)},
         {},
         0},
        {"the predictive model's Calculate Dsc by the mouse, then a click back into the box",
         predictiveModel,
         "txtP(0)",
         true,
         {"mouse", Way::Mouse, "cmdCalcP(0)", {}, -1, true},
         {},
         0},
    };
    // The command of `r` given in `box`, which is back in the focus once it has written.
    const auto giveAndBack = [this](const AidRow& r, QLineEdit* box) {
        QWidget* window = box->window();
        QObject* target = window->findChild<QObject*>(QString::fromLatin1(r.road.target));
        ASSERT_NE(target, nullptr) << r.road.target;
        const std::unique_ptr<QSignalSpy> given = SpyOn(target);
        ASSERT_NE(given, nullptr);
        {
            Teller told;
            Give(r.road, window, told, true);
            if (HasFatalFailure())
                return;
            // An access key's click comes a moment after the key.
            ASSERT_EVENTUALLY(given->count() > 0);
            QApplication::processEvents();
            if (r.write) {
                r.write();
                if (HasFatalFailure())
                    return;
                Activate(m_form.get());
            }
            QApplication::processEvents();
            EXPECT_EQ(told.Texts(), QStringList());
        }
        if (r.road.leaves) {
            EXPECT_NE(QApplication::focusWidget(), box);
            ClickInto(box);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), box);
    };
    for (const qint16 comma : {qint16(0), qint16(1)}) {
        for (const bool same : {true, false}) {
            for (const AidRow& r : rows) {
                SCOPED_TRACE(::testing::Message() << r.aid << (same ? ", the value shown" : ", a new value")
                                                  << (comma == 1 ? ", comma" : ", point"));
                Model().DecimalComma = comma;
                Session(r.prepare);
                if (HasFatalFailure())
                    return;
                QLineEdit* box = nullptr;
                if (r.inAid) {
                    QWidget* aid = LastAid();
                    ASSERT_NE(aid, nullptr);
                    Activate(aid);
                    box = aid->findChild<QLineEdit*>(QString::fromLatin1(r.box));
                    ASSERT_NE(box, nullptr) << r.box;
                    box->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                } else {
                    box = qobject_cast<QLineEdit*>(EnterBox(r.box));
                    ASSERT_NE(box, nullptr) << r.box;
                }
                if (same) {
                    // Written once, then entered again as the user does: its text is selected.
                    giveAndBack(r, box);
                    if (HasFatalFailure())
                        return;
                    QTest::keyClick(box, Qt::Key_Tab);
                    QTest::keyClick(box->window()->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                    QApplication::processEvents();
                    ASSERT_EQ(QApplication::focusWidget(), box);
                    ASSERT_EQ(box->selectedText(), box->text());
                } else {
                    QTest::keyClicks(box, QStringLiteral("15"));
                    ASSERT_EQ(box->text(), QStringLiteral("15"));
                }
                const QString before = box->text();
                giveAndBack(r, box);
                if (HasFatalFailure())
                    return;
                const QString written = box->text();
                if (same) {
                    EXPECT_EQ(written, before);
                } else {
                    EXPECT_NE(written, before);
                }
                const std::optional<double> value = ReadTextBoxDouble(box);
                ASSERT_TRUE(value.has_value()) << written.toStdString();
                if (r.written != 0) {
                    EXPECT_NEAR(*value, r.written, 1e-5 * r.written);
                }
                EXPECT_EQ(SeenIn(box, written),
                          QStringLiteral("\"%1\", cursor %2, selected \"%1\"").arg(written).arg(written.size()));
                if (same && comma == 0 && &r == rows)
                    m_form->grab().save(ShotPath(QStringLiteral("command_roads_same_value_written_by_browser")));
                QTest::keyClicks(box, QStringLiteral("2"));
                EXPECT_EQ(box->text(), QStringLiteral("2"));
                {
                    Teller told;
                    QTest::keyClick(box, Qt::Key_Tab);
                    QApplication::processEvents();
                    EXPECT_EQ(told.Texts(), QStringList());
                }
                EXPECT_EQ(ReadTextBoxDouble(box), 2);
                if (r.inAid)
                    LastAid()->close();
            }
        }
    }
    Model().DecimalComma = 0;
}

// A box the Save As command hands back once its dialog has closed is as it was, whether the
// save went through (Enter on the file name) or was given up (Escape): the keys typed on go on
// where the typing stopped.
TEST_F(TypingOnTest, ABoxIsHandedBackAsItWasOnceTheDialogOfItsCommandHasClosed)
{
    struct DialogEnd {
        const char* name;
        Qt::Key key;  // pressed in the dialog's file name box
        bool saved;   // the file was written
    };
    const DialogEnd ends[] = {{"Enter saves", Qt::Key_Return, true}, {"Escape gives up", Qt::Key_Escape, false}};
    for (const DialogEnd& end : ends) {
        SCOPED_TRACE(end.name);
        Session([this] { OneLayerWithEstimates(); });
        if (HasFatalFailure())
            return;
        QWidget* box = EnterBox("txt4E0(0)");
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, QStringLiteral("15"));
        const QString seen = SeenIn(box, QStringLiteral("15"));
        GiveInMainWindow({"shortcut", Way::Keys, "FileSave", Ctrl(Qt::Key_S)});
        if (HasFatalFailure())
            return;
        frmFSAVE* dialog = FileSaveForm();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(m_files.path()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"));
        Activate(dialog);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromLatin1(end.name).section(u' ', 0, 0));
        {
            Teller told;
            QTest::keyClick(name, end.key);
            const QPointer<frmFSAVE> open(dialog);
            ASSERT_EVENTUALLY(open.isNull() || !open->isVisible());
            QApplication::processEvents();
            EXPECT_EQ(told.Texts(), QStringList());
        }
        EXPECT_EQ(QFileInfo::exists(FilePath(QString::fromLatin1(end.name).section(u' ', 0, 0) + ".pmdt")), end.saved);
        Activate(m_form.get());
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(SeenIn(box, qobject_cast<QLineEdit*>(box)->text()), seen);
        QTest::keyClicks(box, QStringLiteral("2"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(box)->text(), QStringLiteral("152"));
    }
}

// A number box the focus comes back to with its window is handed back as the user left it, the
// typing going on where it stopped, wherever the focus went: another window or program, a graph
// window taken to and left, the exit question answered Cancel (of a close request, of Exit by its
// access key or the menu), the window or dialog of a command given while typing in the box (by
// its shortcut, the menu by mouse or keys, the toolbar or an access key: Save As, Print, Open, an
// aid, the help page in the web browser), a menu given up or a command that opens no window and
// then another program. It is selected, so that what is typed next replaces its text, after a
// refusal answered OK (whether leaving the box or the command given in it refused it), and in a
// dialog as it opens. A box the command's dialog wrote (an aid's Input or OK) is selected: what is
// typed next replaces the value written.
// An edit that the window's leaving interrupted is ended, once and with the text as it stands,
// when the box is then left by Tab, Enter or a click; the in vitro Analysis page then drops the D
// and Cs it had worked out for the thickness typed over. A text an aid wrote ends no edit.
// A box of free text (the case's comment, the file name of Save As) keeps its cursor and
// selection whenever its window comes back.
TEST_F(TypingOnTest, ABoxComesBackWithItsWindowAsTheUserLeftItUnlessRefusedOrWritten)
{
    QWidget otherWindow;
    otherWindow.setWindowTitle(QStringLiteral("another program"));
    // Online Help's page takes the focus to the web browser, another program.
    SetHelpPageOpener([](const QString&, const std::function<void()>&) { QApplication::setActiveWindow(nullptr); });
    const auto browserAgain = qScopeGuard([] { SetHelpPageOpener(nullptr); });
    const auto dataPage = [this] { OneLayerWithEstimates(); };
    const auto csPage = [this] { SimulationPage(3, 1); };
    const auto back = [this] { Activate(m_form.get()); };
    // The command of `road` given in the box; `close` then ends the dialog it opened.
    const auto command = [this, back](const Road& road, const std::function<void()>& close) {
        return [this, back, road, close](QLineEdit*) {
            GiveInMainWindow(road);
            if (HasFatalFailure())
                return;
            close();
            back();
        };
    };
    const auto saveAs = [this](Qt::Key key) {
        return [this, key] {
            frmFSAVE* dialog = FileSaveForm();
            ASSERT_TRUE(dialog->isVisible());
            ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(m_files.path()));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"));
            QFile::remove(FilePath(QStringLiteral("handed.pmdt")));
            Activate(dialog);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("handed"));
            QTest::keyClick(name, key);
            const QPointer<frmFSAVE> saveDialog(dialog);
            ASSERT_EVENTUALLY(saveDialog.isNull() || !saveDialog->isVisible());
            EXPECT_EQ(QFileInfo::exists(FilePath(QStringLiteral("handed.pmdt"))), key == Qt::Key_Return);
        };
    };
    const auto printGivenUp = [this] {
        QWidget* print = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("frmPRINT") && top->isVisible())
                print = top;
        ASSERT_NE(print, nullptr) << "the Print dialog";
        auto* cancel = print->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        const QPointer<QWidget> printDialog(print);
        ASSERT_EVENTUALLY(printDialog.isNull() || !printDialog->isVisible());
    };
    const auto openGivenUp = [] {
        frmFOPEN* open = FileOpenForm();
        ASSERT_TRUE(open->isVisible()) << "the Open dialog";
        open->cmdCancel_Click();
        ASSERT_FALSE(open->isVisible());
    };
    const auto aidClosed = [] {
        QWidget* aid = LastAid();
        ASSERT_NE(aid, nullptr) << "the aid window";
        ASSERT_TRUE(aid->isVisible());
        aid->close();
    };
    // The aid's boxes `typed` filled and its buttons `pressed` in turn; the last writes the page
    // and closes the aid.
    using Typed = std::vector<std::pair<const char*, QString>>;
    const auto aidWrites = [](const Typed& typed, const std::vector<const char*>& pressed) {
        return [typed, pressed] {
            QWidget* aid = LastAid();
            ASSERT_NE(aid, nullptr) << "the aid window";
            for (const auto& [name, text] : typed) {
                auto* box = aid->findChild<QLineEdit*>(QString::fromLatin1(name));
                ASSERT_NE(box, nullptr) << name;
                box->setText(text);
            }
            // The calculator tells of skin thicknesses other than those it was given.
            Teller told;
            for (const char* name : pressed) {
                auto* button = aid->findChild<QPushButton*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                ASSERT_TRUE(button->isEnabled()) << name;
                button->click();
            }
            const QPointer<QWidget> open(aid);
            ASSERT_EVENTUALLY(open.isNull() || !open->isVisible());
        };
    };
    // The command of `road` opens an aid that writes `cs` (mcg/mL) into the Cs box, which has
    // the focus, while the main window is away.
    const auto csWrittenBy = [command](const Road& road, const std::function<void()>& write, double cs) {
        const auto given = command(road, write);
        return [given, cs](QLineEdit* box) {
            given(box);
            const std::optional<double> shown = ReadTextBoxDouble(box);
            ASSERT_TRUE(shown.has_value()) << box->text().toStdString();
            EXPECT_NEAR(*shown, cs, 1e-5 * cs) << box->text().toStdString();
        };
    };
    // Another program takes the focus from the program, which shows no window of its own
    // meanwhile; then `window` is active again.
    const auto anotherProgramAndBack = [this](QWidget* window) {
        QApplication::setActiveWindow(nullptr);
        ASSERT_EVENTUALLY(QApplication::activeWindow() == nullptr);
        Activate(window);
    };
    // The File menu opened over the box by `way` and given up by Escape twice (the menu, then
    // the menu bar); then `away` takes the main window away and back.
    const auto fileMenuGivenUp = [this](Way way, const std::function<void()>& away) {
        return [this, way, away](QLineEdit* box) {
            auto* bar = m_form->findChild<QMenuBar*>();
            ASSERT_NE(bar, nullptr);
            QMenu* file = HolderOf<QMenu>(m_form->findChild<QAction*>(QStringLiteral("FileSave")));
            ASSERT_NE(file, nullptr);
            if (way == Way::MenuByMouse)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
            else
                Press(box, Alt(Qt::Key_F)[0]);
            ASSERT_EVENTUALLY(file->isVisible());
            // The open menu takes its window's events first, as for a user.
            QApplication::processEvents();
            QTest::keyClick(file, Qt::Key_Escape);
            ASSERT_EVENTUALLY(!file->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_EVENTUALLY(QApplication::focusWidget() == box);
            away();
        };
    };
    // Another window of the program, opened before the typing and left open, taken to and left as
    // the user's click takes a window: through the window system.
    const auto windowAndBack = [this](QWidget* other) {
        ASSERT_NE(other, nullptr) << "the other window";
        for (QWidget* window : {other, static_cast<QWidget*>(m_form.get())}) {
            window->activateWindow();
            ASSERT_EVENTUALLY(QApplication::activeWindow() == window
                              && QGuiApplication::focusWindow() == window->windowHandle());
        }
    };
    const auto browserAndBack = [windowAndBack] { windowAndBack(LastAid()); };
    // The data page with three points on its sheet and their graph window open (its graph
    // button's kind 0).
    const auto dataPageWithGraph = [this, dataPage] {
        dataPage();
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, QStringLiteral("1\t4\n2\t7\n3\t9\n"));
        cmdG_Click(4);
        ASSERT_NE(GraphWindowOf(0), nullptr);
        ASSERT_TRUE(GraphWindowOf(0)->isVisible());
    };

    const auto refusalAnswered = [this, back](QLineEdit* box) {
        Teller ok;
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(ok.Texts().size(), 1);
        back();
    };

    // A command given in the box refuses what it holds; its warning is answered OK.
    const auto refusedBy = [this, back](const Road& road) {
        return [this, back, road](QLineEdit*) {
            Teller ok;
            Give(road, m_form.get(), ok, false);
            if (HasFatalFailure())
                return;
            // An access key's click comes a moment after the key.
            ASSERT_EVENTUALLY(!ok.Texts().isEmpty());
            QApplication::processEvents();
            EXPECT_EQ(ok.Texts().size(), 1);
            back();
        };
    };

    // The exit question of a command given in the box by `keys`, answered Cancel.
    const auto exitCancelledBy = [this, back](const QKeySequence& keys) {
        return [this, back, keys](QLineEdit* box) {
            MessageAnswerer cancel(QMessageBox::Cancel);
            Press(box, keys[0]);
            if (keys.count() > 1) {
                ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
                // The open menu takes its window's events first, as for a user.
                QApplication::processEvents();
                Press(QApplication::activePopupWidget(), keys[1]);
            }
            ASSERT_EVENTUALLY(!cancel.Texts().isEmpty());
            QApplication::processEvents();
            EXPECT_EQ(cancel.Texts().size(), 1);
            ASSERT_TRUE(m_form->isVisible());
            back();
        };
    };

    struct Away {
        const char* name;
        std::function<void()> prepare;                // the case and its page
        const char* box;                              // the box typed into
        const char* typed;                            // typed over its text
        std::function<void(QLineEdit*)> awayAndBack;  // the focus goes with the window, and back
        bool handedBack;                              // the box is as the user left it: the typing goes on
        const char* clickTo;                          // another box of the page, clicked to leave
        bool commandLeft = false;                     // a command left the box, which ended the edit
        const char* writtenAway = nullptr;            // written into the box as the user's edit meanwhile
    };
    const Away aways[] = {
        {"a refusal answered OK", dataPage, "txt4E0(0)", "1e", refusalAnswered, false, "txt4E0(1)"},
        {"a refusal answered OK on a parameter page", csPage, "txt3P(4)", "1e", refusalAnswered, false, "txt3P(3)"},
        // The value the command reads is refused by the command itself, after it left the box.
        {"a refusal by Calculate Parameters by its access key answered OK", dataPage, "txt4E0(0)", "0",
         refusedBy({"access key", Way::Keys, "cmd4E0", Alt(Qt::Key_P)}), false, "txt4E0(1)", true},
        {"a refusal by Curve Fitting by its access key answered OK", [this] { FittedBolus(); }, "txt1E3(0)", "0",
         refusedBy({"access key", Way::Keys, "cmd1E3", Alt(Qt::Key_U)}), false, "txt1E32", true},
        {"a refusal of Save As by its shortcut answered OK", dataPage, "txt4E0(0)", "1e",
         refusedBy({"shortcut", Way::Keys, "FileSave", Ctrl(Qt::Key_S)}), false, "txt4E0(1)"},
        {"a refusal of Save As by the menu's keys answered OK", dataPage, "txt4E0(0)", "1e",
         refusedBy({"menu by keys", Way::MenuByKeys, "FileSave", Menu(Qt::Key_F, Qt::Key_S)}), false, "txt4E0(1)"},
        {"a refusal of Print on the toolbar answered OK", dataPage, "txt4E0(0)", "1e",
         refusedBy({"toolbar", Way::Mouse, "tlbMenu(4)"}), false, "txt4E0(1)"},
        {"a refusal of Calculate Parameters by its access key answered OK", dataPage, "txt4E0(0)", "1e",
         refusedBy({"access key", Way::Keys, "cmd4E0", Alt(Qt::Key_P)}), false, "txt4E0(1)"},
        {"another window and back", dataPage, "txt4E0(0)", "0.004",
         [back, &otherWindow](QLineEdit*) {
             otherWindow.show();
             QApplication::setActiveWindow(&otherWindow);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow, kEventWaitMs));
             otherWindow.hide();
             back();
         },
         true, "txt4E0(1)"},
        {"a graph window taken to and left", dataPageWithGraph, "txt4E0(0)", "0.004",
         [windowAndBack](QLineEdit*) { windowAndBack(GraphWindowOf(0)); }, true, "txt4E0(1)"},
        {"the exit question answered Cancel", dataPage, "txt4E0(0)", "0.004",
         [this, back](QLineEdit*) {
             MessageAnswerer cancel(QMessageBox::Cancel);
             m_form->close();
             QApplication::processEvents();
             EXPECT_EQ(cancel.Texts().size(), 1);
             EXPECT_TRUE(m_form->isVisible());
             back();
         },
         true, "txt4E0(1)"},
        {"the exit question of Exit PERM-SIM by its access key answered Cancel", dataPage, "txt4E0(0)", "0.004",
         exitCancelledBy(Alt(Qt::Key_X)), true, "txt4E0(1)", true},
        {"the exit question of File > Exit by the menu's keys answered Cancel", dataPage, "txt4E0(0)", "0.004",
         exitCancelledBy(Menu(Qt::Key_F, Qt::Key_X)), true, "txt4E0(1)", true},
        {"Save As by its shortcut, given up", dataPage, "txt4E0(0)", "0.004",
         command({"shortcut", Way::Keys, "FileSave", Ctrl(Qt::Key_S)}, saveAs(Qt::Key_Escape)), true, "txt4E0(1)", true},
        {"Save As by the menu's keys, saved", dataPage, "txt4E0(0)", "0.004",
         command({"menu by keys", Way::MenuByKeys, "FileSave", Menu(Qt::Key_F, Qt::Key_S)}, saveAs(Qt::Key_Return)),
         true, "txt4E0(1)", true},
        {"Print on the toolbar, given up", dataPage, "txt4E0(0)", "0.004",
         command({"toolbar", Way::Mouse, "tlbMenu(4)"}, printGivenUp), true, "txt4E0(1)", true},
        {"Open by its access key, given up", [] {}, "txtM", "15",
         command({"access key", Way::Keys, "cmdOpen(0)", Alt(Qt::Key_O)}, openGivenUp), true, "optMode(0)", true},
        {"the in vitro calculator by its access key, closed", csPage, "txt3P(4)", "15",
         command({"access key", Way::Keys, "cmd3P(0)", Alt(Qt::Key_V)}, aidClosed), true, "txt3P(3)", true},
        {"Save As on the toolbar, given up", dataPage, "txt4E0(0)", "0.004",
         command({"toolbar", Way::Mouse, "tlbMenu(2)"}, saveAs(Qt::Key_Escape)), true, "txt4E0(1)", true},
        {"Save As by the menu by mouse, saved", dataPage, "txt4E0(0)", "0.004",
         command({"menu by mouse", Way::MenuByMouse, "FileSave"}, saveAs(Qt::Key_Return)), true, "txt4E0(1)", true},
        {"Print by its shortcut, given up", dataPage, "txt4E0(0)", "0.004",
         command({"shortcut", Way::Keys, "FilePrint", Ctrl(Qt::Key_P)}, printGivenUp), true, "txt4E0(1)", true},
        {"Print by the menu by mouse, given up", dataPage, "txt4E0(0)", "0.004",
         command({"menu by mouse", Way::MenuByMouse, "FilePrint"}, printGivenUp), true, "txt4E0(1)", true},
        {"the predictive model by its access key, closed", csPage, "txt3P(4)", "15",
         command({"access key", Way::Keys, "cmd3P(1)", Alt(Qt::Key_M)}, aidClosed), true, "txt3P(3)", true},
        {"the Cs profile editor by its access key, closed", csPage, "txt3P(4)", "15",
         command({"access key", Way::Keys, "cmd3P(2)", Alt(Qt::Key_C)}, aidClosed), true, "txt3P(3)", true},
        {"the skin permeation browser by its access key, closed", csPage, "txt3P(4)", "15",
         command({"access key", Way::Keys, "cmd3P(3)", Alt(Qt::Key_3)}, aidClosed), true, "txt3P(3)", true},
        {"Online Help by the menu by mouse, its page in the web browser", csPage, "txt3P(4)", "15",
         command({"menu by mouse", Way::MenuByMouse, "HelpHelp"}, [] {}), true, "txt3P(3)", true},
        // The dialog of the command wrote the box: what is typed next replaces the value written.
        // The first entry of the skin permeation data gives Cs 2400 mcg/mL; the calculator's
        // Cs of one layer is 6 J lag / L = 6 * 5 * 2 / 0.002 = 30000 mcg/mL.
        {"the skin permeation browser by its access key, its Input", csPage, "txt3P(4)", "15",
         csWrittenBy({"access key", Way::Keys, "cmd3P(3)", Alt(Qt::Key_3)}, aidWrites({}, {"cmdOK"}), 2400), false,
         "txt3P(3)", true},
        {"the in vitro calculator by its access key, its OK", csPage, "txt3P(4)", "15",
         csWrittenBy({"access key", Way::Keys, "cmd3P(0)", Alt(Qt::Key_V)},
                     aidWrites({{"txtV(6)", QStringLiteral("0.002").replace(u'.', DecimalSeparator())},
                                {"txtV(7)", QStringLiteral("5")},
                                {"txtV(8)", QStringLiteral("2")}},
                               {"cmdCalc", "cmdOK"}),
                     30000),
         false, "txt3P(3)", true},
        // The deconvolution's Import writes A 10 of the case saved (DeconvolvedTransdermal) as a
        // paste, which the page takes as the user's edit.
        {"the deconvolution's Import by its access key, a response opened",
         [this] {
             DeconvolvedTransdermal();
             SaveAs(QStringLiteral("response"));
         },
         "txt4E2(0)", "15",
         command({"access key", Way::Keys, "cmd4E2", Alt(Qt::Key_I)},
                 [this] { OpenInDialog(QStringLiteral("response.pmdt")); }),
         false, "txt4E2(1)", true, "10"},
        // A menu given up and a command that opens no window (Calculate Parameters with J 6:
        // Cs = 6 * 6 * 2 / 0.002 = 36000 mcg/mL), then another program taken to and left.
        {"the File menu by mouse given up, another program and back", csPage, "txt3P(4)", "15",
         fileMenuGivenUp(Way::MenuByMouse, [this, anotherProgramAndBack] { anotherProgramAndBack(m_form.get()); }),
         true, "txt3P(3)", true},
        {"the File menu by its access key given up, another program and back", csPage, "txt3P(4)", "15",
         fileMenuGivenUp(Way::MenuByKeys, [this, anotherProgramAndBack] { anotherProgramAndBack(m_form.get()); }),
         true, "txt3P(3)", true},
        {"the File menu by mouse given up, the browser left open and back",
         [this] {
             SimulationPage(3, 1);
             Click(QStringLiteral("cmd3P(3)"));
         },
         "txt3P(4)", "15", fileMenuGivenUp(Way::MenuByMouse, browserAndBack), true, "txt3P(3)", true},
        {"Calculate Parameters by its access key, another program and back", dataPage, "txt4E0(1)", "6",
         [this, anotherProgramAndBack](QLineEdit*) {
             GiveInMainWindow({"access key", Way::Keys, "cmd4E0", Alt(Qt::Key_P)});
             if (HasFatalFailure())
                 return;
             EXPECT_NEAR(Model().EstimationData.Cs, 36000, 1e-4 * 36000);
             anotherProgramAndBack(m_form.get());
         },
         true, "txt4E0(2)", true},
    };
    enum class Then { Type100, Tab, Enter, Click };
    const std::pair<const char*, Then> thens[] = {{"type 100, then Tab", Then::Type100},
                                                  {"Tab", Then::Tab},
                                                  {"Enter", Then::Enter},
                                                  {"a click elsewhere", Then::Click}};

    // The texts the box's edits were ended with, box by box.
    std::map<QLineEdit*, QStringList> ended;
    for (const Away& a : aways) {
        for (const auto& [thenName, then] : thens) {
            SCOPED_TRACE(::testing::Message() << a.name << ", then " << thenName);
            // Enter leaves a number box only; in the case's comment it is a key like any other.
            if (then == Then::Enter && QString::fromLatin1(a.box) == QStringLiteral("txtM"))
                continue;
            Session(a.prepare);
            if (HasFatalFailure())
                return;
            auto* box = qobject_cast<QLineEdit*>(EnterBox(a.box));
            ASSERT_NE(box, nullptr);
            if (!ended.count(box))
                InstallEditDoneHandler(box, [box, &ended] { ended[box].append(box->text()); });
            QTest::keyClicks(box, QString::fromLatin1(a.typed));
            ASSERT_EQ(box->text(), QString::fromLatin1(a.typed));
            ended[box].clear();
            const QString dOfBefore = Ctl<QLabel>(QStringLiteral("lbl4E0(0)"))->text();

            a.awayAndBack(box);
            if (HasFatalFailure())
                return;
            ASSERT_EQ(QApplication::focusWidget(), box);
            QApplication::processEvents();
            // What the box holds as its window is back: the text typed, or one a dialog wrote.
            const QString held = box->text();
            EXPECT_EQ(box->selectedText(), a.handedBack ? QString() : held);
            if (a.commandLeft && then == Then::Tab)
                m_form->grab().save(ShotPath(QStringLiteral("command_roads_refused_box_entered")));
            if (then == Then::Tab && QString::fromLatin1(a.name).endsWith(QStringLiteral("its Input")))
                m_form->grab().save(ShotPath(QStringLiteral("command_roads_box_written_by_browser")));
            // A command leaves the box as it is given, which ends the edit then; a paste written
            // into it meanwhile is an edit of its own.
            const bool commandLeft = a.commandLeft;
            QStringList endedByCommand = commandLeft ? QStringList{QString::fromLatin1(a.typed)} : QStringList();
            if (a.writtenAway != nullptr)
                endedByCommand.append(QString::fromLatin1(a.writtenAway));
            EXPECT_EQ(ended[box], endedByCommand);

            const bool refused = !IsNumberText(box->text(), DecimalSeparator());
            QString left = box->text();
            Teller told;
            switch (then) {
            case Then::Type100:
                QTest::keyClicks(box, QStringLiteral("100"));
                left = a.handedBack ? held + QStringLiteral("100") : QStringLiteral("100");
                EXPECT_EQ(box->text(), left);
                QTest::keyClick(box, Qt::Key_Tab);
                break;
            case Then::Tab:
                QTest::keyClick(box, Qt::Key_Tab);
                break;
            case Then::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Then::Click:
                QTest::mouseClick(Ctl<QWidget>(QString::fromLatin1(a.clickTo)), Qt::LeftButton);
                break;
            }
            QApplication::processEvents();
            if (refused && then != Then::Type100) {
                // Still no number: the box is refused again and ends no edit.
                EXPECT_EQ(told.Texts().size(), 1);
                EXPECT_EQ(m_form->focusWidget(), box);
                EXPECT_EQ(ended[box], QStringList());
                continue;
            }
            EXPECT_EQ(told.Texts(), QStringList());
            EXPECT_NE(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), left);
            // Text a dialog wrote is no edit of the user's.
            EXPECT_EQ(ended[box], left == held && commandLeft ? endedByCommand : endedByCommand + QStringList{left});
            if (QString::fromLatin1(a.box) == QStringLiteral("txt4E0(0)")) {
                EXPECT_FALSE(dOfBefore.isEmpty());
                EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbl4E0(0)"))->text(), QString());
            }
        }
    }

    // A box of free text keeps its cursor and selection when its window comes back, whatever took
    // the window away: the typing goes on where it stopped, and a paste (a batch number copied in
    // another program) goes where the cursor stands. Entering it by the mouse still selects it.
    struct FreeText {
        const char* box;
        std::function<QLineEdit*()> enter;  // the box entered as Tab enters it, its window active
        bool mainWindow;                    // the box is the main window's, which a close request asks for
    };
    const FreeText freeTexts[] = {
        {"the case's comment on step 0", [this] { return qobject_cast<QLineEdit*>(EnterBox("txtM")); }, true},
        {"the file name of Save As",
         [this]() -> QLineEdit* {
             OneLayerWithEstimates();
             m_form->findChild<QAction*>(QStringLiteral("FileSave"))->trigger();
             frmFSAVE* dialog = FileSaveForm();
             EXPECT_TRUE(dialog->isVisible());
             auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"));
             Activate(dialog);
             name->setFocus(Qt::TabFocusReason);
             QApplication::processEvents();
             EXPECT_EQ(name->selectedText(), name->text());
             return name;
         },
         false},
        {"the file name of the PDF file dialog",
         [this]() -> QLineEdit* {
             OneLayerWithEstimates();
             Printers() = {[] { return QStringList(); }, [](const QString&) { return false; }, {}};
             SetPdfFileChooser(nullptr);
             OpenPrintDialog(m_form.get(), 0);
             frmPRINT* print = OpenGraphDialog<frmPRINT>();
             EXPECT_NE(print, nullptr);
             print->cmdOK->click();
             auto* dialog = qobject_cast<PdfFileForm*>(QApplication::activeModalWidget());
             EXPECT_NE(dialog, nullptr);
             auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"));
             Activate(dialog);
             name->setFocus(Qt::TabFocusReason);
             QApplication::processEvents();
             EXPECT_EQ(name->selectedText(), name->text());
             return name;
         },
         false},
    };
    struct Leave {
        const char* name;
        std::function<void(QWidget*)> awayAndBack;  // takes the window away and brings it back
        bool mainWindowOnly;
    };
    const Leave leaves[] = {
        {"another program and back", anotherProgramAndBack, false},
        {"another window and back",
         [this, &otherWindow](QWidget* window) {
             otherWindow.show();
             QApplication::setActiveWindow(&otherWindow);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow, kEventWaitMs));
             otherWindow.hide();
             Activate(window);
         },
         false},
        {"the exit question answered Cancel",
         [this](QWidget* window) {
             MessageAnswerer cancel(QMessageBox::Cancel);
             m_form->close();
             QApplication::processEvents();
             EXPECT_EQ(cancel.Texts().size(), 1);
             EXPECT_TRUE(m_form->isVisible());
             Activate(window);
         },
         true},
    };
    struct TypedOn {
        const char* name;
        QKeySequence keys;  // typed into the box once it is back
        const char* reads;  // the box's text then
    };
    const TypedOn typedOns[] = {{"a paste", Ctrl(Qt::Key_V), "Batch A123"},
                                {"typing", QKeySequence(QStringLiteral("o, n")), "Batch on"}};
    for (const FreeText& f : freeTexts) {
        for (const Leave& leave : leaves) {
            for (const TypedOn& on : typedOns) {
                SCOPED_TRACE(::testing::Message() << f.box << ", " << leave.name << ", then " << on.name);
                if (leave.mainWindowOnly && !f.mainWindow)
                    continue;
                Session([] {});
                if (HasFatalFailure())
                    return;
                QLineEdit* box = f.enter();
                ASSERT_NE(box, nullptr);
                QTest::keyClicks(box, QStringLiteral("Batch "));
                ASSERT_EQ(box->text(), QStringLiteral("Batch "));
                const QString seen = SeenIn(box, box->text());
                QGuiApplication::clipboard()->setText(QStringLiteral("A123"));

                leave.awayAndBack(box->window());
                if (HasFatalFailure())
                    return;
                ASSERT_EQ(QApplication::focusWidget(), box);
                QApplication::processEvents();
                EXPECT_EQ(SeenIn(box, box->text()), seen);
                for (int i = 0; i < on.keys.count(); ++i)
                    Press(box, on.keys[i]);
                EXPECT_EQ(box->text(), QString::fromLatin1(on.reads));
                if (&f == freeTexts && &leave == leaves && &on == typedOns)
                    m_form->grab().save(ShotPath(QStringLiteral("command_roads_comment_back")));

                // Left and entered again by the mouse, the box is entered: its text is selected.
                QTest::keyClick(box, Qt::Key_Tab);
                QApplication::processEvents();
                ASSERT_NE(QApplication::focusWidget(), box);
                ClickInto(box);
                QApplication::processEvents();
                EXPECT_EQ(box->selectedText(), box->text());
                if (frmFSAVE* save = FileSaveForm(); save->isVisible())
                    save->cmdCancel_Click();
                if (auto* pdf = qobject_cast<PdfFileForm*>(box->window())) {
                    pdf->cmdCancel_Click();
                    OpenGraphDialog<frmPRINT>()->close();
                    QApplication::processEvents();
                }
            }
        }
    }

    // Every dialog and aid window that opens with the focus in a box of one line: the box is
    // entered, what is typed replaces its text. The others open elsewhere: the title dialog in
    // the title, a text of several lines; the axis and plot dialogs in their tabs and list; the
    // PK calculator in its list of units; Save As in its list of drives; the legend, print and
    // options dialogs have no such box.
    const auto aidBy = [this](const char* button) {
        return [this, button]() -> QWidget* {
            Click(QString::fromLatin1(button));
            return LastAid();
        };
    };
    struct Opening {
        const char* dialog;
        std::function<void()> prepare;   // the case and its page
        std::function<QWidget*()> open;  // opens the dialog; returns it
        const char* box;                 // the box it opens in
    };
    const Opening openings[] = {
        {"the in vitro calculator", csPage, aidBy("cmd3P(0)"), "txtV(6)"},
        {"the predictive model", csPage, aidBy("cmd3P(1)"), "txtE(0)"},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.dialog);
        Session(o.prepare);
        if (HasFatalFailure())
            return;
        Activate(m_form.get());
        QWidget* dialog = o.open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        Activate(dialog);
        auto* first = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(first, nullptr) << "a box has the focus as the dialog opens, not "
                                  << (QApplication::focusWidget() != nullptr
                                          ? QApplication::focusWidget()->objectName().toStdString()
                                          : std::string("nothing"));
        if (first == nullptr) {
            dialog->close();
            continue;
        }
        EXPECT_EQ(first->objectName(), QString::fromLatin1(o.box));
        QApplication::processEvents();
        ASSERT_FALSE(first->text().isEmpty());
        EXPECT_EQ(first->selectedText(), first->text());
        if (&o == openings)
            dialog->grab().save(ShotPath(QStringLiteral("command_roads_dialog_opened")));
        QTest::keyClicks(first, QStringLiteral("2"));
        EXPECT_EQ(first->text(), QStringLiteral("2"));
        dialog->close();
    }
}

// A box keeps the selection the user left in it when the menu bar takes the keyboard, by an
// access key, by Alt alone or by the mouse, when the menu is given up and when a command chosen
// in it opens its window and that window is closed: Qt's own drop of the selection as the menu
// bar takes the keyboard is no write of the program's. The keys typed next replace what the
// user selected, not the whole text: the comment "alpha beta gamma" with "p" selected becomes
// "alZha beta gamma", and a Cs of 1.00000E+04 with its "04" selected is typed over to
// 1.00000E+05 and taken so, where it was taken as 5.
TEST_F(TypingOnTest, ASelectionComesBackFromTheMenuBarAsTheUserLeftIt)
{
    // Escape given to whatever has the keyboard: the open menu, else the menu bar.
    const auto escape = [] {
        QWidget* menu = QApplication::activePopupWidget();
        QTest::keyClick(menu != nullptr ? menu : QApplication::focusWidget(), Qt::Key_Escape);
    };
    // The menu of `key` opened by its access key over the box and given up by Escape twice.
    const auto menuGivenUp = [escape](Qt::Key key) {
        return [escape, key](QLineEdit* box) {
            Press(box, Alt(key)[0]);
            ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
            // The open menu takes its window's events first, as for a user.
            QApplication::processEvents();
            escape();
            ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
            escape();
        };
    };
    struct Away {
        const char* name;
        std::function<void(QLineEdit*)> awayAndBack;
    };
    const Away aways[] = {
        {"the Tools menu by its access key, given up", menuGivenUp(Qt::Key_T)},
        {"the File menu by its access key, given up", menuGivenUp(Qt::Key_F)},
        {"the menu bar by Alt alone, given up",
         [this, escape](QLineEdit* box) {
             QTest::keyPress(box, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(box, Qt::Key_Alt, Qt::NoModifier);
             ASSERT_EVENTUALLY(QApplication::focusWidget() == m_form->findChild<QMenuBar*>());
             escape();
         }},
        {"the File menu by mouse, given up by Escape twice",
         [this, escape](QLineEdit*) {
             auto* bar = m_form->findChild<QMenuBar*>();
             QMenu* file = HolderOf<QMenu>(m_form->findChild<QAction*>(QStringLiteral("FileSave")));
             ASSERT_NE(file, nullptr);
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
             ASSERT_EVENTUALLY(file->isVisible());
             QApplication::processEvents();
             escape();
             ASSERT_EVENTUALLY(!file->isVisible());
             Activate(m_form.get());
             escape();
         }},
        {"Tools > Options by the menu's keys, closed by Escape",
         [this](QLineEdit* box) {
             Press(box, Alt(Qt::Key_T)[0]);
             ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
             QApplication::processEvents();
             Press(QApplication::activePopupWidget(), QKeyCombination(Qt::Key_O));
             frmOPTN* options = frmOPTN::Instance();
             // The Options window takes the activation as it opens.
             ASSERT_EVENTUALLY(options->isVisible() && QApplication::activeWindow() == options);
             QTest::keyClick(options, Qt::Key_Escape);
             ASSERT_EVENTUALLY(!options->isVisible());
             Activate(m_form.get());
         }},
    };
    struct Typed {
        const char* box;
        std::function<void()> prepare;  // the case and its page
        const char* text;
        std::vector<QKeyCombination> select;  // the user's keys that select part of it
        const char* seen;
        const char* more;   // typed once the box is back
        const char* after;  // the box then
    };
    const Typed typings[] = {
        {"txtM",
         [] {},
         "alpha beta gamma",
         {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
         "\"alpha beta gamma\", cursor 3, selected \"p\"",
         "Z",
         "alZha beta gamma"},
        {"txt3P(4)",
         [this] { SimulationPage(3, 1); },
         "1.00000E+04",
         {Qt::Key_End, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left},
         "\"1.00000E+04\", cursor 9, selected \"04\"",
         "05",
         "1.00000E+05"},
    };
    // The user's separator stands for the point of the texts.
    const auto shown = [](const char* text) { return QString::fromLatin1(text).replace(u'.', DecimalSeparator()); };
    for (const qint16 comma : {qint16(0), qint16(1)}) {
        for (const Away& a : aways) {
            for (const Typed& t : typings) {
                SCOPED_TRACE(::testing::Message() << t.box << ", " << a.name << (comma == 1 ? ", comma" : ", point"));
                Model().DecimalComma = comma;
                Session(t.prepare);
                if (HasFatalFailure())
                    return;
                auto* box = qobject_cast<QLineEdit*>(EnterBox(t.box));
                ASSERT_NE(box, nullptr);
                QTest::keyClicks(box, shown(t.text));
                for (const QKeyCombination key : t.select) {
                    Press(box, key);
                    QApplication::processEvents();
                }
                ASSERT_EQ(SeenIn(box, box->text()), shown(t.seen));
                a.awayAndBack(box);
                if (HasFatalFailure())
                    return;
                ASSERT_EVENTUALLY(QApplication::focusWidget() == box);
                QApplication::processEvents();
                EXPECT_EQ(SeenIn(box, box->text()).toStdString(), shown(t.seen).toStdString());
                if (comma == 0 && &a == aways && &t == typings + 1)
                    m_form->grab().save(ShotPath(QStringLiteral("command_roads_selection_back_from_the_menu_bar")));
                for (const QChar key : QString::fromLatin1(t.more)) {
                    QTest::keyClicks(box, QString(key));
                    QApplication::processEvents();
                }
                EXPECT_EQ(box->text().toStdString(), shown(t.after).toStdString());
                Teller told;
                QTest::keyClick(box, Qt::Key_Tab);
                QApplication::processEvents();
                EXPECT_EQ(told.Texts(), QStringList());
                if (QString::fromLatin1(t.box) == QStringLiteral("txt3P(4)")) {
                    EXPECT_EQ(ReadTextBoxDouble(box), 1e5);
                }
            }
        }
    }
    Model().DecimalComma = 0;
}

// A command that writes the data cell being typed into (a paste) or ends its typing to read the
// data (Mean and Error) leaves no typing to go on, by whichever road it is given: the next key
// starts the cell afresh instead of being put after the number the cell now shows.
TEST_F(TypingOnTest, AfterACommandThatEndsTheTypingOfACellTheNextKeyStartsItAfresh)
{
    const Road roads[] = {{"Paste by its shortcut", Way::Keys, "EditPaste", Ctrl(Qt::Key_V)},
                          {"Paste on the toolbar", Way::Mouse, "tlbMenu(8)"},
                          {"Paste by the menu's keys", Way::MenuByKeys, "EditPaste", Menu(Qt::Key_E, Qt::Key_P)},
                          {"Mean and Error by its access key", Way::Keys, "cmd0E", Alt(Qt::Key_M)}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Session([this] { DataOnSheet(); });
        if (HasFatalFailure())
            return;
        QApplication::clipboard()->setText(QStringLiteral("7"));
        QWidget* grid = EnterCell("msgE(0)", 1, ObservedTableModel::kFirstValueColumn);
        ASSERT_NE(grid, nullptr);
        QTest::keyClicks(grid, QStringLiteral("3"));
        GiveInMainWindow(road);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClicks(grid, QStringLiteral("6"));
        EXPECT_EQ(CellText("msgE(0)", 1, ObservedTableModel::kFirstValueColumn), QStringLiteral("6"));
    }
}

// Leaving a box by Tab while it holds a number not yet finished ("1e" on the way to "1e4"), or
// only a point, is refused with the warning that names the box, with the point and the comma as
// the user's separator alike: the box keeps the focus and what was typed, and the case keeps
// what the box held before. Once the number is finished, Tab leaves the box, and a box whose
// value the case takes when it is left gives it the whole number.
TEST_F(CommandRoadTest, TabOutOfANumberNotYetFinishedIsRefusedNamingTheBox)
{
    struct UnfinishedRow {
        const char* what;
        qint16 comma;
        std::function<void()> prepare;
        std::function<QLineEdit*(const QString&)> type;  // types the text into the box
        const char* typed;
        const char* named;             // the box as the warning names it
        const char* finished;          // typed on to finish the number
        std::function<double()> held;  // what the case holds of the box
        std::optional<double> taken;   // what it holds once the box is left finished; empty: as before
    };
    const auto dataBox = [this](const QString& text) {
        return qobject_cast<QLineEdit*>(TypeInBox(QStringLiteral("txt4E0(0)"), text));
    };
    const auto thickness = [] { return Model().EstimationData.ThicknessSC; };
    const auto pageBox = [this](const QString& text) {
        return qobject_cast<QLineEdit*>(TypeInBox(QStringLiteral("txt3P(4)"), text));
    };
    const auto cs = [] { return Model().SkinParams.SurfaceConc; };
    const auto calculator = [this] {
        SimulationPage(3, 1);
        Click(QStringLiteral("cmd3P(0)"));
        ASSERT_NE(LastAid(), nullptr);
    };
    const auto aidBox = [this](const QString& text) {
        return qobject_cast<QLineEdit*>(TypeInAid(LastAid(), QStringLiteral("txtV(6)"), text));
    };
    const UnfinishedRow rows[] = {
        {"data page, exponent", 0, [this] { OneLayerWithEstimates(); }, dataBox, "1e", "Thickness of Skin [cm]", "-3",
         thickness, 0.001},
        {"data page, exponent sign, comma", 1, [this] { OneLayerWithEstimates(); }, dataBox, "2,5e-",
         "Thickness of Skin [cm]", "3", thickness, 0.0025},
        {"data page, a lone point", 0, [this] { OneLayerWithEstimates(); }, dataBox, ".", "Thickness of Skin [cm]", "5",
         thickness, 0.5},
        {"parameter page", 0, [this] { SimulationPage(3, 1); }, pageBox, "1.5E+", "Skin Surface Concentration, Cs", "3",
         cs, std::nullopt},
        {"parameter page, comma", 1, [this] { SimulationPage(3, 1); }, pageBox, "2e", "Skin Surface Concentration, Cs",
         "4", cs, std::nullopt},
        {"in vitro calculator, comma", 1, calculator, aidBox, ",", "Thickness of Skin [cm]", "002", [] { return 0.0; },
         std::nullopt},
    };
    for (const UnfinishedRow& r : rows) {
        SCOPED_TRACE(r.what);
        Fresh();
        Model().DecimalComma = r.comma;
        {
            Teller yes;
            r.prepare();
        }
        if (HasFatalFailure())
            return;
        const double before = r.held();
        const QString typed = QString::fromLatin1(r.typed);
        QLineEdit* box = r.type(typed);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->hasFocus());
        {
            Teller told;
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(told.Texts(), QStringList{QStringLiteral("%1: \"%2\" is not a number this box can hold. Enter "
                                                               "the valid value (> 0).")
                                                    .arg(QString::fromLatin1(r.named), typed)});
        }
        // The box is its window's focus again, which it takes as the window comes to the front.
        EXPECT_EQ(box->window()->focusWidget(), box);
        Activate(box->window());
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(r.held(), before);
        if (&r == rows)
            box->window()->grab().save(ShotPath(QStringLiteral("command_roads_unfinished_number")));
        // The user takes the cursor to the end of what was typed.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QString::fromLatin1(r.finished));
        ASSERT_EQ(box->text(), typed + QString::fromLatin1(r.finished));
        {
            Teller told;
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(told.Texts(), QStringList());
        }
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(r.held(), r.taken.value_or(before));
    }
    Model().DecimalComma = 0;
}

}  // namespace
