// The pharmacokinetic calculator: OK into page 4 with the units of the results, and its gates.
#include "AidFixture.h"

#include "frmCALPK.h"

#include <QLabel>

namespace {

class PkCalculatorDialog : public AidWindowTest {
protected:
    frmCALPK* Open()
    {
        ToParameterStep(0, 0);
        return OpenWith<frmCALPK>(QStringLiteral("cmd4P(1)"));
    }
};

TEST_F(PkCalculatorDialog, TwoCompartmentsIntoPageFourInMillilitresAndTheTimeUnit)
{
    Ctl<QComboBox>(QStringLiteral("cbo4P(0)"))->setCurrentIndex(0);
    Ctl<QComboBox>(QStringLiteral("cbo4P(1)"))->setCurrentIndex(2);
    frmCALPK* d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Calculator for Pharmacokinetic Parameters"));
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("0.00000"));
    EXPECT_EQ(d->txtP[1]->text(), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(d->cboP[0]->currentIndex(), 2);
    EXPECT_FALSE(d->cmdOK->isEnabled());  // nothing calculated yet
    // Dose 10 mg, A 100 and B 50 ng/mL, alpha 2 and beta 0.2 per hour.
    d->txtP[0]->setText(QStringLiteral("10"));
    d->txtP[1]->setText(QStringLiteral("100"));
    d->txtP[2]->setText(QStringLiteral("50"));
    d->txtP[4]->setText(QStringLiteral("2"));
    d->txtP[5]->setText(QStringLiteral("0.2"));
    d->cmdCalc->click();
    EXPECT_EQ(d->lblPP[0]->text(), QStringLiteral("6.66667E+04"));
    EXPECT_EQ(d->lblPP[1]->text(), QStringLiteral("7.50000E+04"));
    EXPECT_EQ(d->lblPP[3]->text(), QStringLiteral("5.00000E-01"));
    ASSERT_TRUE(d->cmdOK->isEnabled());
    d->cmdOK->click();
    EXPECT_EQ(OpenAid<frmCALPK>(), nullptr);
    EXPECT_EQ(Unit(QStringLiteral("cbo4P(0)")), 1);  // [mL]
    EXPECT_EQ(Unit(QStringLiteral("cbo4P(1)")), 0);  // [1/h], the calculator's time unit
    const char* expected[8] = {"6.66667E+04", "7.50000E+04", "0.00000E+00", "5.00000E-01",
                               "9.00000E-01", "8.00000E-01", "0.00000E+00", "0.00000E+00"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Text(frmSPACE::ElementName(QStringLiteral("txt4P"), i)), QLatin1String(expected[i])) << i;
}

TEST_F(PkCalculatorDialog, OkOnlyForTheShownInputsOfASuccessfulCalculate)
{
    frmCALPK* d = Open();
    d->txtP[0]->setText(QStringLiteral("1"));
    d->txtP[1]->setText(QStringLiteral("8"));
    d->txtP[4]->setText(QStringLiteral("3"));
    d->cmdCalc->click();
    ASSERT_TRUE(d->cmdOK->isEnabled());
    d->cboP[1]->setCurrentIndex(1);  // another time unit: the results no longer match
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->cmdCalc->click();
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->txtP[0]->setText(QStringLiteral("2"));
    EXPECT_FALSE(d->cmdOK->isEnabled());

    // Equal exponents: told, no results, OK off, page 4 untouched.
    d->txtP[2]->setText(QStringLiteral("2"));
    d->txtP[5]->setText(QStringLiteral("3"));
    const QString pageV1 = Text(QStringLiteral("txt4P(0)"));
    MessageAnswerer answer(QMessageBox::Ok);
    d->cmdCalc->click();
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts()[0].contains(QStringLiteral("exponents must differ")));
    EXPECT_EQ(d->lblPP[0]->text(), QStringLiteral("0.00000E+00"));
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->cmdOK_Click();
    EXPECT_EQ(Text(QStringLiteral("txt4P(0)")), pageV1);
}

TEST_F(PkCalculatorDialog, MomentAnalysisSwitchesTheInputGroups)
{
    frmCALPK* d = Open();
    d->optP[1]->setChecked(true);
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(d->txtP[std::size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(d->txtP[7]->isEnabled());
    EXPECT_TRUE(d->lblPP[0]->isEnabled());
    EXPECT_FALSE(d->lblPP[1]->isEnabled());
    EXPECT_TRUE(d->lblPP[3]->isEnabled());
    // Dose 1 mg, AUC 2000 (ng/mL)h (2 (mcg/mL)h), MRT 4 h: V1 = 1000/2 x 4, K10 = 1/4.
    d->txtP[0]->setText(QStringLiteral("1"));
    d->txtP[7]->setText(QStringLiteral("2000"));
    EXPECT_FALSE(d->cmdCalc->isEnabled());
    d->txtP[8]->setText(QStringLiteral("4"));
    d->cmdCalc->click();
    EXPECT_EQ(d->lblPP[0]->text(), QStringLiteral("2.00000E+03"));
    EXPECT_EQ(d->lblPP[3]->text(), QStringLiteral("2.50000E-01"));
}

}  // namespace
