// The pharmacokinetic calculator: OK into page 4 with the units of the results, and its gates.
#include "AidFixture.h"
#include "LayoutCheck.h"

#include "frmCALPK.h"

#include <QLabel>

#include <functional>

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

// Under the calculator the dialog says what Calculate and OK wait for, by the boxes of the
// method chosen, and names every box in use that holds what it cannot take; once the results
// belong to the inputs shown it says nothing. A result of other inputs than those shown is
// never applied, even by a forced OK. The pictures go to PERMSIM_SHOT_DIR, else a temporary
// folder.
TEST_F(PkCalculatorDialog, SaysWhatCalculateAndOkWaitFor)
{
    frmCALPK* d = Open();
    auto* line = Child<QLabel>(d, QStringLiteral("lblWanted"));
    ASSERT_NE(line, nullptr);
    const QString okNeeds = QStringLiteral("OK needs: Calculate on the values shown");
    const auto unreadable = [](const char* box, const char* text) {
        return QStringLiteral("%1: \"%2\" is not a number this box can hold. ")
            .arg(QString::fromUtf8(box), QLatin1String(text));
    };
    struct Row {
        std::function<void()> change;
        QString told;
    };
    const Row rows[] = {
        {[] {}, QStringLiteral("Calculate needs: Dose [mg] > 0; A > 0; α > 0. ") + okNeeds},
        {[d] { d->cboP[2]->setCurrentIndex(1); },
         QStringLiteral("Calculate needs: Dose [mcg] > 0; A > 0; α > 0. ") + okNeeds},
        {[d] {
             d->txtP[0]->setText(QStringLiteral("1"));
             d->txtP[1]->setText(QStringLiteral("1e999"));
             d->txtP[4]->setText(QStringLiteral("abc"));
             d->txtP[2]->setText(QStringLiteral("-1e999"));
         },
         unreadable("A", "1e999") + unreadable("B", "-1e999") + unreadable("α", "abc")
             + QStringLiteral("Calculate needs: A > 0; α > 0. ") + okNeeds},
        // The moments' boxes are read now, the exponential ones no longer.
        {[d] { d->optP[1]->setChecked(true); },
         QStringLiteral("Calculate needs: AUC [(ng/mL)*h] > 0; MRT [h] > 0. ") + okNeeds},
        {[d] { d->txtP[7]->setText(QStringLiteral("1e999")); },
         unreadable("AUC [(ng/mL)*h]", "1e999") + QStringLiteral("Calculate needs: AUC [(ng/mL)*h] > 0; MRT [h] > 0. ")
             + okNeeds},
        {[d] { d->optP[0]->setChecked(true); }, unreadable("A", "1e999") + unreadable("B", "-1e999")
                                                    + unreadable("α", "abc")
                                                    + QStringLiteral("Calculate needs: A > 0; α > 0. ") + okNeeds},
    };
    QTemporaryDir fallback;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.told.toStdString());
        r.change();
        EXPECT_FALSE(d->cmdCalc->isEnabled());
        EXPECT_FALSE(d->cmdOK->isEnabled());
        EXPECT_TRUE(line->isVisibleTo(d));
        EXPECT_EQ(line->text(), r.told);
        EXPECT_FALSE(layoutcheck::WrappedTextCut(line));
    }
    QApplication::processEvents();
    EXPECT_TRUE(layoutcheck::LayoutProblems(d).isEmpty()) << layoutcheck::LayoutProblems(d).join(u'\n').toStdString();
    EXPECT_TRUE(d->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath(QStringLiteral("pk_named_boxes.png"))));

    d->txtP[1]->setText(QStringLiteral("8"));
    d->txtP[2]->setText(QStringLiteral("0"));
    d->txtP[4]->setText(QStringLiteral("3"));
    EXPECT_EQ(line->text(), okNeeds);
    d->cmdCalc->click();
    ASSERT_TRUE(d->cmdOK->isEnabled());
    EXPECT_FALSE(line->isVisibleTo(d));
    // Other inputs than those calculated: OK waits, says so, and applies nothing when forced.
    const QString pageV1 = Text(QStringLiteral("txt4P(0)"));
    d->cboP[0]->setCurrentIndex(0);
    EXPECT_FALSE(d->cmdOK->isEnabled());
    EXPECT_EQ(line->text(), okNeeds);
    d->cmdOK_Click();
    EXPECT_EQ(OpenAid<frmCALPK>(), d);
    EXPECT_EQ(Text(QStringLiteral("txt4P(0)")), pageV1);
}

// AUC and MRT are read in the units of the lists, which their captions name, and so does the
// line that says what Calculate waits for.
TEST_F(PkCalculatorDialog, TheMomentCaptionsNameTheirUnits)
{
    frmCALPK* d = Open();
    d->optP[1]->setChecked(true);
    auto* auc = Child<QLabel>(d, QStringLiteral("lblP(7)"));
    auto* mrt = Child<QLabel>(d, QStringLiteral("lblP(8)"));
    auto* line = Child<QLabel>(d, QStringLiteral("lblWanted"));
    ASSERT_TRUE(auc != nullptr && mrt != nullptr && line != nullptr);
    struct Row {
        int conc;
        int time;
        const char* auc;
        const char* mrt;
    };
    const Row rows[] = {
        {2, 0, "AUC [(ng/mL)*h]:", "MRT [h]:"},  // the units at opening
        {0, 0, "AUC [(mg/mL)*h]:", "MRT [h]:"},
        {1, 1, "AUC [(mcg/mL)*min]:", "MRT [min]:"},
        {3, 2, "AUC [(pg/mL)*s]:", "MRT [s]:"},
    };
    QTemporaryDir fallback;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.auc);
        d->cboP[0]->setCurrentIndex(r.conc);
        d->cboP[1]->setCurrentIndex(r.time);
        EXPECT_EQ(auc->text(), QLatin1String(r.auc));
        EXPECT_EQ(mrt->text(), QLatin1String(r.mrt));
        const QString aucName = QString::fromLatin1(r.auc).chopped(1);
        const QString mrtName = QString::fromLatin1(r.mrt).chopped(1);
        EXPECT_TRUE(line->text().contains(aucName + QStringLiteral(" > 0; ") + mrtName + QStringLiteral(" > 0")))
            << line->text().toStdString();
        EXPECT_TRUE(layoutcheck::LayoutProblems(d).isEmpty())
            << layoutcheck::LayoutProblems(d).join(u'\n').toStdString();
    }
    EXPECT_TRUE(
        d->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath(QStringLiteral("pk_moment_units.png"))));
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
