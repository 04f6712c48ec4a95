// The unit lists of the parameter pages on the main window: a new unit re-expresses the boxes
// it governs, keeps the case's value and unit together, never rounds a value on the way, and
// leaves the case's results standing, since the inputs stay the same.
#include "FrameWidgets.h"
#include "PagesFixture.h"
#include "frmSPACE_pages.h"
#include "unitconversion.h"

#include "modelfile.h"
#include "numberformat.h"
#include "simulationsection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <set>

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

// Results belong to the inputs in their physical quantities. After a run, another unit in any
// of the pages' unit lists or the schedule's time unit shows the same inputs: Next finds the
// results on the result pages and in the working file. A value 1.5 times the one shown in the
// box the list governs is another input: Next finds the case as one not yet run. Cs of twelve
// digits in mg/mL is 1/1000 of its value in mcg/mL, which no double holds exactly. A value of
// thirteen digits ending in 5 lies on a tie of twelve, to either side of which the conversion
// may carry it: still the same input; 1e-9 more of it is another.
TEST_F(UnitsTest, AnotherUnitKeepsTheResultsAndAnotherValueDropsThem)
{
    struct Row {
        const char* list;
        int unit;            // the unit chosen
        const char* box;     // a box the list governs; "msg0P", the first removal time
        const char* given;   // the box's value before the run, or null: the default
        qint16 formulation;  // the model that takes the box into use
        qint16 layers;
        qint16 metabolism;
        qint16 iontophoresis;
        bool subcutaneous;    // skin clearance with subcutaneous migration
        double change = 1.5;  // the factor of the value typed anew
        int from = -1;        // the unit `given` is typed in; -1: the one the list shows
    };
    const Row rows[] = {
        {"cbo0P", 1, "msg0P", nullptr, 0, 0, 0, 0, false},
        {"cbo1P(0)", 1, "txt1P(0)", nullptr, 1, 0, 0, 0, false},
        {"cbo1P(1)", 1, "txt1P(3)", nullptr, 1, 0, 0, 0, false},
        {"cbo1P(2)", 2, "txt1P(4)", nullptr, 2, 0, 0, 0, false},
        {"cbo1P(3)", 0, "txt1P(7)", nullptr, 2, 0, 0, 0, false},
        {"cbo1P(4)", 0, "txt1P(10)", nullptr, 3, 0, 0, 0, false},
        {"cbo2P(0)", 1, "txt2P(0)", nullptr, 0, 0, 0, 0, false},
        {"cbo2P(1)", 2, "txt2P(1)", nullptr, 0, 0, 0, 0, false},
        {"cbo2P(2)", 1, "txt2P(2)", nullptr, 0, 1, 0, 0, false},
        {"cbo2P2", 1, "txt2P2(1)", "0.05", 0, 0, 0, 0, true},
        {"cbo2P(3)", 2, "txt2P(3)", nullptr, 0, 1, 0, 0, true},
        {"cbo3P(0)", 0, "txt3P(4)", nullptr, 0, 0, 0, 0, false},
        {"cbo3P(0)", 1, "txt3P(4)", "1.23456789012E+03", 0, 0, 0, 0, false},
        {"cbo3P(1)", 1, "txt3P(5)", "3.00000E+02", 0, 0, 0, 0, false},
        {"cbo4P(0)", 0, "txt4P(0)", nullptr, 0, 0, 0, 0, false},
        {"cbo4P(1)", 0, "txt4P(3)", nullptr, 0, 0, 0, 0, false},
        {"cbo7P(0)", 0, "txt7P2(0)", nullptr, 0, 0, 1, 0, false},
        {"cbo7P(1)", 1, "txt7P2(6)", nullptr, 0, 0, 1, 0, false},
        {"cbo8P(0)", 1, "txt8P(0)", "0.5", 0, 0, 0, 1, false},
        {"cbo8P(1)", 1, "txt8P(1)", nullptr, 0, 0, 0, 1, false},
        {"cbo8P(2)", 1, "txt8P(2)", nullptr, 0, 0, 0, 1, false},
        {"cbo0P", 1, "msg0P", "0.7440437348995", 0, 0, 0, 0, false, 1 + 1e-9, 0},
        {"cbo2P(0)", 1, "txt2P(0)", "0.004940279748095", 0, 0, 0, 0, false, 1 + 1e-9, 0},
        {"cbo2P(1)", 2, "txt2P(1)", "0.03758070802785", 0, 0, 0, 0, false, 1 + 1e-9, 0},
        {"cbo3P(0)", 1, "txt3P(4)", "7.932659036775", 0, 0, 0, 0, false, 1.5, 2},
    };
    // Every unit list of the pages has its row.
    std::set<QString> lists{QStringLiteral("cbo0P")};
    for (const UnitListGroup& group : UnitListGroups())
        lists.insert(group.List);
    ASSERT_EQ(lists.size(), 20u);
    for (const Row& r : rows)
        lists.erase(QString::fromLatin1(r.list));
    EXPECT_EQ(lists, std::set<QString>());

    const std::vector<double> amounts{0, 0.5, 1.5, 3};
    const auto step = [] { return Model().CaseStep.at(std::size_t(Model().CurrentCase)); };
    // What the result pages and the working file hold after Next.
    const auto expectResults = [&](qint16 last) {
        ASSERT_EQ(step(), 2);
        EXPECT_EQ(Model().LastTimeIndex, last);
        EXPECT_EQ(Model().AmountA, last > 0 ? amounts : std::vector<double>{0.0});
        EXPECT_EQ(Ctl<GridView>("msg1S")->Rows(), last + 2);
        ModelState working;
        qint16 dataType = -1;
        ASSERT_TRUE(ReadModelFile(working, Model().TempModelFile, dataType, false).ok);
        EXPECT_EQ(working.LastTimeIndex, last);
    };
    const auto cell = [this](const Row& r) {
        return QByteArrayView(r.box) == "msg0P" ? Ctl<FlexGrid>("msg0P")->item(1, 3) : nullptr;
    };
    const auto shown = [&](const Row& r) {
        return cell(r) != nullptr ? cell(r)->text() : Text(QString::fromLatin1(r.box));
    };
    const auto type = [&](const Row& r, const QString& text) {
        if (cell(r) != nullptr)
            cell(r)->setText(text);
        else
            Ctl<QLineEdit>(QString::fromLatin1(r.box))->setText(text);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.list << " to unit " << r.unit << " from " << (r.given ? r.given : "")
                                        << " in unit " << r.from << ", then times " << r.change);
        while (step() > 0)
            Form().cmdBack_Click();
        ModelChoiceRecord choice;
        choice.Formulation = r.formulation;
        choice.SkinLayers = r.layers;
        choice.Metabolism = r.metabolism;
        choice.Iontophoresis = r.iontophoresis;
        ChooseModel(choice);
        EnterParameters();
        Ctl<QRadioButton>(r.subcutaneous ? "opt2P(1)" : "opt2P(0)")->click();
        if (r.from >= 0)
            Select(QString::fromLatin1(r.list), r.from);
        if (r.given != nullptr)
            type(r, QString::fromLatin1(r.given));
        ASSERT_TRUE(StoreParametersFromPages());
        // The results of a run of the inputs on the pages, as the run reads them back.
        Model().LastTimeIndex = 3;
        Model().TimePoints = {0, 1, 2, 3};
        Model().AmountA = amounts;
        Model().ResultInputs = RunInputValues(Model());

        Select(QString::fromLatin1(r.list), r.unit);
        ASSERT_EQ(Ctl<QComboBox>(QString::fromLatin1(r.list))->currentIndex(), r.unit);
        Form().cmdNext_Click();
        expectResults(3);

        Form().cmdBack_Click();
        const std::optional<double> value = ParseLocaleDouble(shown(r), QLatin1Char('.'));
        ASSERT_TRUE(value.has_value() && *value > 0) << shown(r).toStdString();
        type(r, QString::number(*value * r.change, 'g', 12));
        Form().cmdNext_Click();
        expectResults(0);
    }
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
    EXPECT_EQ(ok.Texts().first(),
              "\"2.5\" is not a number this box can hold. The decimal sign is \",\". Enter the valid value (> 0).");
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
