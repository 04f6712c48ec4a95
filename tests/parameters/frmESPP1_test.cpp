// The calculator from in vitro data: its gates, OK into page 3, and what Cancel leaves.
#include "AidFixture.h"
#include "LayoutCheck.h"

#include "ControlUtils.h"
#include "frmESPP1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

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
    Ctl<QLineEdit>(QStringLiteral("txt2P(2)"))->setText(QStringLiteral("0.01"));  // the skin calculated for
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

// The estimates belong to the skin thicknesses they were calculated for. OK writes them as
// ever (one layer: D = L^2 / (6 lag), Cs = J L / D; two layers: Dsc 1e-9, Dvs 1e-6 cm2/s, K 2
// and Cs 1020 mcg/mL of h 0.001 and H 0.011 cm) and, when the skin structure page gives the
// simulation other thicknesses, says so naming both; the same thickness in another unit is no
// other thickness. The message goes to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(InVitroCalculator, OkSaysWhenTheSimulationUsesOtherThicknesses)
{
    const double lag = 0.462963 * 3600;          // s
    const double d = 0.005 * 0.005 / (6 * lag);  // cm2/s
    const double cs = 0.288 / 3600 * 0.005 / d;  // mcg/mL
    const QStringList oneLayer = {"0.005", "0.288", "0.462963"};
    const QStringList twoLayers = {"0.001", "0.011", "3.6", "0.0618192", "183.6", "0.00462963"};
    const std::vector<std::pair<const char*, double>> oneLayerTruth = {{"txt3P(3)", d}, {"txt3P(4)", cs}};
    const std::vector<std::pair<const char*, double>> twoLayerTruth = {
        {"txt3P(0)", 1e-9}, {"txt3P(1)", 1e-6}, {"txt3P(2)", 2}, {"txt3P(4)", 1020}};
    const auto told = [](const char* lines) {
        return QStringLiteral("The parameters were calculated for other skin thicknesses than those on \"Skin "
                              "Structure\", which the simulation will use:\n\n%1\n\nThey are written all the same.")
            .arg(QLatin1String(lines));
    };
    struct PageBox {
        const char* box;
        const char* list;
        int unit;  // 0 cm, 1 mm, 2 mcm
        const char* text;
    };
    struct Row {
        const char* what;
        int layers;
        QStringList inputs;
        std::vector<PageBox> page;
        std::vector<std::pair<const char*, double>> truth;  // page-3 box and what it gets
        QString told;                                       // empty: nothing
    };
    const Row rows[] = {
        {"one layer, 0.005 cm calculated, 0.002 cm simulated",
         1,
         oneLayer,
         {{"txt2P(2)", "cbo2P(2)", 0, "0.002"}},
         oneLayerTruth,
         told("Thickness of Skin [cm]: 0.005 here, 0.002 as Distance to Dermal Microcirculation.")},
        {"one layer, 0.005 cm both", 1, oneLayer, {{"txt2P(2)", "cbo2P(2)", 0, "0.005"}}, oneLayerTruth, {}},
        {"one layer, 50 mcm simulated", 1, oneLayer, {{"txt2P(2)", "cbo2P(2)", 2, "50"}}, oneLayerTruth, {}},
        {"two layers, both thicknesses other",
         0,
         twoLayers,
         {{"txt2P(0)", "cbo2P(0)", 0, "0.002"}, {"txt2P(1)", "cbo2P(1)", 0, "0.02"}},
         twoLayerTruth,
         told("Thickness of Stratum Corneum [cm]: 0.001 here, 0.002 as Thickness of Stratum Corneum.\n"
              "Thickness of Whole Skin [cm]: 0.011 here, 0.02 as Distance to Dermal Microcirculation.")},
        {"two layers, H other",
         0,
         twoLayers,
         {{"txt2P(0)", "cbo2P(0)", 2, "10"}, {"txt2P(1)", "cbo2P(1)", 0, "0.012"}},
         twoLayerTruth,
         told("Thickness of Whole Skin [cm]: 0.011 here, 0.012 as Distance to Dermal Microcirculation.")},
        {"two layers, 10 mcm and 0.11 mm simulated",
         0,
         twoLayers,
         {{"txt2P(0)", "cbo2P(0)", 2, "10"}, {"txt2P(1)", "cbo2P(1)", 1, "0.11"}},
         twoLayerTruth,
         {}},
    };
    QTemporaryDir fallback;
    const QDir shots(layoutcheck::ShotFolder(fallback));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] == 1)
            Form().cmdBack_Click();
        ToParameterStep(0, r.layers);
        // Units first: a unit chosen later re-expresses the number typed.
        for (const PageBox& box : r.page) {
            Ctl<QComboBox>(QLatin1String(box.list))->setCurrentIndex(box.unit);
            Ctl<QLineEdit>(QLatin1String(box.box))->setText(QLatin1String(box.text));
        }
        frmESPP1* dialog = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
        ASSERT_NE(dialog, nullptr);
        Type(dialog, r.layers == 0 ? 0 : 6, r.inputs);
        dialog->cmdCalc->click();
        ASSERT_TRUE(dialog->cmdOK->isEnabled());
        {
            MessageAnswerer answers(QMessageBox::Ok);
            dialog->cmdOK->click();
            EXPECT_EQ(answers.Texts(), r.told.isEmpty() ? QStringList() : QStringList{r.told});
            for (const QImage& picture : answers.Pictures())
                EXPECT_TRUE(picture.save(shots.filePath(QStringLiteral("invitro_thickness_%1.png").arg(&r - rows))));
        }
        EXPECT_EQ(OpenAid<frmESPP1>(), nullptr);
        for (const auto& [box, truth] : r.truth)
            EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>(QLatin1String(box))).value(), truth, 1e-5 * truth) << box;
        EXPECT_EQ(Unit(QStringLiteral("cbo3P(0)")), 2);  // mcg/mL
        EXPECT_EQ(Model().ParameterSource, 1);
    }
}

TEST_F(InVitroCalculator, OkOnlyForTheInputsOfASuccessfulCalculate)
{
    frmESPP1* dialog = Open(1);
    Type(dialog, 6, {"0.01", "3.6", "0.462963"});
    dialog->cmdCalc->click();
    ASSERT_TRUE(dialog->cmdOK->isEnabled());
    // A changed box: OK off and no results shown beside it until its text is back or a new
    // Calculate ran.
    dialog->txtV[7]->setText(QStringLiteral("7.2"));
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    EXPECT_TRUE(dialog->lblP[4]->text().isEmpty());
    EXPECT_TRUE(dialog->lblP[5]->text().isEmpty());
    dialog->txtV[7]->setText(QStringLiteral("3.6"));
    EXPECT_TRUE(dialog->cmdOK->isEnabled());
    EXPECT_EQ(dialog->lblP[4]->text(), QStringLiteral("1.00000E-08"));
    EXPECT_EQ(dialog->lblP[5]->text(), QStringLiteral("1.00000E+03"));
    // A refused input: warned, results cleared, OK off, page 3 untouched by OK, and the case
    // keeps the inputs of its estimates.
    const EstimationDataRecord estimated = Model().EstimationData;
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
    EXPECT_EQ(Model().EstimationData, estimated);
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
        {"1,5", ": \"1,5\" is not a number this box can hold. The decimal sign is \".\". "},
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
