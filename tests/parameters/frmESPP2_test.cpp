// The estimation from the predictive model: its rows, its gates, and OK applying what the
// result boxes show.
#include "AidFixture.h"
#include "LayoutCheck.h"

#include "frmESPP2.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

class PredictiveEstimation : public AidWindowTest {
protected:
    frmESPP2* Open(int skinLayers)
    {
        ToParameterStep(0, skinLayers);
        return OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    }
};

TEST_F(PredictiveEstimation, RowsComputeTheModelAndOkWritesPageThree)
{
    Ctl<QComboBox>(QStringLiteral("cbo3P(0)"))->setCurrentIndex(1);
    frmESPP2* d = Open(0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Parameters Estimation from Predictive Model"));
    EXPECT_TRUE(d->txtC->toPlainText().startsWith(
        QStringLiteral("Prediction of Diffusion and Partition Parameters from Drug Properties.\n")));
    d->txtE[0]->setText(QStringLiteral("300"));
    d->txtE[1]->setText(QStringLiteral("1000"));
    d->txtE[2]->setText(QStringLiteral("100"));
    d->txtE[3]->setText(QStringLiteral("0.002"));
    d->txtE[4]->setText(QStringLiteral("0.04"));
    d->txtE[5]->setText(QStringLiteral("10"));
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(d->cmdCalcP[std::size_t(row)]->isEnabled()) << row;
        d->cmdCalcP[std::size_t(row)]->click();
        EXPECT_TRUE(d->chkP[std::size_t(row)]->isChecked());
    }
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("3.10773E-11"));
    EXPECT_EQ(d->txtP[1]->text(), QStringLiteral("3.10773E-08"));
    EXPECT_EQ(d->txtP[2]->text(), QStringLiteral("4.19525E+00"));
    EXPECT_EQ(d->txtP[3]->text(), QStringLiteral("1.93015E+05"));
    ASSERT_TRUE(d->cmdOK->isEnabled());
    d->cmdOK->click();
    EXPECT_EQ(OpenAid<frmESPP2>(), nullptr);
    EXPECT_EQ(Text(QStringLiteral("txt3P(0)")), QStringLiteral("3.10773E-11"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(3)")), QStringLiteral("3.10773E-11"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(1)")), QStringLiteral("3.10773E-08"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(2)")), QStringLiteral("4.19525E+00"));
    EXPECT_EQ(Text(QStringLiteral("txt3P(4)")), QStringLiteral("1.93015E+05"));
    EXPECT_EQ(Unit(QStringLiteral("cbo3P(0)")), 2);
    EXPECT_EQ(Model().SkinParams.SurfaceConcUnit, 2);
    EXPECT_EQ(Model().ParameterSource, 2);
    // The inputs stay with the case for the next opening.
    EXPECT_EQ(Model().EstimationData.MolecularWeight, 300);
    EXPECT_EQ(Model().EstimationData.FluxForCs, 10);
}

TEST_F(PredictiveEstimation, OkAppliesWhatTheBoxesShowAndMarksOnlyWhatItApplied)
{
    frmESPP2* d = Open(0);
    d->txtE[0]->setText(QStringLiteral("300"));
    d->cmdCalcP[0]->click();
    // A typed value replaces the computed one; OK applies the value shown.
    d->txtP[0]->setText(QStringLiteral("2.5E-10"));
    d->cmdOK->click();
    EXPECT_EQ(Text(QStringLiteral("txt3P(0)")), QStringLiteral("2.50000E-10"));
    EXPECT_EQ(Model().SkinParams.Dsc, 2.5e-10);
    EXPECT_EQ(Model().EstimationData.Dsc, 2.5e-10);
    EXPECT_EQ(Model().ParameterSource, 2);

    // Nothing ticked: OK changes nothing, the source included.
    Model().ParameterSource = 0;
    d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    ASSERT_NE(d, nullptr);
    for (QCheckBox* apply : d->chkP)
        EXPECT_FALSE(apply->isChecked());
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->cmdOK->click();
    EXPECT_EQ(Model().ParameterSource, 0);
    EXPECT_EQ(Text(QStringLiteral("txt3P(0)")), QStringLiteral("2.50000E-10"));
}

TEST_F(PredictiveEstimation, GatesAndRefusedResults)
{
    frmESPP2* d = Open(0);
    for (QPushButton* calculate : d->cmdCalcP)
        EXPECT_FALSE(calculate->isEnabled());
    EXPECT_TRUE(d->cmdOK->isEnabled());
    // Ticking a row whose result is 0 turns OK off; unticking it turns OK on.
    d->chkP[1]->setChecked(true);
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->chkP[1]->setChecked(false);
    EXPECT_TRUE(d->cmdOK->isEnabled());
    // A molecular weight far below 1 overflows: told, and the previous estimate stays.
    d->txtE[0]->setText(QStringLiteral("1E-120"));
    const double before = Model().EstimationData.Dsc;
    MessageAnswerer answer(QMessageBox::Ok);
    d->cmdCalcP[0]->click();
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts()[0].startsWith(QStringLiteral("Dsc cannot be estimated")));
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(Model().EstimationData.Dsc, before);
    EXPECT_FALSE(d->chkP[0]->isChecked());
}

// A box holding what it cannot take is named under the rows, with what OK waits for, while
// OK and the Calculate buttons that read it are off. The picture goes to PERMSIM_SHOT_DIR,
// else a temporary folder.
TEST_F(PredictiveEstimation, TheBoxThatStopsOkIsNamed)
{
    frmESPP2* d = Open(0);
    auto* line = Child<QLabel>(d, QStringLiteral("lblWanted"));
    ASSERT_NE(line, nullptr);
    // At first no input is given: every Calculate button waits, and says for what.
    EXPECT_FALSE(d->cmdCalcP[0]->isEnabled());
    EXPECT_TRUE(line->isVisibleTo(d));
    EXPECT_TRUE(line->toolTip().startsWith(QStringLiteral("Calculate Dsc >> needs: Molecular Weight, MW [-] > 0. ")))
        << line->toolTip().toStdString();
    const char* inputs[6] = {"300", "1000", "100", "0.002", "0.04", "10"};
    for (int i = 0; i < 6; ++i)
        d->txtE[std::size_t(i)]->setText(QString::fromLatin1(inputs[i]));
    for (int row = 0; row < 3; ++row)
        d->cmdCalcP[std::size_t(row)]->click();
    ASSERT_TRUE(d->cmdCalcP[3]->isEnabled());
    EXPECT_FALSE(line->isVisibleTo(d));
    d->txtP[0]->setText(QStringLiteral("1e999"));
    EXPECT_FALSE(d->cmdOK->isEnabled());
    EXPECT_FALSE(d->cmdCalcP[1]->isEnabled());
    EXPECT_FALSE(d->cmdCalcP[3]->isEnabled());
    EXPECT_TRUE(line->isVisibleTo(d));
    EXPECT_EQ(line->toolTip(), QStringLiteral("Dsc [cm2/s]: \"1e999\" is not a number this box can hold. "
                                              "Calculate Dvs >> needs: Dsc [cm2/s] > 0. "
                                              "Calculate Cs >> needs: Dsc [cm2/s] > 0. OK needs: Dsc [cm2/s] > 0"));
    QTemporaryDir fallback;
    EXPECT_TRUE(d->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("predictive_named_box.png")));
    // An unticked row holds OK no more; its box is still named, and the buttons that read it
    // still wait.
    d->chkP[0]->setChecked(false);
    EXPECT_TRUE(d->cmdOK->isEnabled());
    EXPECT_EQ(line->toolTip(), QStringLiteral("Dsc [cm2/s]: \"1e999\" is not a number this box can hold. "
                                              "Calculate Dvs >> needs: Dsc [cm2/s] > 0. "
                                              "Calculate Cs >> needs: Dsc [cm2/s] > 0"));
    d->txtP[0]->setText(QStringLiteral("3.10773E-11"));
    EXPECT_FALSE(line->isVisibleTo(d));
}

// A Calculate button greyed for a value of 0 says which input it waits for; a one-layer skin
// has no Dvs or Ksc/vs and is told nothing of them.
TEST_F(PredictiveEstimation, AGreyedCalculateButtonSaysWhatItWaitsFor)
{
    struct Row {
        int layers;
        const char* wanted;
    };
    const Row rows[] = {
        {0, "Calculate Dvs >> needs: Ratio of Diffusion Coefficient (Dvs/Dsc), rD [-] > 0. "
            "Calculate Ksc/vs >> needs: Octanol-Water Partition Coefficient, Ko/w [-] > 0. "
            "Calculate Cs >> needs: Ksc/vs [-] > 0"},
        {1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layers);
        frmESPP2* d = Open(r.layers);
        d->txtE[0]->setText(QStringLiteral("300"));
        d->txtE[5]->setText(QStringLiteral("10"));
        d->cmdCalcP[0]->click();
        if (r.layers == 0) {
            d->txtP[1]->setText(QStringLiteral("1E-8"));
            EXPECT_FALSE(d->cmdCalcP[1]->isEnabled());
            EXPECT_FALSE(d->cmdCalcP[3]->isEnabled());
        } else {
            EXPECT_TRUE(d->cmdCalcP[3]->isEnabled());
        }
        auto* line = Child<QLabel>(d, QStringLiteral("lblWanted"));
        EXPECT_EQ(line->toolTip(), QLatin1String(r.wanted));
        EXPECT_EQ(line->isVisibleTo(d), *r.wanted != '\0');
        d->cmdCancel->click();
        Form().cmdBack_Click();
    }
}

// A recalculation that is refused unticks its row: the result shown belongs to the inputs
// before, and OK does not apply it.
TEST_F(PredictiveEstimation, ARefusedRecalculationIsNotApplied)
{
    const QString before = Text(QStringLiteral("txt3P(0)"));
    frmESPP2* d = Open(0);
    d->txtE[0]->setText(QStringLiteral("300"));
    d->txtE[1]->setText(QStringLiteral("1000"));
    d->cmdCalcP[0]->click();
    d->cmdCalcP[1]->click();
    ASSERT_TRUE(d->chkP[0]->isChecked());
    d->txtE[0]->setText(QStringLiteral("1E-120"));
    {
        MessageAnswerer answer(QMessageBox::Ok);
        d->cmdCalcP[0]->click();
        EXPECT_EQ(answer.Texts().size(), 1);
    }
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("3.10773E-11"));
    EXPECT_FALSE(d->chkP[0]->isChecked());
    EXPECT_TRUE(d->chkP[1]->isChecked());
    ASSERT_TRUE(d->cmdOK->isEnabled());
    d->cmdOK->click();
    EXPECT_EQ(Text(QStringLiteral("txt3P(0)")), before);
    EXPECT_EQ(Text(QStringLiteral("txt3P(1)")), QStringLiteral("3.10773E-08"));
}

TEST_F(PredictiveEstimation, OneLayerNeedsOnlyDscThicknessAndFlux)
{
    frmESPP2* d = Open(1);
    for (int i : {1, 2, 4})
        EXPECT_FALSE(d->txtE[std::size_t(i)]->isEnabled()) << i;
    for (int r : {1, 2}) {
        EXPECT_FALSE(d->cmdCalcP[std::size_t(r)]->isEnabled());
        EXPECT_FALSE(d->chkP[std::size_t(r)]->isEnabled());
    }
    d->txtP[0]->setText(QStringLiteral("1E-08"));
    d->txtE[3]->setText(QStringLiteral("0.01"));
    d->txtE[5]->setText(QStringLiteral("3.6"));
    ASSERT_TRUE(d->cmdCalcP[3]->isEnabled());
    d->cmdCalcP[3]->click();
    EXPECT_EQ(d->txtP[3]->text(), QStringLiteral("1.00000E+03"));
}

}  // namespace
