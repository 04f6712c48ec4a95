// The calculator from in vitro data: its gates, OK into page 3, and what Cancel leaves.
#include "AidFixture.h"
#include "LayoutCheck.h"

#include "frmESPP1.h"

#include <QGroupBox>
#include <QLabel>

namespace {

class InVitroCalculator : public AidWindowTest {
protected:
    frmESPP1* Open(int skinLayers)
    {
        ToParameterStep(0, skinLayers);
        return OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
    }
    static void Type(frmESPP1* dialog, int first, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            dialog->txtV[std::size_t(first + i)]->setText(texts[i]);
    }
};

TEST_F(InVitroCalculator, OneLayerOkWritesPageThreeInItsUnits)
{
    Ctl<QComboBox>(QStringLiteral("cbo3P(0)"))->setCurrentIndex(0);
    Model().EstimationData.MolecularWeight = 300;
    Model().EstimationData.FluxForCs = 10;
    frmESPP1* dialog = Open(1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Parameters Calculator from In Vitro Data"));
    EXPECT_FALSE(dialog->fraV[0]->isVisible());
    EXPECT_TRUE(dialog->fraV[1]->isVisible());
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    Type(dialog, 6, {"0.01", "3.6", "0.462963"});
    dialog->cmdCalc->click();
    EXPECT_EQ(dialog->lblP[4]->text(), QStringLiteral("1.00000E-08"));
    EXPECT_EQ(dialog->lblP[5]->text(), QStringLiteral("1.00000E+03"));
    // The predictive model's inputs are the user's and stay.
    EXPECT_EQ(Model().EstimationData.MolecularWeight, 300);
    EXPECT_EQ(Model().EstimationData.FluxForCs, 10);
    ASSERT_TRUE(dialog->cmdOK->isEnabled());
    const QPointer<frmESPP1> open(dialog);
    dialog->cmdOK->click();
    EXPECT_EQ(OpenAid<frmESPP1>(), nullptr);
    EXPECT_EQ(Text(QStringLiteral("txt3P(3)")), QStringLiteral("1.00000E-08"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(0)")), QStringLiteral("1.00000E-08"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(1)")), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(2)")), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(4)")), QStringLiteral("1.00000E+03"));
    EXPECT_EQ(Unit(QStringLiteral("cbo3P(0)")), 2);  // mcg/mL, whatever it was
    const SkinParamsRecord& skin = Model().SkinParams;
    EXPECT_NEAR(skin.Dsc, 1e-8, 1e-14);
    EXPECT_EQ(skin.Dvs, 0);
    EXPECT_EQ(skin.Ksc, 0);
    EXPECT_NEAR(skin.SurfaceConc, 1000, 1e-3);
    EXPECT_EQ(skin.SurfaceConcUnit, 2);
    EXPECT_EQ(Model().ParameterSource, 1);
}

TEST_F(InVitroCalculator, OkOnlyForTheInputsOfASuccessfulCalculate)
{
    frmESPP1* dialog = Open(1);
    Type(dialog, 6, {"0.01", "3.6", "0.462963"});
    dialog->cmdCalc->click();
    ASSERT_TRUE(dialog->cmdOK->isEnabled());
    // A changed box: OK off until its text is back or a new Calculate ran.
    dialog->txtV[7]->setText(QStringLiteral("7.2"));
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    dialog->txtV[7]->setText(QStringLiteral("3.6"));
    EXPECT_TRUE(dialog->cmdOK->isEnabled());
    // A refused input: warned, results cleared, OK off, page 3 untouched by OK.
    dialog->txtV[7]->setText(QStringLiteral("0"));
    EXPECT_FALSE(dialog->cmdCalc->isEnabled());
    {
        MessageAnswerer answer(QMessageBox::Ok);
        dialog->cmdCalc_Click();
        ASSERT_EQ(answer.Texts().size(), 1);
        EXPECT_EQ(answer.Texts()[0],
                  QStringLiteral("Steady-State Flux Across Skin [mcg/cm2/h]: Enter the valid value (> 0)."));
    }
    EXPECT_TRUE(dialog->lblP[4]->text().isEmpty());
    dialog->txtV[7]->setText(QStringLiteral("3.6"));
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    const QString before = Text(QStringLiteral("txt3P(3)"));
    dialog->cmdOK_Click();
    EXPECT_EQ(Text(QStringLiteral("txt3P(3)")), before);
    EXPECT_EQ(Model().ParameterSource, 0);
}

// Under the frames the dialog says what Calculate Parameters and OK wait for, naming every box
// that holds what it cannot take; once the results belong to the values shown it says
// nothing. A result of other values than those shown is never applied, even by a forced OK.
// The picture goes to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(InVitroCalculator, SaysWhatCalculateAndOkWaitFor)
{
    frmESPP1* dialog = Open(1);
    auto* line = Child<QLabel>(dialog, QStringLiteral("lblWanted"));
    ASSERT_NE(line, nullptr);
    Type(dialog, 6, {"0.01", "3.6", "0.462963"});
    const QString flux = QStringLiteral("Steady-State Flux Across Skin [mcg/cm2/h]");
    const QString okNeeds = QStringLiteral("OK needs: Calculate Parameters on the values shown");
    const QString calculateNeeds = QStringLiteral("Calculate Parameters needs: ") + flux + QStringLiteral(" > 0. ");
    EXPECT_TRUE(line->isVisibleTo(dialog));
    EXPECT_EQ(line->text(), okNeeds);
    struct Row {
        const char* text;
        const char* told;  // what is said of the box itself, before what the buttons need
    };
    const Row rows[] = {
        {"1e999", ": \"1e999\" is not a number this box can hold. "},
        {"abc", ": \"abc\" is not a number this box can hold. "},
        {"1,5", ": \"1,5\" is not a number this box can hold. "},
        {"0", nullptr},
        {"", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        dialog->txtV[7]->setText(QLatin1String(r.text));
        EXPECT_FALSE(dialog->cmdCalc->isEnabled());
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        EXPECT_TRUE(line->isVisibleTo(dialog));
        const QString told = r.told != nullptr ? flux + QLatin1String(r.told) : QString();
        EXPECT_EQ(line->text(), told + calculateNeeds + okNeeds);
        EXPECT_FALSE(layoutcheck::WrappedTextCut(line));
    }
    dialog->txtV[7]->setText(QStringLiteral("1e999"));
    QTemporaryDir fallback;
    EXPECT_TRUE(
        dialog->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath(QStringLiteral("invitro_named_box.png"))));
    dialog->txtV[7]->setText(QStringLiteral("3.6"));
    dialog->cmdCalc->click();
    ASSERT_TRUE(dialog->cmdOK->isEnabled());
    EXPECT_FALSE(line->isVisibleTo(dialog));
    // Other values than those calculated: OK waits, says so, and applies nothing when forced.
    const QString pageDsc = Text(QStringLiteral("txt3P(3)"));
    dialog->txtV[6]->setText(QStringLiteral("0.02"));
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    EXPECT_TRUE(line->isVisibleTo(dialog));
    EXPECT_EQ(line->text(), okNeeds);
    dialog->cmdOK_Click();
    EXPECT_EQ(OpenAid<frmESPP1>(), dialog);
    EXPECT_EQ(Text(QStringLiteral("txt3P(3)")), pageDsc);
    EXPECT_EQ(Model().ParameterSource, 0);
}

// With every box of two layers holding no number the line is longer than its room: it keeps
// its room, ends in "...", shows the whole text in its tool tip and covers no control. The
// picture goes to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(InVitroCalculator, ALongLineKeepsItsRoom)
{
    frmESPP1* dialog = Open(0);
    auto* line = Child<QLabel>(dialog, QStringLiteral("lblWanted"));
    ASSERT_NE(line, nullptr);
    QApplication::processEvents();
    const QRect room = line->geometry();
    Type(dialog, 0, {"1e999", "1e999", "1e999", "1e999", "1e999", "1e999"});
    QApplication::processEvents();
    EXPECT_EQ(line->geometry(), room);
    const QString whole = line->toolTip();
    EXPECT_TRUE(whole.startsWith(QStringLiteral("Thickness of Stratum Corneum [cm]: \"1e999\" is not a number")));
    EXPECT_TRUE(whole.endsWith(QStringLiteral("OK needs: Calculate Parameters on the values shown")));
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026)));
    EXPECT_FALSE(layoutcheck::WrappedTextCut(line));
    EXPECT_TRUE(layoutcheck::LayoutProblems(dialog).isEmpty())
        << layoutcheck::LayoutProblems(dialog).join(u'\n').toStdString();
    QTemporaryDir fallback;
    EXPECT_TRUE(
        dialog->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath(QStringLiteral("invitro_wanted.png"))));
}

TEST_F(InVitroCalculator, TheCalculateGateFollowsEveryChange)
{
    EstimationDataRecord& e = Model().EstimationData;
    e.ThicknessSC = 0.001;
    e.ThicknessWhole = 0.011;
    e.FluxIntact = 3.6;
    e.LagIntact = 0.06;
    e.FluxStripped = 183.6;
    e.LagStripped = 0.0046;
    frmESPP1* dialog = Open(0);
    EXPECT_TRUE(dialog->fraV[0]->isVisible());
    EXPECT_EQ(dialog->txtV[4]->text(), QStringLiteral("183.6"));
    EXPECT_TRUE(dialog->cmdCalc->isEnabled());
    dialog->txtV[5]->clear();
    EXPECT_FALSE(dialog->cmdCalc->isEnabled());
    // Text that arrives without a key (an import) counts as well.
    dialog->txtV[5]->setText(QStringLiteral("0.0046"));
    EXPECT_TRUE(dialog->cmdCalc->isEnabled());
}

TEST_F(InVitroCalculator, CancelKeepsTheEstimatesAndChangesNoPage)
{
    frmESPP1* dialog = Open(1);
    Type(dialog, 6, {"0.01", "3.6", "0.462963"});
    dialog->cmdCalc->click();
    const QString pageDsc = Text(QStringLiteral("txt3P(3)"));
    const SkinParamsRecord skin = Model().SkinParams;
    dialog->cmdCancel->click();
    EXPECT_EQ(OpenAid<frmESPP1>(), nullptr);
    EXPECT_EQ(Text(QStringLiteral("txt3P(3)")), pageDsc);
    EXPECT_EQ(Model().SkinParams, skin);
    EXPECT_NEAR(Model().EstimationData.Dsc, 1e-8, 1e-14);
    // Opened again: the inputs, but no results and OK off.
    dialog = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtV[6]->text(), QStringLiteral("0.01"));
    EXPECT_TRUE(dialog->lblP[4]->text().isEmpty());
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
}

TEST_F(InVitroCalculator, ImportOpensTheOpenDialogForInVitroData)
{
    frmESPP1* dialog = Open(0);
    dialog->cmdImport->click();
    EXPECT_EQ(Model().OpenDialogPurpose, 2);
    QWidget* open = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmFOPEN") && top->isVisible())
            open = top;
    }
    ASSERT_NE(open, nullptr);
    open->close();
}

}  // namespace
