// The parameter pages on the main window: entering step 1, showing and storing through the
// controls, the numeric key filter, the user's decimal separator and unreadable values.
#include "PagesFixture.h"
#include "FrameWidgets.h"
#include "frmSPACE_pages.h"
#include "pagecases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QRadioButton>
#include <QTest>

namespace {

using PagesTest = PagesWindowTest;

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
    v1->clear();
    EXPECT_FALSE(next->isEnabled());
    v1->setText("1.00000E+05");
    EXPECT_TRUE(next->isEnabled());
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
// length whole numbers of at most four digits; the effect unit is free text.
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
        QTest::keyClicks(box, "x-1.5e-3.e");
        const char* want = field.Control == FieldControl::FreeText ? "x-1.5e-3.e"
                           : field.Rule == BoxRule::PositiveWhole  ? "153"
                                                                   : "1.5e-3";
        EXPECT_EQ(box->text().toStdString(), want);
        ++boxes;
    }
    EXPECT_EQ(boxes, 1 + 13 + 5 + 6 + 8 + 12 + 10 + 48 + 8 + 10 + 1);
    auto* length = Ctl<QLineEdit>("txt0P");
    length->clear();
    QTest::keyClicks(length, "123456");
    EXPECT_EQ(length->text(), "1234");
}

// Under a comma decimal separator boxes and schedule cells show and take "1,5" as one and a
// half, and the key filter takes "," instead of ".".
TEST_F(PagesTest, TheUsersDecimalCommaReadsAndShowsBoxesAndCells)
{
    Model().DecimalComma = 1;
    Form().cmdNext_Click();
    QLineEdit* thickness = Ctl<QLineEdit>("txt2P(0)");
    EXPECT_EQ(thickness->text(), "0,002");
    thickness->clear();
    QTest::keyClicks(thickness, "0.0,015");
    EXPECT_EQ(thickness->text(), "00,015");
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
    EXPECT_EQ(ok.Texts().first(),
              "Dose 1, Removal Time: \"2E5e\" is not a number. Enter the valid value (> 0).");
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
