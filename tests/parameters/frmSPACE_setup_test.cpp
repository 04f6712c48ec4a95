// The page set-up for the model and the choice handlers on the main window: frames, pictures,
// captions, enabled boxes, tabs, and that no box out of view can take the focus.
#include "EventWait.h"
#include "FrameWidgets.h"
#include "LayoutCheck.h"
#include "PagesFixture.h"
#include "frmSPACE_pages.h"
#include "pagecases.h"
#include "pagesetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace {

class SetupTest : public PagesWindowTest {
protected:
    // Every box that can take the focus is the control seen at its place: no box hidden under
    // another frame or sub-page, none on a page out of view.
    void ExpectFocusOnlyForSeenBoxes(int page)
    {
        QWidget* pageWidget = Form().Control(frmSPACE::ElementName("picP1", page));
        for (QLineEdit* box : pageWidget->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || !(box->focusPolicy() & Qt::TabFocus))
                continue;
            const QPoint center = box->mapTo(pageWidget, box->rect().center());
            QWidget* seen = pageWidget->childAt(center);
            EXPECT_TRUE(seen == box || box->isAncestorOf(seen)) << box->objectName().toStdString();
        }
    }

    // Turns every page and sub-page of the model into view and checks what takes the focus.
    void ExpectFocusOnEveryPage()
    {
        auto* pages = Ctl<TabControl>("sstP");
        for (int p = 0; p < 10; ++p) {
            if (!pages->isTabEnabled(p))
                continue;
            SCOPED_TRACE(::testing::Message() << "page " << p);
            pages->setCurrentIndex(p);
            const char* subTabs = p == 6 ? "sst6P" : p == 7 ? "sst7P" : nullptr;
            if (subTabs == nullptr) {
                ExpectFocusOnlyForSeenBoxes(p);
                continue;
            }
            auto* sub = Ctl<TabControl>(subTabs);
            for (int s = 0; s < sub->count(); ++s) {
                if (!sub->isTabEnabled(s))
                    continue;
                sub->setCurrentIndex(s);
                ExpectFocusOnlyForSeenBoxes(p);
            }
            sub->setCurrentIndex(0);
        }
    }
};

TEST_F(SetupTest, TheDefaultModelShowsItsVariantsAndNothingHiddenTakesTheFocus)
{
    Form().cmdNext_Click();
    EXPECT_EQ(VisibleMembers("picP1"), QList<int>{0});
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    EXPECT_EQ(VisibleMembers("fra2P"), QList<int>{0});
    EXPECT_EQ(VisibleMembers("pic2P"), QList<int>{0});
    EXPECT_TRUE(Ctl("fra2P2")->isVisible());
    EXPECT_FALSE(Editable("txt2P2(0)"));
    ExpectFocusOnEveryPage();
}

TEST_F(SetupTest, AModelWithEveryOptionShowsOneVariantPerPage)
{
    for (int layers = 0; layers < 2; ++layers) {
        SCOPED_TRACE(::testing::Message() << "layers " << layers);
        ChooseModel(pagecases::Choice(2, layers, 1, 1, 1, 1));
        Model().MetaboliteParams.BindingScheme = {1, 0};
        Form().cmdNext_Click();
        auto* pages = Ctl<TabControl>("sstP");
        pages->setCurrentIndex(1);
        EXPECT_EQ(VisibleMembers("fra1P"), QList<int>{1});
        pages->setCurrentIndex(3);
        EXPECT_EQ(VisibleMembers("fra3P"), QList<int>{layers});
        pages->setCurrentIndex(5);
        EXPECT_EQ(VisibleMembers("fra5P"), (QList<int>{layers, layers + 2}));
        pages->setCurrentIndex(7);
        Ctl<TabControl>("sst7P")->setCurrentIndex(2);
        EXPECT_EQ(VisibleMembers("pic7P"), QList<int>{2});
        EXPECT_EQ(VisibleMembers("fra7P3"), (QList<int>{2 * layers + 1, 4 + 2 * layers}));
        Ctl<TabControl>("sst7P")->setCurrentIndex(0);
        EXPECT_EQ(VisibleMembers("fra7P"), QList<int>{layers});
        EXPECT_EQ(Editable("txt7P(6)"), layers == 1);
        EXPECT_EQ(Editable("txt7P(0)"), layers == 0);
        pages->setCurrentIndex(8);
        EXPECT_EQ(VisibleMembers("fra8P2"), QList<int>{layers});
        ExpectFocusOnEveryPage();
        Form().cmdBack_Click();
    }
}

// A box the window does not show for the model (its page or sub-page disabled, its frame hidden,
// the box disabled) is one the field map takes for out of use, so that a run does not read it.
// (The drug C boxes of the metabolite page are shown while drug C is not formed, and not read.)
TEST_F(SetupTest, EveryBoxInUseIsABoxThePagesShow)
{
    struct Row {
        ModelChoiceRecord choice;
        int clearance, condition;
    };
    const Row rows[] = {
        {pagecases::Choice(2, 0, 1, 1, 1, 1), 1, 1}, {pagecases::Choice(2, 0, 1, 1, 1, 1), 1, 0},
        {pagecases::Choice(1, 1, 1, 1, 0, 1), 1, 1}, {pagecases::Choice(3, 1, 0, 1, 1, 1), 1, 0},
        {pagecases::Choice(0, 0, 0, 0, 0, 0), 0, 1}, {pagecases::Choice(0, 1, 1, 0, 1, 0), 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "model type " << r.choice.ModelType << ", clearance " << r.clearance
                                          << ", condition " << r.condition);
        ChooseModel(r.choice);
        Form().cmdNext_Click();
        auto* pages = Ctl<TabControl>("sstP");
        pages->setCurrentIndex(2);
        Ctl<QRadioButton>(frmSPACE::ElementName("opt2P", r.clearance))->click();
        Ctl<QRadioButton>(frmSPACE::ElementName("opt2P2", r.condition))->click();
        QStringList shown;
        for (int p = 0; p < 10; ++p) {
            if (!pages->isTabEnabled(p))
                continue;
            pages->setCurrentIndex(p);
            auto* sub = p == 6 ? Ctl<TabControl>("sst6P") : p == 7 ? Ctl<TabControl>("sst7P") : nullptr;
            for (int s = 0; s < (sub != nullptr ? sub->count() : 1); ++s) {
                if (sub != nullptr) {
                    if (!sub->isTabEnabled(s))
                        continue;
                    sub->setCurrentIndex(s);
                }
                QWidget* page = Form().Control(frmSPACE::ElementName("picP1", p));
                for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
                    if (box->isVisible() && Editable(box->objectName()))
                        shown.append(box->objectName());
                }
            }
        }
        const PageRecords records = PageRecordsOf(Model());
        for (const PageField& field : PageFields()) {
            if (field.Control == FieldControl::Box && FieldInUse(field, records)) {
                EXPECT_TRUE(shown.contains(field.Name)) << field.Name.toStdString();
            }
        }
        Form().cmdBack_Click();
    }
}

// The sub-tabs of the metabolism and metabolite pages show their own sub-page, by mouse too.
TEST_F(SetupTest, SubTabsSwitchTheirSubPages)
{
    ChooseModel(pagecases::Choice(0, 0, 1, 1, 0, 0));
    Form().cmdNext_Click();
    for (const auto& [page, tabs, pages] : {std::tuple{6, "sst6P", "pic6P"}, std::tuple{7, "sst7P", "pic7P"}}) {
        SCOPED_TRACE(tabs);
        Ctl<TabControl>("sstP")->setCurrentIndex(page);
        auto* sub = Ctl<TabControl>(tabs);
        EXPECT_EQ(VisibleMembers(pages), QList<int>{0});
        for (const int s : {2, 1, 0}) {
            QTest::mouseClick(sub, Qt::LeftButton, {}, sub->TabRect(s).center());
            EXPECT_EQ(sub->currentIndex(), s);
            EXPECT_EQ(VisibleMembers(pages), QList<int>{s});
        }
    }
}

TEST_F(SetupTest, TheConditionSetsCaptionsPictureTabsAndItsColour)
{
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 0));
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    Ctl<QRadioButton>("opt2P2(1)")->click();
    EXPECT_EQ(Model().SkinParams.Condition, 1);
    EXPECT_EQ(Ctl<QGroupBox>("fra2P(0)")->title(), "Skin Thickness for 2-Layer Model - In Vitro Condition");
    EXPECT_EQ(Ctl<QLabel>("lbl2P(1)")->text(), "Thickness of Whole Skin");
    EXPECT_EQ(VisibleMembers("pic2P"), QList<int>{2});
    EXPECT_FALSE(Ctl("fra2P2")->isVisible());
    EXPECT_FALSE(Ctl<TabControl>("sstP")->isTabEnabled(4));
    EXPECT_FALSE(Ctl<TabControl>("sst7P")->isTabEnabled(1));
    EXPECT_TRUE(IsOptionPaintedChosen(Ctl("opt2P2(1)")));
    EXPECT_FALSE(IsOptionPaintedChosen(Ctl("opt2P2(0)")));

    Ctl<QRadioButton>("opt2P2(0)")->click();
    Ctl<QRadioButton>("opt2P(1)")->click();
    EXPECT_EQ(VisibleMembers("pic2P"), QList<int>{1});
    EXPECT_EQ(Ctl<QLabel>("lbl2P(1)")->text(), "Distance to Dermal Microcirculation");
    EXPECT_TRUE(Ctl<TabControl>("sstP")->isTabEnabled(4));
    EXPECT_TRUE(Ctl<TabControl>("sst7P")->isTabEnabled(1));
}

// The effect belongs to the living body: with pharmacodynamics chosen, its page follows the
// condition at once, both ways, without leaving the pages.
TEST_F(SetupTest, ThePharmacodynamicsPageFollowsTheConditionAtOnce)
{
    ChooseModel(pagecases::Choice(0, 0, 0, 0, 0, 1));
    Form().cmdNext_Click();
    auto* pages = Ctl<TabControl>("sstP");
    pages->setCurrentIndex(2);
    EXPECT_TRUE(pages->isTabEnabled(9));
    Ctl<QRadioButton>("opt2P2(1)")->click();
    EXPECT_FALSE(pages->isTabEnabled(9));
    EXPECT_FALSE(pages->isTabEnabled(4));
    Ctl<QRadioButton>("opt2P2(0)")->click();
    EXPECT_TRUE(pages->isTabEnabled(9));
    EXPECT_TRUE(pages->isTabEnabled(4));
    QTemporaryDir shots;
    EXPECT_TRUE(Form().grab().save(QDir(layoutcheck::ShotFolder(shots)).filePath("effect_page_in_vivo.png")));
}

// The clearance option validates its page again. Its default subcutaneous distance lies below
// the dermal depth, so choosing it keeps the case ready to run; a distance above the dermal
// depth is refused.
TEST_F(SetupTest, TheClearanceEnablesItsBoxesAndValidatesItsPage)
{
    Form().cmdNext_Click();
    auto* next = Ctl<QPushButton>("cmdNext");
    ASSERT_TRUE(next->isEnabled());
    Ctl<QRadioButton>("opt2P(1)")->click();
    EXPECT_TRUE(Editable("txt2P2(0)"));
    EXPECT_TRUE(Ctl<QComboBox>("cbo2P2")->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    Ctl<QLineEdit>("txt2P2(1)")->setText("0.01");
    EXPECT_FALSE(next->isEnabled());
    Ctl<QLineEdit>("txt2P2(1)")->setText("0.05");
    EXPECT_TRUE(next->isEnabled());
    Ctl<QLineEdit>("txt2P2(1)")->setText("0");
    Ctl<QRadioButton>("opt2P(0)")->click();
    EXPECT_FALSE(Editable("txt2P2(1)"));
    EXPECT_FALSE(Ctl<QComboBox>("cbo2P2")->isEnabled());
    EXPECT_TRUE(next->isEnabled());
}

// A one-layer case in vivo with subcutaneous migration takes the blood up at a depth its own
// page shows: a row of the clearance frame, in the case's unit, in the place of the
// subcutaneous distance, which the one-layer skin does not have. The depth lies inside the
// skin, and Next names the box while it does not. Any other case has the row out of view, and
// the two-layer skin's dermal distance holds the same value, so switching the skin model keeps
// it. The pictures show the page in each condition.
TEST_F(SetupTest, TheOneLayerUptakeDepthIsShownInVivoWithSubcutaneousMigrationOnly)
{
    QTemporaryDir fallback;
    const QDir shots(layoutcheck::ShotFolder(fallback));
    ModelState& m = Model();
    m.SkinParams.Thickness1 = 0.05;  // cm: a one-layer skin of 0.5 mm
    m.SkinParams.DermalDepth = 0.35;
    m.SkinParams.DermalDepthUnit = 1;
    ChooseModel(pagecases::Choice(0, 1, 0, 0, 0, 0));
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    QWidget* page = Ctl("picP1(2)");
    QWidget* row = Ctl("pic2P2");
    auto* box = Ctl<QLineEdit>("txt2P(3)");
    auto* next = Ctl<QPushButton>("cmdNext");
    const auto look = [&](const char* file) {
        EXPECT_EQ(layoutcheck::LayoutProblems(page), QStringList()) << file;
        EXPECT_TRUE(Form().grab().save(shots.filePath(QString::fromLatin1(file))));
    };
    QWidget* const subcut[] = {Ctl("lbl2P2(1)"), Ctl("txt2P2(1)"), Ctl("cbo2P2")};
    const auto subcutShown = [&] {
        return std::all_of(std::begin(subcut), std::end(subcut), [](QWidget* w) { return w->isVisible(); });
    };
    const auto subcutHidden = [&] {
        return std::none_of(std::begin(subcut), std::end(subcut), [](QWidget* w) { return w->isVisible(); });
    };
    EXPECT_FALSE(row->isVisible());
    EXPECT_TRUE(subcutHidden());
    look("one_layer_sink.png");

    Ctl<QRadioButton>("opt2P(1)")->click();
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(subcutHidden());
    EXPECT_EQ(box->mapTo(Ctl("fra2P2"), QPoint()), Ctl("txt2P2(1)")->mapTo(Ctl("fra2P2"), QPoint()));
    EXPECT_TRUE(Editable("txt2P(3)"));
    EXPECT_EQ(Ctl<QLabel>("lbl2P(3)")->text(), "Depth of Blood Uptake below Skin Surface");
    EXPECT_EQ(box->text(), "0.35");
    EXPECT_EQ(Ctl<QComboBox>("cbo2P(3)")->currentText(), "[mm]:");
    EXPECT_TRUE(Ctl<QComboBox>("cbo2P(3)")->isEnabled());
    look("one_layer_subcutaneous.png");
    box->setText("0");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(Form().Control<QLabel>("lblWanted")->toolTip(),
              "Next needs: Depth of Blood Uptake below Skin Surface > 0 and < Skin Thickness (Distance to Dermal "
              "Microcirculation) = 0.05 cm");
    // The subcutaneous distance is not read: 0 there leaves the page valid.
    Ctl<QLineEdit>("txt2P2(1)")->setText("0");
    for (const char* outside : {"0.5", "5"}) {  // mm: the skin's thickness and ten times it
        SCOPED_TRACE(outside);
        box->setText(outside);
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(Form().Control<QLabel>("lblWanted")->toolTip(),
                  "Next needs: Depth of Blood Uptake below Skin Surface < Skin Thickness (Distance to Dermal "
                  "Microcirculation) = 0.05 cm");
    }
    look("one_layer_uptake_below_the_skin.png");
    // In vitro nothing takes the blood up: the depth is neither shown nor checked there, and
    // the condition chosen is the one judged at once.
    Ctl<QRadioButton>("opt2P2(1)")->click();
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(Form().Control<QLabel>("lblWanted")->toolTip(), "");
    Ctl<QRadioButton>("opt2P2(0)")->click();
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(Form().Control<QLabel>("lblWanted")->toolTip(),
              "Next needs: Depth of Blood Uptake below Skin Surface < Skin Thickness (Distance to Dermal "
              "Microcirculation) = 0.05 cm");
    // A text that is no number: the line and the store's refusal give the thickness it must stay
    // above, in cm.
    const QString within = QStringLiteral("< Skin Thickness (Distance to Dermal Microcirculation) = 0.05 cm");
    for (const char* unreadable : {"1e", "-"}) {
        SCOPED_TRACE(unreadable);
        box->setText(QString::fromLatin1(unreadable));
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(Form().Control<QLabel>("lblWanted")->toolTip(),
                  QStringLiteral("Next needs: Depth of Blood Uptake below Skin Surface > 0 and ") + within);
        MessageAnswerer ok(QMessageBox::Ok);
        EXPECT_FALSE(StoreParametersFromPages());
        EXPECT_EQ(ok.Texts(),
                  QStringList{QStringLiteral("Depth of Blood Uptake below Skin Surface: \"%1\" is not a "
                                             "number this box can hold. Enter the valid value (> 0 and %2).")
                                  .arg(QLatin1String(unreadable), within)});
    }
    box->setText("0.25");  // half the skin
    EXPECT_TRUE(next->isEnabled());
    look("one_layer_subcutaneous_half.png");
    {
        // A minus typed at the key is refused asking for the same values as at Tab.
        MessageAnswerer ok(QMessageBox::Ok);
        box->selectAll();
        QTest::keyClick(box, '-');
        EXPECT_EQ(box->text(), "0.25");
        EXPECT_EQ(ok.Texts(), QStringList{QStringLiteral("\"-\": a value below 0 is not allowed. Enter the valid "
                                                         "value (> 0 and %1).")
                                              .arg(within)});
    }
    Ctl<QLineEdit>("txt2P2(1)")->setText("0.05");
    box->setText("0.4");
    EXPECT_TRUE(next->isEnabled());

    Ctl<QRadioButton>("opt2P2(1)")->click();
    EXPECT_FALSE(row->isVisible());
    look("one_layer_in_vitro.png");
    Ctl<QRadioButton>("opt2P2(0)")->click();
    EXPECT_TRUE(row->isVisible());

    Form().cmdBack_Click();
    EXPECT_EQ(m.SkinParams.DermalDepth, 0.4);
    ChooseModel(pagecases::Choice(0, 0, 0, 0, 0, 0));
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    EXPECT_FALSE(row->isVisible());
    EXPECT_TRUE(subcutShown());
    EXPECT_EQ(Ctl<QLineEdit>("txt2P(1)")->text(), "0.4");
    EXPECT_EQ(Ctl<QComboBox>("cbo2P(1)")->currentText(), "[mm]:");
    // The one-layer skin's thickness is the stratum corneum's: a thinner one puts it above.
    Ctl<QLineEdit>("txt2P(0)")->setText("0.002");
    EXPECT_TRUE(next->isEnabled());
    look("two_layers_subcutaneous.png");
    Ctl<QLineEdit>("txt2P(1)")->setText("0.45");
    Form().cmdBack_Click();
    ChooseModel(pagecases::Choice(0, 1, 0, 0, 0, 0));
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(box->text(), "0.45");
}

// The one-layer skin has the peak of a convex enzyme within it, its bottom included: the
// defaults (0.01 cm in a skin of 0.002 cm) and twice the skin leave Next off, naming the box and
// the skin's thickness as the bound by the box that holds it (in vivo "Distance to Dermal
// Microcirculation", in vitro "Thickness of Whole Skin"); half the skin and the bottom of the
// skin let Next on, and so does a thicker skin typed on the Skin Structure page. The wanted line
// gives the thickness's value. The two-layer skin keeps the peak of the defaults. The pictures
// show the metabolism page in each case.
TEST_F(SetupTest, TheOneLayerEnzymePeakBelowTheSkinIsRefusedNamingTheSkinsThickness)
{
    QTemporaryDir fallback;
    const QDir shots(layoutcheck::ShotFolder(fallback));
    auto* next = Ctl<QPushButton>("cmdNext");
    auto* wanted = Form().Control<QLabel>("lblWanted");
    auto* peak = Ctl<QLineEdit>("txt6P(7)");
    const QString inVivo = QStringLiteral("Distance from Skin Surface to Maximum Activity Layer [cm] \u2264 Skin "
                                          "Thickness (Distance to Dermal Microcirculation) = 0.002 cm");
    const auto metabolismPage = [&] {
        Ctl<TabControl>("sstP")->setCurrentIndex(6);
        Ctl<TabControl>("sst6P")->setCurrentIndex(1);
    };
    ChooseModel(pagecases::Choice(0, 1, 0, 1, 0, 0));
    Form().cmdNext_Click();
    metabolismPage();
    Ctl<QRadioButton>("opt6P2(1)")->click();
    EXPECT_EQ(peak->text(), "0.01");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(wanted->toolTip(), QStringLiteral("Next needs: ") + inVivo);
    EXPECT_TRUE(Form().grab().save(shots.filePath("one_layer_enzyme_peak_below_the_skin.png")));
    struct Row {
        const char* peak;
        bool next;
    };
    for (const Row& r : {Row{"0.004", false}, Row{"0.0020001", false}, Row{"0.001", true}, Row{"0.002", true}}) {
        SCOPED_TRACE(r.peak);
        peak->setText(QString::fromLatin1(r.peak));
        EXPECT_EQ(next->isEnabled(), r.next);
        EXPECT_EQ(wanted->toolTip(), r.next ? QString() : QStringLiteral("Next needs: ") + inVivo);
    }
    EXPECT_TRUE(Form().grab().save(shots.filePath("one_layer_enzyme_peak_at_the_bottom.png")));
    // A text that is no number: the line and the store's refusal ask for the values within the
    // skin, with its thickness.
    const QString within = QStringLiteral("\u2264 Skin Thickness (Distance to Dermal Microcirculation) = 0.002 cm");
    for (const char* unreadable : {"1e", "-"}) {
        SCOPED_TRACE(unreadable);
        peak->setText(QString::fromLatin1(unreadable));
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(wanted->toolTip(), QStringLiteral("Next needs: Distance from Skin Surface to Maximum Activity "
                                                    "Layer [cm] > 0 and ")
                                         + within);
        MessageAnswerer ok(QMessageBox::Ok);
        EXPECT_FALSE(StoreParametersFromPages());
        EXPECT_EQ(ok.Texts(), QStringList{QStringLiteral("Distance from Skin Surface to Maximum Activity Layer [cm]: "
                                                         "\"%1\" is not a number this box can hold. Enter the valid "
                                                         "value (> 0 and %2).")
                                              .arg(QLatin1String(unreadable), within)});
    }

    // Seen from the Skin Structure page, where a thicker skin takes the peak in.
    peak->setText(QStringLiteral("0.004"));
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    EXPECT_EQ(wanted->toolTip(), QStringLiteral("Next needs, on \"Skin Metabolism\": ") + inVivo);
    // Longer than the line at the window's opening size: the captions give way in their middle and
    // the bound's value stays in view.
    EXPECT_GT(wanted->fontMetrics().horizontalAdvance(wanted->toolTip()), wanted->width());
    EXPECT_LE(wanted->fontMetrics().horizontalAdvance(wanted->text()), wanted->width());
    EXPECT_TRUE(wanted->text().startsWith(QStringLiteral("Next needs, on \"Skin Metabolism\": Distance")))
        << wanted->text().toStdString();
    EXPECT_TRUE(wanted->text().endsWith(QStringLiteral(") = 0.002 cm"))) << wanted->text().toStdString();
    EXPECT_TRUE(Form().grab().save(shots.filePath("one_layer_enzyme_peak_below_the_skin_seen_from_the_skin.png")));
    // A wider window shows the whole line, and the opening size the fitted one again.
    const QSize opening = Form().size();
    Form().resize(opening.width() + 400, opening.height());
    ASSERT_EVENTUALLY(wanted->text() == wanted->toolTip());
    Form().resize(opening);
    ASSERT_EVENTUALLY(wanted->text().endsWith(QStringLiteral(") = 0.002 cm")));
    EXPECT_LE(wanted->fontMetrics().horizontalAdvance(wanted->text()), wanted->width());
    Ctl<QRadioButton>("opt2P2(1)")->click();
    EXPECT_EQ(wanted->toolTip(),
              QStringLiteral("Next needs, on \"Skin Metabolism\": Distance from Skin Surface to "
                             "Maximum Activity Layer [cm] \u2264 Thickness of Whole Skin = 0.002 cm"));
    EXPECT_TRUE(Form().grab().save(shots.filePath("one_layer_enzyme_peak_below_the_skin_in_vitro.png")));
    Ctl<QLineEdit>("txt2P(2)")->setText(QStringLiteral("0.004"));
    EXPECT_TRUE(next->isEnabled());
    Ctl<QLineEdit>("txt2P(2)")->setText(QStringLiteral("0.0039"));
    EXPECT_FALSE(next->isEnabled());
    Ctl<QLineEdit>("txt2P(2)")->setText(QStringLiteral("0.004"));
    Ctl<QRadioButton>("opt2P2(0)")->click();

    Form().cmdBack_Click();
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 0));
    Form().cmdNext_Click();
    metabolismPage();
    peak->setText(QStringLiteral("0.01"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(wanted->toolTip(), QString());
}

// The two-layer skin has the peak of a convex enzyme within it, its bottom included: the bottom is
// the Thickness of Whole Skin in vitro, the Distance to Dermal Microcirculation in vivo and the
// Distance to Subcutaneous Tissue with subcutaneous migration. A peak below it leaves Next off,
// the line under the pages naming the peak's box and the bottom's box with its value in cm; one
// at the bottom or above lets Next on. A text that is no number, left with Tab or stored, is
// refused asking for the values within the skin, with the bottom's value.
TEST_F(SetupTest, TheTwoLayerEnzymePeakBelowTheSkinIsRefusedNamingTheSkinsBottomAndItsValue)
{
    QTemporaryDir fallback;
    const QDir shots(layoutcheck::ShotFolder(fallback));
    auto* next = Ctl<QPushButton>("cmdNext");
    auto* wanted = Form().Control<QLabel>("lblWanted");
    auto* peak = Ctl<QLineEdit>("txt6P(7)");
    const QString peakBox = QStringLiteral("Distance from Skin Surface to Maximum Activity Layer [cm]");
    const auto skinPage = [&] { Ctl<TabControl>("sstP")->setCurrentIndex(2); };
    const auto metabolismPage = [&] {
        Ctl<TabControl>("sstP")->setCurrentIndex(6);
        Ctl<TabControl>("sst6P")->setCurrentIndex(1);
    };
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 0));
    Form().cmdNext_Click();
    metabolismPage();
    Ctl<QRadioButton>("opt6P2(1)")->click();
    EXPECT_EQ(peak->text(), "0.01");
    EXPECT_TRUE(next->isEnabled());

    struct Bottom {
        const char* what;
        int condition, clearance;
        const char* box;    // the caption of the box that holds the bottom
        const char* value;  // its value in cm
        std::vector<const char*> below, within;
    };
    const Bottom bottoms[] = {
        {"in vitro",
         1,
         0,
         "Thickness of Whole Skin",
         "0.02",
         {"0.03", "0.0218", "0.0200001", "1e308"},
         {"0.02", "0.011"}},
        {"in vitro, migration kept", 1, 1, "Thickness of Whole Skin", "0.02", {"0.03"}, {"0.02"}},
        {"in vivo", 0, 0, "Distance to Dermal Microcirculation", "0.02", {"0.03", "0.0200001", "1e308"}, {"0.02"}},
        {"in vivo, subcutaneous migration",
         0,
         1,
         "Distance to Subcutaneous Tissue",
         "0.05",
         {"0.06", "0.0500001", "1e308"},
         {"0.05", "0.03", "0.011"}},
    };
    MessageAnswerer answers(QMessageBox::Ok);
    for (const Bottom& b : bottoms) {
        SCOPED_TRACE(b.what);
        skinPage();
        Ctl<QRadioButton>(frmSPACE::ElementName("opt2P2", b.condition))->click();
        Ctl<QRadioButton>(frmSPACE::ElementName("opt2P", b.clearance))->click();
        metabolismPage();
        const QString bound = QStringLiteral(" \u2264 %1 = %2 cm").arg(QLatin1String(b.box), QLatin1String(b.value));
        for (const char* depth : b.below) {
            SCOPED_TRACE(depth);
            peak->setText(QString::fromLatin1(depth));
            EXPECT_FALSE(next->isEnabled());
            EXPECT_EQ(wanted->toolTip(), QStringLiteral("Next needs: ") + peakBox + bound);
        }
        EXPECT_TRUE(Form().grab().save(
            shots.filePath(QStringLiteral("two_layer_enzyme_peak_below_%1.png").arg(b.condition * 2 + b.clearance))));
        for (const char* depth : b.within) {
            SCOPED_TRACE(depth);
            peak->setText(QString::fromLatin1(depth));
            EXPECT_TRUE(next->isEnabled());
            EXPECT_EQ(wanted->toolTip(), QString());
        }
        for (const char* unreadable : {"1e", "-"}) {
            SCOPED_TRACE(unreadable);
            peak->setText(QString::fromLatin1(unreadable));
            EXPECT_FALSE(next->isEnabled());
            EXPECT_EQ(wanted->toolTip(), QStringLiteral("Next needs: ") + peakBox + QStringLiteral(" > 0 and") + bound);
            const QString refusal = peakBox
                                    + QStringLiteral(": \"%1\" is not a number this box can hold. Enter the "
                                                     "valid value (> 0 and%2).")
                                          .arg(QLatin1String(unreadable), bound);
            // Left with Tab, as the user leaves it, then stored by a command.
            const qsizetype told = answers.Texts().size();
            QApplication::setActiveWindow(&Form());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
            peak->setFocus();
            ASSERT_TRUE(peak->hasFocus());
            QTest::keyClick(peak, Qt::Key_Tab);
            EXPECT_FALSE(StoreParametersFromPages());
            EXPECT_EQ(answers.Texts().mid(told), (QStringList{refusal, refusal}));
        }
        peak->setText(QStringLiteral("0.011"));
    }

    // A peak that lay within the skin lies below it once the skin is thinned, and within it again
    // once the bottom is typed in another unit deep enough.
    skinPage();
    Ctl<QRadioButton>("opt2P2(1)")->click();
    Ctl<QRadioButton>("opt2P(0)")->click();
    metabolismPage();
    peak->setText(QStringLiteral("0.015"));
    EXPECT_TRUE(next->isEnabled());
    skinPage();
    Ctl<QLineEdit>("txt2P(1)")->setText(QStringLiteral("0.01"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(wanted->toolTip(), QStringLiteral("Next needs, on \"Skin Metabolism\": ") + peakBox
                                     + QStringLiteral(" \u2264 Thickness of Whole Skin = 0.01 cm"));
    EXPECT_TRUE(Form().grab().save(shots.filePath("two_layer_enzyme_peak_below_a_thinner_skin.png")));
    Ctl<QComboBox>("cbo2P(1)")->setCurrentIndex(1);  // mm: the box shows 0.1
    EXPECT_FALSE(next->isEnabled());
    Ctl<QLineEdit>("txt2P(1)")->setText(QStringLiteral("0.15"));
    EXPECT_TRUE(next->isEnabled());
    // 0.071 mm is 0.071 * 0.1 cm, a rounding above 0.0071 cm: the node rule takes the two for one
    // depth, the bottom, which the peak may reach; a peak below it is told the bound as typed.
    Ctl<QLineEdit>("txt2P(1)")->setText(QStringLiteral("0.071"));
    metabolismPage();
    peak->setText(QStringLiteral("0.0071"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(wanted->toolTip(), QString());
    peak->setText(QStringLiteral("0.00711"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(wanted->toolTip(),
              QStringLiteral("Next needs: ") + peakBox + QStringLiteral(" \u2264 Thickness of Whole Skin = 0.071 mm"));
    // A minus typed at the key is refused asking for the same values as at Tab.
    peak->selectAll();
    QTest::keyClick(peak, '-');
    EXPECT_EQ(peak->text(), "0.00711");
    EXPECT_EQ(answers.Texts().size(), 17);  // the two refusals of each unreadable text, and the key's
    EXPECT_EQ(answers.Texts().last(),
              QStringLiteral("\"-\": a value below 0 is not allowed. Enter the valid value (> 0 and \u2264 Thickness "
                             "of Whole Skin = 0.071 mm)."));
}

TEST_F(SetupTest, PharmacodynamicChoicesSetTheEquationListBoxesAndPicture)
{
    ChooseModel(pagecases::Choice(0, 0, 0, 0, 0, 1));
    Model().PdParams.PkPdModel = 0;
    Model().PdParams.Equation = 2;
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(9);
    EXPECT_EQ(VisibleMembers("pic9P"), QList<int>{2});
    auto* model = Ctl<QComboBox>("cbo9P(1)");
    auto* equation = Ctl<QComboBox>("cbo9P(2)");
    model->setCurrentIndex(2);
    EXPECT_EQ(equation->currentText(), "Jusko Model III: Stimulation-k(in)");
    equation->setCurrentIndex(3);
    EXPECT_EQ(Model().PdParams.Equation, 3);
    EXPECT_EQ(VisibleMembers("pic9P"), QList<int>{7});
    QStringList editable;
    for (int i = 0; i < 10; ++i) {
        if (Editable(frmSPACE::ElementName("txt9P", i)))
            editable.append(QString::number(i));
    }
    EXPECT_EQ(editable, (QStringList{"1", "2", "3", "7", "8"}));  // E0, Emax, EC50, k(in), k(out)
    EXPECT_EQ(Ctl<QComboBox>("cbo9P(0)")->count(), 1);
}

// A peak retyped and Next given by its access key while the cursor is still in the box: Next judges
// the value typed, not the one the box held before. Below the skin it is refused and the case keeps
// its peak; retyped within the skin, Next goes on and the case takes the new peak.
TEST_F(SetupTest, NextByItsAccessKeyJudgesThePeakJustRetyped)
{
    const auto step = [] { return Model().CaseStep.at(std::size_t(Model().CurrentCase)); };
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 0));
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(6);
    Ctl<TabControl>("sst6P")->setCurrentIndex(1);
    Ctl<QRadioButton>("opt6P2(1)")->click();
    Ctl<QRadioButton>("opt2P2(1)")->click();  // in vitro: the bottom is the whole skin, 0.02 cm
    QApplication::setActiveWindow(&Form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kEventWaitMs));
    auto* peak = Ctl<QLineEdit>("txt6P(7)");
    ASSERT_EQ(step(), 1);
    const double before = Model().MetabolismParams.MaxActivityDepth;
    MessageAnswerer ok(QMessageBox::Ok);

    peak->setFocus();
    peak->selectAll();
    QTest::keyClicks(peak, QStringLiteral("0.03"));
    QTest::keyClick(peak, Qt::Key_N, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(step(), 1);
    EXPECT_FALSE(Ctl("cmdNext")->isEnabled());
    EXPECT_EQ(peak->text(), "0.03");
    EXPECT_EQ(Model().MetabolismParams.MaxActivityDepth, before);

    peak->selectAll();
    QTest::keyClicks(peak, QStringLiteral("0.015"));
    QTest::keyClick(peak, Qt::Key_N, Qt::AltModifier);
    ASSERT_EVENTUALLY(step() == 2);
    EXPECT_EQ(Model().MetabolismParams.MaxActivityDepth, 0.015);
    EXPECT_EQ(ok.Texts(), QStringList());
}

TEST_F(SetupTest, MetabolismChoicesEnableTheirBoxes)
{
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 0));
    Form().cmdNext_Click();
    Ctl<QRadioButton>("opt6P(1)")->click();
    EXPECT_EQ(Model().MetabolismParams.Kinetics, 1);
    EXPECT_TRUE(Editable("txt6P(4)"));
    EXPECT_FALSE(Editable("txt6P(0)"));
    Ctl<QLineEdit>("txt6P(5)")->setText("1e-4");
    EXPECT_EQ(Model().MetabolismParams.HasDrugC, 1);
    Ctl<QRadioButton>("opt6P3(0)")->click();
    EXPECT_FALSE(Editable("txt6P(8)"));
    Ctl<QRadioButton>("opt6P3(2)")->click();
    EXPECT_EQ(Model().MetabolismParams.Inhibition, 2);
    EXPECT_TRUE(Editable("txt6P(9)"));
    Ctl<QLineEdit>("txt6P(7)")->setText("0");
    Ctl<QRadioButton>("opt6P2(1)")->click();
    EXPECT_FALSE(Ctl<QPushButton>("cmdNext")->isEnabled());
    Ctl<TabControl>("sstP")->setCurrentIndex(6);
    Ctl<TabControl>("sst6P")->setCurrentIndex(1);
    EXPECT_EQ(VisibleMembers("pic6P2"), QList<int>{1});
}

TEST_F(SetupTest, DissolutionCheckBoxEnablesTheRateBox)
{
    ChooseModel(pagecases::Choice(2, 0, 0, 0, 0, 0));
    Model().FormulationParams.DissolutionControlled = 0;
    Form().cmdNext_Click();
    for (int i = 4; i <= 8; ++i)
        EXPECT_TRUE(Editable(frmSPACE::ElementName("txt1P", i))) << i;
    EXPECT_FALSE(Editable("txt1P(9)"));
    EXPECT_FALSE(Editable("txt1P(0)"));
    Ctl<QCheckBox>("chk1P")->click();
    EXPECT_TRUE(Editable("txt1P(9)"));
}

// With constant delivery and a time profile of Cs the Cs box is yellow and the profile can be
// edited; a matrix shows a white box and no profile.
TEST_F(SetupTest, SurfaceConcentrationBoxFollowsItsProfile)
{
    Model().SkinParams.SurfaceConcVaries = 1;
    Form().cmdNext_Click();
    EXPECT_EQ(Ctl("txt3P(4)")->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_TRUE(Ctl("cmd3P(2)")->isEnabled());
    Form().cmdBack_Click();
    ChooseModel(pagecases::Choice(1, 0, 0, 0, 0, 0));
    Form().cmdNext_Click();
    EXPECT_EQ(Ctl("txt3P(4)")->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(Ctl("cmd3P(2)")->isEnabled());
}

// Drug C chosen as the effective drug, then its step from drug B removed on the metabolism
// page: the list loses drug C at once and the case keeps the nearest drug it still forms, B,
// also through Next; drug C comes back to the list with its step.
TEST_F(SetupTest, TheEffectiveDrugListFollowsDrugCWhenItComesAndGoes)
{
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 1));
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(6);
    Ctl<QRadioButton>("opt6P(1)")->click();  // first order
    Ctl<QLineEdit>("txt6P(4)")->setText("1e-4");
    Ctl<QLineEdit>("txt6P(5)")->setText("1e-4");
    ASSERT_EQ(Model().MetabolismParams.HasDrugC, 1);
    auto* drugs = Ctl<QComboBox>("cbo9P(0)");
    Ctl<TabControl>("sstP")->setCurrentIndex(9);
    ASSERT_EQ(drugs->count(), 3);
    drugs->setCurrentIndex(2);
    ASSERT_EQ(Model().PdParams.EffectiveDrug, 2);

    Ctl<TabControl>("sstP")->setCurrentIndex(6);
    Ctl<QLineEdit>("txt6P(5)")->setText("0");
    EXPECT_EQ(Model().MetabolismParams.HasDrugC, 0);
    EXPECT_EQ(drugs->count(), 2);
    EXPECT_EQ(drugs->currentText(), "Drug B (Metabolite)");
    EXPECT_EQ(Model().PdParams.EffectiveDrug, 1);
    Ctl<TabControl>("sstP")->setCurrentIndex(9);
    const QTemporaryDir fallback;
    EXPECT_TRUE(Form().grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("effective_drug_without_c.png")));

    Ctl<TabControl>("sstP")->setCurrentIndex(6);
    Ctl<QLineEdit>("txt6P(5)")->setText("2e-4");
    EXPECT_EQ(drugs->count(), 3);
    EXPECT_EQ(drugs->currentIndex(), 1);
    Ctl<QLineEdit>("txt6P(5)")->setText("0");
    ASSERT_TRUE(Ctl<QPushButton>("cmdNext")->isEnabled());
    Form().cmdNext_Click();
    EXPECT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 2);
    EXPECT_EQ(Model().PdParams.EffectiveDrug, 1);
}

// A choice on the pages that takes boxes into use shows their defaults, value and unit, where
// the boxes hold the 0 that storing the pages left while they were not in use: the user never
// meets that 0 where a default belongs. Each row leaves its boxes out of use, stores the pages
// (Next) and comes back (Back), then makes the choice. The defaults: absorption rate 1E-02
// 1/s and subcutaneous distance 0.05 cm; slope 1, Emax 100, EC50 50 and Hill 1; drug C as drug
// A, Dsc 5E-11, Dvs 5E-08, K 5, V1 1E+05 mL and k10 2E-05 1/s. A value the user typed into a box
// taken into use stays through the choice undone and made again, and so does a 0 the user
// stored in use.
TEST_F(SetupTest, AChoiceTakingBoxesIntoUseShowsTheirDefaultsNotTheStoresZeros)
{
    using Shown = std::pair<const char*, double>;
    struct Row {
        const char* what;
        ModelChoiceRecord model;
        std::function<void()> leaveOut;  // on the pages: the boxes go out of use
        std::function<void()> choose;    // the choice that takes them into use again
        std::function<void()> undo;      // the choice that takes them out of use
        std::vector<Shown> boxes;        // boxes taken into use, with their defaults
        std::vector<std::pair<const char*, int>> units;
    };
    const auto click = [this](const char* option) { Ctl<QAbstractButton>(option)->click(); };
    const auto choose = [this](const char* list, int index) { Ctl<QComboBox>(list)->setCurrentIndex(index); };
    const auto type = [this](const char* box, const char* text) { Ctl<QLineEdit>(box)->setText(text); };
    const Row rows[] = {
        {"subcutaneous migration, its distance last in [mm]",
         pagecases::Choice(0, 0, 0, 0, 0, 0),
         [&] {
             click("opt2P(1)");
             choose("cbo2P2", 1);  // [mm]
             click("opt2P(0)");
         },
         [&] { click("opt2P(1)"); },
         [&] { click("opt2P(0)"); },
         {{"txt2P2(0)", 0.01}, {"txt2P2(1)", 0.05}},
         {{"cbo2P2", 0}}},
        {"a linear effect",
         pagecases::Choice(0, 0, 0, 0, 0, 1),
         [] {},
         [&] { choose("cbo9P(2)", 0); },
         [&] { choose("cbo9P(2)", 2); },
         {{"txt9P(0)", 1}},
         {}},
        {"Emax after an indirect response",
         pagecases::Choice(0, 0, 0, 0, 0, 1),
         [&] {
             choose("cbo9P(1)", 2);
             choose("cbo9P(2)", 0);
         },
         [&] {
             choose("cbo9P(1)", 1);
             choose("cbo9P(2)", 2);
         },
         [&] { choose("cbo9P(1)", 2); },
         {{"txt9P(2)", 100}, {"txt9P(3)", 50}, {"txt9P(4)", 1}},
         {}},
        // The volume list governs drug B's volumes, in use in litres: drug C's default comes in
        // litres too.
        {"drug C formed, volumes in [L]",
         pagecases::Choice(0, 0, 0, 1, 0, 0),
         [&] { choose("cbo7P(0)", 0); },
         [&] {
             type("txt6P(2)", "1");
             type("txt6P(3)", "1");
         },
         [&] { type("txt6P(3)", "0"); },
         {{"txt7P(1)", 5e-11}, {"txt7P(3)", 5e-8}, {"txt7P(5)", 5}, {"txt7P2(1)", 100}, {"txt7P2(7)", 2e-5}},
         {{"cbo7P(0)", 0}}},
    };
    MessageAnswerer answers(QMessageBox::Yes);
    const QTemporaryDir fallback;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().ResetCommand();
        ChooseModel(r.model);
        Form().cmdNext_Click();
        r.leaveOut();
        ASSERT_TRUE(Ctl<QPushButton>("cmdNext")->isEnabled());
        Form().cmdNext_Click();  // the pages are stored
        Form().cmdBack_Click();
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 1);
        for (const Shown& box : r.boxes)
            ASSERT_EQ(Ctl<QLineEdit>(box.first)->text().toDouble(), 0) << box.first;  // the store's 0

        r.choose();
        PageRecords held = PageRecordsOf(Model());
        for (const Shown& box : r.boxes) {
            EXPECT_EQ(Ctl<QLineEdit>(box.first)->text().toDouble(), box.second) << box.first;
            EXPECT_EQ(FindPageField(box.first)->Number(held), box.second) << box.first;  // the case holds it
        }
        for (const auto& [list, unit] : r.units)
            EXPECT_EQ(Ctl<QComboBox>(list)->currentIndex(), unit) << list;
        Ctl<TabControl>("sstP")->setCurrentIndex(FindPageField(r.boxes.front().first)->Page);
        EXPECT_TRUE(Form().grab().save(QDir(layoutcheck::ShotFolder(fallback))
                                           .filePath(QStringLiteral("defaults_taken_into_use_%1.png").arg(&r - rows))));

        // What the user types stays.
        type(r.boxes.front().first, "3");
        r.undo();
        r.choose();
        EXPECT_EQ(Ctl<QLineEdit>(r.boxes.front().first)->text(), "3");
    }

    // A 0 the user stored while the box was in use is the user's value.
    Form().ResetCommand();
    Form().cmdNext_Click();
    click("opt2P(1)");
    type("txt2P2(0)", "0");
    type("txt2P2(1)", "0.05");
    ASSERT_TRUE(Ctl<QPushButton>("cmdNext")->isEnabled());
    Form().cmdNext_Click();
    Form().cmdBack_Click();
    click("opt2P(0)");
    click("opt2P(1)");
    EXPECT_EQ(Ctl<QLineEdit>("txt2P2(0)")->text().toDouble(), 0);
    EXPECT_EQ(Model().SkinParams.AbsorptionRate, 0);
    for (const QString& text : answers.Texts())
        EXPECT_TRUE(text.contains("Reset this window to initial state")) << text.toStdString();
}

TEST_F(SetupTest, EffectiveDrugsFollowTheMetabolites)
{
    ChooseModel(pagecases::Choice(0, 0, 0, 1, 0, 1));
    Model().MetabolismParams.VmaxBC = 0;
    Form().cmdNext_Click();
    EXPECT_EQ(Ctl<QComboBox>("cbo9P(0)")->count(), 2);
}

}  // namespace
