// The parameter pages on the main window: entering step 1, showing and storing through the
// controls, the numeric key filter, the user's decimal separator and unreadable values.
#include "FrameWidgets.h"
#include "LayoutCheck.h"
#include "PagesFixture.h"
#include "UserLocale.h"
#include "frmSPACE_pages.h"
#include "pagecases.h"
#include "pagecontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PagesTest = PagesWindowTest;

// The box is drawn framed red: the middle of its top and left edges, as its picture shows.
bool FramedRed(QLineEdit* box)
{
    const QImage picture = box->grab().toImage();
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 60 && c.blue() < 60; };
    return red(picture.pixelColor(picture.width() / 2, 0)) && red(picture.pixelColor(0, picture.height() / 2));
}

// The field map and the designed window name the same controls: every row has its control,
// and every box of the ten pages has its row.
TEST_F(PagesTest, EveryRowOfTheFieldMapHasItsControlAndEveryBoxItsRow)
{
    QSet<QString> mapped;
    for (const PageField& field : PageFields()) {
        SCOPED_TRACE(field.Name.toStdString());
        switch (field.Control) {
        case FieldControl::Box:
        case FieldControl::FreeText:
            EXPECT_NE(Form().Control<QLineEdit>(field.Name), nullptr);
            mapped.insert(field.Name);
            break;
        case FieldControl::OptionGroup:
            EXPECT_GE(Form().ControlArray<QRadioButton>(field.Name).size(), 2);
            break;
        case FieldControl::ChoiceList:
            EXPECT_NE(Form().Control<QComboBox>(field.Name), nullptr);
            break;
        case FieldControl::Check:
            EXPECT_NE(Form().Control<QCheckBox>(field.Name), nullptr);
            break;
        case FieldControl::DoseCount:
            EXPECT_NE(Form().Control<QLabel>(field.Name), nullptr);
            break;
        case FieldControl::Schedule:
            EXPECT_NE(Form().Control<FlexGrid>(field.Name), nullptr);
            break;
        case FieldControl::DrugCStep:
            break;
        }
        if (!field.UnitList.isEmpty()) {
            const auto* list = Form().Control<QComboBox>(field.UnitList);
            ASSERT_NE(list, nullptr);
            EXPECT_GE(list->count(), 2);
        }
    }
    for (QWidget* page : Form().ControlArray<QWidget>("picP1")) {
        for (const QLineEdit* box : page->findChildren<QLineEdit*>())
            EXPECT_TRUE(mapped.contains(box->objectName())) << box->objectName().toStdString();
    }
}

TEST_F(PagesTest, DefaultCaseEntersStepOneWithNextEnabledAndV1DecidesIt)
{
    Form().cmdNext_Click();
    ASSERT_EQ(Model().CaseStep.at(1), 1);
    auto* next = Ctl<QPushButton>("cmdNext");
    EXPECT_TRUE(next->isEnabled());
    QLineEdit* v1 = Ctl<QLineEdit>("txt4P(0)");
    EXPECT_EQ(v1->text(), "1.00000E+05");
    const QFont font = v1->font();
    v1->clear();
    EXPECT_FALSE(next->isEnabled());
    v1->setText("1.00000E+05");
    EXPECT_TRUE(next->isEnabled());
    // Framed while Next waited for it, the box is written in the font of every other box again.
    EXPECT_EQ(v1->font(), font);
    EXPECT_EQ(v1->font(), Ctl<QLineEdit>("txt4P(1)")->font());
}

// A new case whose formulation or metabolite values the store set to 0 keeps Next disabled and
// says why: every box Next waits for is framed red with what it wants in its tool tip, and the
// line under the pages tells the values wanted, those of the page in view or else of the first
// page that has any, by its tab. The pictures go to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(PagesTest, NextTellsWhichValuesItWaitsFor)
{
    QTemporaryDir fallback;
    const QString folder = layoutcheck::ShotFolder(fallback);
    struct Row {
        const char* name;
        ModelChoiceRecord choice;
        int page;
        QStringList wanted;     // the boxes Next waits for, in the order of the field map
        const char* otherPage;  // the line while page 0 is in view
        const char* line;       // the line on the page of the boxes
    };
    const Row rows[] = {
        {"drug-dissolved matrix",
         pagecases::Choice(1, 0, 0, 0, 0, 0),
         1,
         {"txt1P(0)", "txt1P(1)", "txt1P(2)", "txt1P(3)"},
         "Next needs, on \"Formulation Design\": Thickness of Matrix > 0; Diffusion Coefficient in Matrix "
         "[cm2/s] > 0; Matrix/Skin Partition Coefficient, Kds [-] > 0; Initial Drug Concentration in Matrix, Cd > 0",
         "Next needs: Thickness of Matrix > 0; Diffusion Coefficient in Matrix [cm2/s] > 0; Matrix/Skin Partition "
         "Coefficient, Kds [-] > 0; Initial Drug Concentration in Matrix, Cd > 0"},
        {"metabolism",
         pagecases::Choice(0, 1, 0, 1, 0, 0),
         7,
         {"txt7P(6)", "txt7P2(0)"},
         "Next needs, on \"Metabolites\": Diffusion Coefficient in Skin [cm2/s] (Drug B) > 0; V1 (Drug B) > 0",
         "Next needs: Diffusion Coefficient in Skin [cm2/s] (Drug B) > 0; V1 (Drug B) > 0"},
    };
    auto* next = Ctl<QPushButton>("cmdNext");
    auto* line = Form().Control<QLabel>("lblWanted");
    auto* pages = Ctl<TabControl>("sstP");
    // A part of the model taken into use starts from valid values; Next waits once its boxes
    // are emptied to 0.
    Form().cmdNext_Click();
    EXPECT_TRUE(next->isEnabled());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Form().cmdBack_Click();
        ChooseModel(row.choice);
        Form().cmdNext_Click();
        EXPECT_TRUE(next->isEnabled());
        for (const QString& box : row.wanted)
            Ctl<QLineEdit>(box)->setText(QStringLiteral("0"));
        EXPECT_FALSE(next->isEnabled());
        QStringList marked;
        for (const PageField& field : PageFields()) {
            if (field.Control != FieldControl::Box)
                continue;
            auto* box = Form().Control<QLineEdit>(field.Name);
            if (FramedRed(box)) {
                marked.append(field.Name);
                EXPECT_TRUE(box->toolTip().startsWith(PageBoxCaption(Form(), field.Name)))
                    << box->toolTip().toStdString();
            }
        }
        EXPECT_EQ(marked, row.wanted);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->toolTip(), QString::fromUtf8(row.otherPage));
        pages->setCurrentIndex(row.page);
        EXPECT_EQ(line->toolTip(), QString::fromUtf8(row.line));
        EXPECT_TRUE(Form().grab().save(QDir(folder).filePath(QStringLiteral("wanted_page%1.png").arg(row.page))));
        for (const QString& box : row.wanted)
            Ctl<QLineEdit>(box)->setText(box == "txt1P(0)" ? "0.01" : "1");
        EXPECT_TRUE(next->isEnabled());
        EXPECT_FALSE(line->isVisible());
        for (const QString& box : row.wanted)
            EXPECT_FALSE(FramedRed(Ctl<QLineEdit>(box))) << box.toStdString();
        pages->setCurrentIndex(0);
    }
}

// A box framed red until it is corrected then looks like every other box that takes input:
// the colours it is drawn with and its picture inside the frame are those of a box never
// marked. The picture goes to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(PagesTest, ACorrectedBoxLooksLikeAnUntouchedOne)
{
    // The formulation's values typed as 0 and kept: coming back to the pages marks their boxes
    // as the pages are set up.
    ChooseModel(pagecases::Choice(1, 0, 0, 0, 0, 0));
    Form().cmdNext_Click();
    for (const char* name : {"txt1P(0)", "txt1P(1)", "txt1P(2)", "txt1P(3)"})
        Ctl<QLineEdit>(name)->setText("0");
    Form().cmdBack_Click();
    Form().cmdNext_Click();
    Ctl<TabControl>("sstP")->setCurrentIndex(1);
    auto* marked = Ctl<QLineEdit>("txt1P(0)");
    auto* untouched = Ctl<QLineEdit>("txt2P(0)");
    ASSERT_TRUE(Editable("txt2P(0)"));
    ASSERT_TRUE(FramedRed(marked));
    for (const char* name : {"txt1P(0)", "txt1P(1)", "txt1P(2)", "txt1P(3)"})
        Ctl<QLineEdit>(name)->setText("1");
    ASSERT_TRUE(Ctl<QPushButton>("cmdNext")->isEnabled());
    EXPECT_TRUE(Editable("txt1P(0)"));
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Window}) {
        SCOPED_TRACE(int(role));
        EXPECT_EQ(marked->palette().color(role), untouched->palette().color(role));
    }
    QTemporaryDir fallback;
    const QDir folder(layoutcheck::ShotFolder(fallback));
    const QImage markedPicture = marked->grab().toImage();
    EXPECT_TRUE(Form().grab().save(folder.filePath("corrected_box.png")));
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    const QImage untouchedPicture = untouched->grab().toImage();
    // Drawn alike: the frame and the ground at the left end, away from the text, and the top
    // edge.
    for (const QPoint at : {QPoint(0, 10), QPoint(1, 10), QPoint(4, 10), QPoint(10, 0), QPoint(10, 1)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_EQ(markedPicture.pixelColor(at), untouchedPicture.pixelColor(at));
    }
}

// Calculation Start follows the pages too: a case that reaches its results with an invalid
// page (here Next is run although it is disabled) cannot be calculated.
TEST_F(PagesTest, CalculationStartNeedsEveryPageInUseValid)
{
    Form().cmdNext_Click();
    Form().cmdNext_Click();
    ASSERT_EQ(Model().CaseStep.at(1), 2);
    EXPECT_TRUE(Ctl("cmdCalc")->isEnabled());
    Form().cmdBack_Click();
    Ctl<QLineEdit>("txt4P(0)")->setText("0");
    Form().cmdNext_Click();
    ASSERT_EQ(Model().CaseStep.at(1), 2);
    EXPECT_FALSE(Ctl("cmdCalc")->isEnabled());
}

// Through the real controls: every model type and option shows its case and stores it back;
// the fields in use keep every bit and those not in use become 0.
TEST_F(PagesTest, ShowThenStoreThroughTheControlsKeepsEveryFieldInUse)
{
    for (const pagecases::PageCase& c : pagecases::RoundTripCases()) {
        SCOPED_TRACE(c.name);
        PageRecords original = pagecases::FilledRecords();
        c.set(original);
        ChooseModel(original.ModelChoice);
        CommitPageRecords(original, Model());
        Form().cmdNext_Click();
        ASSERT_EQ(Model().CaseStep.at(1), 1);
        Form().cmdBack_Click();
        ASSERT_EQ(Model().CaseStep.at(1), 0);

        PageRecords expected = pagecases::ExpectedAfterStore(original);
        // Entering the step validates the metabolism page, which says there is no drug C
        // without metabolism; the effective-drug list holds only the drugs there are.
        if (original.ModelChoice.Metabolism != 1)
            expected.MetabolismParams.HasDrugC = 0;
        const qint16 drugs = qint16(EffectiveDrugItems(expected).size());
        expected.PdParams.EffectiveDrug = std::min<qint16>(expected.PdParams.EffectiveDrug, drugs - 1);
        pagecases::ExpectSameRecords(PageRecordsOf(Model()), expected);
    }
}

// Show sets every control even when a stored index is impossible: the nearest entry is chosen
// and the controls after it are still filled.
TEST_F(PagesTest, ShowClampsAnImpossibleIndexAndGoesOn)
{
    ModelState& m = Model();
    m.SkinParams.Condition = 5;
    m.PkParams.VolumeUnit = 7;
    m.PdParams.PkPdModel = -3;
    m.PdParams.Equation = 9;
    m.Schedule.DoseCount = 0;
    m.EffectUnitText = "bpm";
    ShowParametersOnPages();
    EXPECT_TRUE(Ctl<QRadioButton>("opt2P2(1)")->isChecked());
    EXPECT_EQ(Model().SkinParams.Condition, 1);
    EXPECT_EQ(Ctl<QComboBox>("cbo4P(0)")->currentText(), "[mL]");
    EXPECT_EQ(Ctl<QComboBox>("cbo9P(1)")->currentIndex(), 0);
    EXPECT_EQ(Ctl<QComboBox>("cbo9P(2)")->currentText(), "Inhibitory (Sigmoid) Emax Model");
    EXPECT_EQ(Ctl<QLabel>("lbl0P")->text(), "1");
    EXPECT_EQ(Ctl<FlexGrid>("msg0P")->rowCount(), 2);
    EXPECT_EQ(Ctl<QLineEdit>("txt9P2")->text(), "bpm");
}

// Every numeric box filters typed keys: decimal numbers with an exponent, the calculation
// length whole numbers of at most four digits; the effect unit is free text. Each key a box
// cannot hold is refused in the invalid-value warning.
TEST_F(PagesTest, EveryNumericBoxFiltersItsKeys)
{
    int boxes = 0;
    for (const PageField& field : PageFields()) {
        if (field.Control != FieldControl::Box && field.Control != FieldControl::FreeText)
            continue;
        SCOPED_TRACE(field.Name.toStdString());
        auto* box = Ctl<QLineEdit>(field.Name);
        ASSERT_NE(box, nullptr);
        box->setEnabled(true);
        box->setReadOnly(false);
        box->clear();
        MessageAnswerer answers(QMessageBox::Ok);
        QTest::keyClicks(box, "x-1.5e-3.e");
        const bool free = field.Control == FieldControl::FreeText;
        const bool whole = field.Rule == BoxRule::PositiveWhole;
        EXPECT_EQ(box->text().toStdString(), free ? "x-1.5e-3.e" : whole ? "153" : "1.5e-3");
        EXPECT_EQ(answers.Texts().size(), free ? 0 : whole ? 7 : 4);
        ++boxes;
    }
    EXPECT_EQ(boxes, 1 + 13 + 6 + 6 + 8 + 12 + 10 + 48 + 8 + 10 + 1);
}

// Typing under a point and under a comma locale stores the value meant: the other decimal
// mark types the locale's separator, and what a box or schedule cell cannot hold (a value
// below 0, a decimal in the whole-number calculation length, a fifth digit there) is refused
// with the warning naming the text, never dropped without a word.
TEST_F(PagesTest, TypingNeverStoresAValueOtherThanTheOneMeant)
{
    const QLocale* point = &PointLocale();
    const QLocale* comma = &CommaLocale();
    struct Row {
        const QLocale* locale;
        const char* target;  // a box, or "msg0P" for the size of the first dose
        const char* typed;
        const char* shown;
        const char* warning;  // the start of the one warning, or null
        double stored;
    };
    const Row rows[] = {
        {point, "txt3P(0)", "1,5", "1.5", nullptr, 1.5},
        {point, "txt3P(0)", "1.5", "1.5", nullptr, 1.5},
        {comma, "txt3P(0)", "1.5", "1,5", nullptr, 1.5},
        {comma, "txt3P(0)", "1,5", "1,5", nullptr, 1.5},
        {point, "txt3P(0)", "2.5e-3", "2.5e-3", nullptr, 0.0025},
        {point, "txt3P(0)", "-", "", "\"-\": a value below 0 is not allowed.", 0},
        {comma, "txt3P(0)", "2,5,", "2,5", "\"2,5,\" is not a number.", 2.5},
        {comma, "txt0P", "47,", "47", "\"47,\": only a whole number is allowed here.", 47},
        {point, "txt0P", "47.", "47", "\"47.\": only a whole number is allowed here.", 47},
        {point, "txt0P", "96000", "9600", "\"96000\": at most 4 digits are allowed here.", 9600},
        {point, "msg0P", "1,5", "1.5", nullptr, 1.5},
        {comma, "msg0P", "1.5", "1,5", nullptr, 1.5},
        {point, "msg0P", "-", "1.5", "\"-\": a value below 0 is not allowed.", 1.5},  // the cell keeps its size
    };
    UserLocale user;
    Form().cmdNext_Click();
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale->name().toStdString() + " " + row.target + " " + row.typed);
        user.Use(*row.locale);
        ShowParametersOnPages();
        const bool cell = QLatin1String(row.target) == QLatin1String("msg0P");
        QString shown;
        MessageAnswerer answers(QMessageBox::Ok);
        if (cell) {
            auto* grid = Ctl<FlexGrid>("msg0P");
            grid->setFocus();
            grid->setCurrentCell(1, 3);
            grid->setCurrentCell(1, 4);  // entered afresh: the first key replaces the cell
            QTest::keyClicks(grid, QString::fromLatin1(row.typed));
            shown = grid->TextMatrix(1, 4);
        } else {
            auto* box = Ctl<QLineEdit>(QLatin1String(row.target));
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(row.typed));
            shown = box->text();
        }
        EXPECT_EQ(shown, QString::fromLatin1(row.shown));
        if (row.warning == nullptr) {
            EXPECT_EQ(answers.Texts(), QStringList());
        } else {
            ASSERT_EQ(answers.Texts().size(), 1);
            EXPECT_TRUE(answers.Texts()[0].startsWith(QString::fromUtf8(row.warning)))
                << answers.Texts()[0].toStdString();
        }
        ASSERT_TRUE(StoreParametersFromPages());
        const double stored = cell                                                  ? Model().Schedule.Size.at(0)
                              : QLatin1String(row.target) == QLatin1String("txt0P") ? Model().Schedule.CalcLength
                                                                                    : Model().SkinParams.Dsc;
        EXPECT_DOUBLE_EQ(stored, row.stored);
    }
}

// Under a comma decimal separator boxes and schedule cells show and take "1,5" as one and a
// half, and the key filter takes "." as ",".
TEST_F(PagesTest, TheUsersDecimalCommaReadsAndShowsBoxesAndCells)
{
    Model().DecimalComma = 1;
    Form().cmdNext_Click();
    QLineEdit* thickness = Ctl<QLineEdit>("txt2P(0)");
    EXPECT_EQ(thickness->text(), "0,002");
    thickness->clear();
    QTest::keyClicks(thickness, "0.015");
    EXPECT_EQ(thickness->text(), "0,015");
    auto* grid = Ctl<FlexGrid>("msg0P");
    grid->item(1, 4)->setText("1,5");
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().SkinParams.Thickness1, 0.015);
    EXPECT_EQ(Model().Schedule.Size, (std::vector<double>{1.5}));
    EXPECT_EQ(Model().PkParams.V1, 100000);
}

// A schedule cell that is not a number is reported with the invalid-value warning, the cell
// becomes current, and nothing of the pages reaches the case.
TEST_F(PagesTest, AnUnreadableScheduleCellIsReportedAndNothingIsStored)
{
    Form().cmdNext_Click();
    Ctl<QLineEdit>("txt0P")->setText("72");
    auto* grid = Ctl<FlexGrid>("msg0P");
    grid->item(1, 3)->setText("2E5e");
    MessageAnswerer ok(QMessageBox::Ok);
    EXPECT_FALSE(StoreParametersFromPages());
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_EQ(ok.Texts().first(), "Dose 1, Removal Time: \"2E5e\" is not a number. Enter the valid value (> 0).");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 3);
    EXPECT_EQ(Model().Schedule.CalcLength, 48);
}

// A box on another page that cannot be read is brought into view and gets the focus.
TEST_F(PagesTest, AnUnreadableBoxIsBroughtIntoView)
{
    ChooseModel(pagecases::Choice(0, 0, 1, 1, 0, 0));
    Form().cmdNext_Click();
    Ctl<QLineEdit>("txt7P2(2)")->setText("1e400");
    MessageAnswerer ok(QMessageBox::Ok);
    EXPECT_FALSE(StoreParametersFromPages());
    EXPECT_EQ(Ctl<TabControl>("sstP")->currentIndex(), 7);
    EXPECT_EQ(Ctl<TabControl>("sst7P")->currentIndex(), 1);
    EXPECT_TRUE(Ctl("txt7P2(2)")->isVisible());
}

}  // namespace
