// The unit lists of the parameter pages on the main window: a new unit re-expresses the boxes
// it governs, keeps the case's value and unit together, and never rounds a value on the way.
#include "PagesFixture.h"
#include "frmSPACE_pages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class UnitsTest : public PagesWindowTest {
protected:
    void EnterParameters()
    {
        Form().cmdNext_Click();
        ASSERT_EQ(Model().CaseStep.at(1), 1);
    }
    QString Text(const QString& box) { return Ctl<QLineEdit>(box)->text(); }
    void Select(const QString& list, int index) { Ctl<QComboBox>(list)->setCurrentIndex(index); }
};

// 0.002 cm shown in mcm, mm and cm again: each box text in the kind's form, and the case
// holding what the box shows with the unit chosen.
TEST_F(UnitsTest, ALengthFollowsItsUnit)
{
    EnterParameters();
    const SkinParamsRecord& skin = Model().SkinParams;
    const struct {
        int unit;
        const char* shown;
        double held;
    } steps[] = {{2, "20", 20}, {1, "0.02", 0.02}, {0, "0.002", 0.002}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.unit);
        Select("cbo2P(0)", step.unit);
        EXPECT_EQ(Text("txt2P(0)").toStdString(), step.shown);
        EXPECT_EQ(skin.Thickness1, step.held);
        EXPECT_EQ(skin.Thickness1Unit, step.unit);
        // The dermal depth is still deeper than the thickness, in any unit.
        EXPECT_TRUE(Ctl<QPushButton>("cmdNext")->isEnabled());
    }
}

// V1, V2, V3 = 1, 2, 3 L changed to mL show 1.00000E+03, 2.00000E+03 and 3.00000E+03, and the
// case holds 1000, 2000 and 3000 mL at once.
TEST_F(UnitsTest, OneListConvertsItsWholeGroup)
{
    PkParamsRecord& pk = Model().PkParams;
    pk.V1 = 1;
    pk.V2 = 2;
    pk.V3 = 3;
    pk.VolumeUnit = 0;
    EnterParameters();
    Select("cbo4P(0)", 1);
    EXPECT_EQ(Text("txt4P(0)"), "1.00000E+03");
    EXPECT_EQ(Text("txt4P(1)"), "2.00000E+03");
    EXPECT_EQ(Text("txt4P(2)"), "3.00000E+03");
    EXPECT_EQ(pk.V1, 1000);
    EXPECT_EQ(pk.V2, 2000);
    EXPECT_EQ(pk.V3, 3000);
    EXPECT_EQ(pk.VolumeUnit, 1);
    // Rate constants of the default case, 2E-5 /s, in 1/min.
    Select("cbo4P(1)", 1);
    EXPECT_EQ(Text("txt4P(3)"), "1.20000E-03");
    EXPECT_EQ(pk.K10, 2e-5 * 60);
    EXPECT_EQ(pk.RateUnit, 1);
}

// Converting and storing keeps every bit the conversion gives, however few digits the box
// shows: 1/3 cm in mcm is 3333.33333333333 on screen and 1/3 x 10^4 in the case.
TEST_F(UnitsTest, ConversionAndStoreNeverRoundToTheDigitsShown)
{
    Model().SkinParams.Thickness1 = 1.0 / 3;
    Model().SkinParams.DermalDepth = 0.5;
    EnterParameters();
    Select("cbo2P(0)", 2);
    EXPECT_EQ(Text("txt2P(0)"), "3333.33333333333");
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().SkinParams.Thickness1, ConvertUnit(UnitKind::Length, 0, 2, 1.0 / 3));
    EXPECT_EQ(Model().SkinParams.Thickness1Unit, 2);
    Form().cmdBack_Click();
    Form().cmdNext_Click();
    Select("cbo2P(0)", 0);
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_NEAR(Model().SkinParams.Thickness1, 1.0 / 3, 1e-16);
}

// A list clicked with the unit the case holds writes the box in its form: 10000 becomes
// 1.00000E+04.
TEST_F(UnitsTest, TheSameUnitRewritesTheBoxInItsForm)
{
    EnterParameters();
    ASSERT_EQ(Ctl<QComboBox>("cbo3P(0)")->currentIndex(), Model().SkinParams.SurfaceConcUnit);
    Ctl<QLineEdit>("txt3P(4)")->setText("10000");
    ChangeUnitOfList("cbo3P(0)");
    EXPECT_EQ(Text("txt3P(4)"), "1.00000E+04");
    EXPECT_EQ(Model().SkinParams.SurfaceConc, 10000);
}

// While a case is being built a unit only changes its list.
TEST_F(UnitsTest, NothingConvertsWhileACaseIsBuilt)
{
    EnterParameters();
    Form().CaseShown = 0;
    Select("cbo2P(0)", 1);
    EXPECT_EQ(Text("txt2P(0)"), "0.002");
    EXPECT_EQ(Model().SkinParams.Thickness1, 0.002);
    EXPECT_EQ(Model().SkinParams.Thickness1Unit, 0);
    // The store then takes the number with the unit the list shows.
    ASSERT_TRUE(StoreParametersFromPages());
    EXPECT_EQ(Model().SkinParams.Thickness1, 0.002);
    EXPECT_EQ(Model().SkinParams.Thickness1Unit, 1);
}

// A box the unit cannot be applied to is reported; list, box and case stay as they were.
TEST_F(UnitsTest, ABoxThatCannotBeConvertedKeepsItsUnit)
{
    Model().DecimalComma = 1;
    EnterParameters();
    Ctl<QLineEdit>("txt4P(1)")->setText("2.5");
    MessageAnswerer ok(QMessageBox::Ok);
    Select("cbo4P(0)", 0);
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_EQ(ok.Texts().first(), "\"2.5\" is not a number this box can hold. Enter the valid value (> 0).");
    EXPECT_EQ(Ctl<QComboBox>("cbo4P(0)")->currentIndex(), 1);
    EXPECT_EQ(Text("txt4P(0)"), "1,00000E+05");
    EXPECT_EQ(Text("txt4P(1)"), "2.5");
    EXPECT_EQ(Model().PkParams.V1, 100000);
    EXPECT_EQ(Model().PkParams.VolumeUnit, 1);
}

// The one-box conversion the data pages use for a dose and an infusion time: 2500 pg in mcg,
// 90 min in h; a text the box cannot hold changes nothing.
TEST_F(UnitsTest, OneBoxConvertsFromTheUnitItIsGivenIn)
{
    QLineEdit box;
    QComboBox list;
    list.addItems({"[mg]", "[mcg]", "[ng]", "[pg]"});
    list.setCurrentIndex(1);
    box.setText("2500");
    qint16 unit = 3;
    double value = 0;
    ASSERT_TRUE(ConvertUnitOnChange(UnitKind::Mass, unit, value, &box, &list));
    EXPECT_EQ(box.text(), "0.0025");
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(value, 0.0025);
    QComboBox hours;
    hours.addItems({"[h]", "[min]"});
    box.setText("90");
    unit = 1;
    ASSERT_TRUE(ConvertUnitOnChange(UnitKind::Time, unit, value, &box, &hours));
    EXPECT_EQ(box.text(), "1.5");
    EXPECT_EQ(unit, 0);
    Model().DecimalComma = 1;
    QLineEdit pasted;
    pasted.setText("2.5");
    unit = 1;
    EXPECT_FALSE(ConvertUnitOnChange(UnitKind::Time, unit, value, &pasted, &hours));
    EXPECT_EQ(pasted.text(), "2.5");
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(value, 1.5);
}

}  // namespace
