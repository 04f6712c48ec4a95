// The estimation from the predictive model: its rows, its gates, and OK applying what the
// result boxes show.
#include "AidFixture.h"
#include "EstimatedCases.h"
#include "EventWait.h"
#include "LayoutCheck.h"

#include "ControlUtils.h"
#include "frmESPP1.h"
#include "frmESPP2.h"
#include "frmSPMDT.h"
#include "modRES.h"
#include "numberformat.h"
#include "parameterlist.h"
#include "reportline.h"
#include "resulttables.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

// Lets a failed comparison show the estimation data field by field.
inline void PrintTo(const EstimationDataRecord& e, std::ostream* os)
{
    *os << "{MW " << e.MolecularWeight << ", rD " << e.DiffusivityRatio << ", Ko/w " << e.PartitionOW << ", h "
        << e.ThicknessSC << ", H " << e.ThicknessWhole << ", J " << e.FluxForCs << ", fluxes " << e.FluxIntact << "/"
        << e.FluxStripped << ", lags " << e.LagIntact << "/" << e.LagStripped << ", Dsc " << e.Dsc << ", Dvs " << e.Dvs
        << ", Ksc/vs " << e.Kscvs << ", Cs " << e.Cs << "}";
}

namespace {

class PredictiveEstimation : public AidWindowTest {
protected:
    frmESPP2* Open(int skinLayers)
    {
        ToParameterStep(0, skinLayers);
        return OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    }
    // Types `text` over the whole text of `box` with the focus in it, key by key as the user
    // does (`eachKey`, when given, after every key), or pastes it; the box keeps the focus.
    static void TypeInto(QLineEdit* box, const QString& text, bool paste = false,
                         const std::function<void()>& eachKey = {})
    {
        // Keys reach the window that is active.
        QWidget* window = box->window();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kEventWaitMs));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        box->selectAll();
        if (paste)
            box->insert(text);
        for (const QChar key : paste ? QString() : text) {
            QTest::keyClicks(box, QString(key));
            if (eachKey)
                eachKey();
        }
        ASSERT_EQ(box->text(), text);
    }
    // Leaves `box` with Tab, as the user does.
    static void Leave(QLineEdit* box)
    {
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus()) << box->objectName().toStdString();
    }
    // Types or pastes `text` over `box` and leaves it.
    static void Retype(QLineEdit* box, const QString& text, bool paste = false)
    {
        TypeInto(box, text, paste);
        Leave(box);
    }
    // The input-parameter list of the case, label and value line by line.
    static std::vector<std::pair<QString, QString>> ParameterList()
    {
        ParameterListModel& grid = ResultTables().ParameterList;
        grid.Clear();
        qint16 row = 0;
        WriteParameterList(kReportToGrid, row, Model());
        std::vector<std::pair<QString, QString>> lines;
        for (int r = 1; r < grid.GridRows(); ++r)
            lines.emplace_back(grid.TextMatrix(r, 0), grid.TextMatrix(r, 1));
        return lines;
    }
    static QString ListValue(const QString& label)
    {
        for (const auto& [listed, value] : ParameterList())
            if (listed == label)
                return value;
        return QStringLiteral("(not listed)");
    }
};

// The page box each row's OK writes (the one-layer D box for row 0 of one layer).
QString PageBoxOf(int row, int skinLayers)
{
    const char* boxes[4] = {skinLayers == 0 ? "txt3P(0)" : "txt3P(3)", "txt3P(1)", "txt3P(2)", "txt3P(4)"};
    return QLatin1String(boxes[row]);
}

// A box retyped after the estimates were calculated drops every estimate made from its old
// value, and the rows made from those in turn: their boxes empty, their rows unticked, their
// fields 0. OK then brings no estimate beside inputs it was not made from to page 3, which
// keeps what it had; the others arrive. The same value pasted over a box drops nothing.
TEST_F(PredictiveEstimation, ARetypedInputDropsWhatWasCalculatedFromIt)
{
    struct Row {
        int layers;
        const char* box;
        const char* typed;
        std::set<int> dropped;
        bool paste = false;
    };
    const Row rows[] = {
        {1, "txtP(0)", "3e-10", {3}},                                     // Dsc, with Cs made from the one before
        {1, "txtE(3)", "0.003", {3}},                                     // h
        {1, "txtE(5)", "2", {3}},                                         // J
        {1, "txtE(0)", "300", {0, 3}},                                    // MW: Dsc, and Cs from that Dsc
        {0, "txtP(0)", "3e-10", {1, 3}},    {0, "txtP(1)", "5e-8", {3}},  // Dvs
        {0, "txtP(2)", "2", {3}},                                         // Ksc/vs
        {0, "txtE(3)", "0.003", {3}},       {0, "txtE(4)", "0.05", {3}},  // H
        {0, "txtE(5)", "2", {3}},           {0, "txtE(0)", "300", {0, 1, 3}}, {0, "txtE(1)", "500", {1, 3}},  // rD
        {0, "txtE(2)", "50", {2, 3}},                                                                         // Ko/w
        {0, "txtE(3)", "0.0020", {}, true},  // the same h
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.box) + " in " + std::to_string(r.layers));
        frmESPP2* d = Open(r.layers);
        ASSERT_NE(d, nullptr);
        QStringList pageBefore;
        for (int row = 0; row < 4; ++row)
            pageBefore.append(Text(PageBoxOf(row, r.layers)));
        const int unitBefore = Unit(QStringLiteral("cbo3P(0)"));
        const char* inputs[6] = {"250", "1000", "100", "0.002", "0.04", "1.5"};
        for (int i = 0; i < 6; ++i)
            d->txtE[std::size_t(i)]->setText(QLatin1String(inputs[i]));
        const std::vector<int> calculated = r.layers == 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 3};
        for (int row : calculated) {
            ASSERT_TRUE(d->cmdCalcP[std::size_t(row)]->isEnabled()) << row;
            d->cmdCalcP[std::size_t(row)]->click();
        }
        Retype(Child<QLineEdit>(d, QLatin1String(r.box)), QLatin1String(r.typed), r.paste);

        const double fields[4] = {d->Estimation().Dsc, d->Estimation().Dvs, d->Estimation().Kscvs, d->Estimation().Cs};
        QStringList applied;
        for (int row : calculated) {
            SCOPED_TRACE(row);
            const bool dropped = r.dropped.count(row) != 0;
            EXPECT_EQ(d->txtP[std::size_t(row)]->text().isEmpty(), dropped);
            EXPECT_EQ(d->chkP[std::size_t(row)]->isChecked(), !dropped);
            EXPECT_EQ(fields[row] == 0, dropped);
            applied.append(
                FormatLocaleDouble(ReadTextBoxDouble(d->txtP[std::size_t(row)]).value(), kFmtExponent, u'.'));
        }
        ASSERT_TRUE(d->cmdOK->isEnabled());
        d->cmdOK->click();
        for (std::size_t k = 0; k < calculated.size(); ++k) {
            const int row = calculated[k];
            SCOPED_TRACE(row);
            const bool dropped = r.dropped.count(row) != 0;
            EXPECT_EQ(Text(PageBoxOf(row, r.layers)), dropped ? pageBefore[row] : applied[qsizetype(k)]);
        }
        EXPECT_EQ(Unit(QStringLiteral("cbo3P(0)")), r.dropped.count(3) != 0 ? unitBefore : 2);
        Form().cmdBack_Click();
    }
}

// A box is compared with the inputs of the estimates when the user is done with it: when it is
// left, or when OK or a Calculate is pressed while it is typed into (an access key leaves the
// focus in it). The keys on the way drop nothing, so the molecular weight typed again key by
// key keeps every estimate; another one drops Dsc and what was made from it once the box is
// left. OK pressed during an edit of Ko/w applies no Ksc/vs of the Ko/w before.
TEST_F(PredictiveEstimation, ABoxIsComparedWhenTheUserIsDoneWithIt)
{
    frmESPP2* d = Open(0);
    const char* inputs[6] = {"250", "1000", "100", "0.002", "0.04", "1.5"};
    for (int i = 0; i < 6; ++i)
        d->txtE[std::size_t(i)]->setText(QLatin1String(inputs[i]));
    for (QPushButton* calculate : d->cmdCalcP)
        calculate->click();
    QStringList estimates;
    for (const QLineEdit* box : d->txtP)
        estimates.append(box->text());
    const auto kept = [&](std::set<int> dropped) {
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            const bool gone = dropped.count(row) != 0;
            EXPECT_EQ(d->txtP[std::size_t(row)]->text(), gone ? QString() : estimates[row]);
            EXPECT_EQ(d->chkP[std::size_t(row)]->isChecked(), !gone);
        }
    };
    {
        SCOPED_TRACE("the same molecular weight");
        TypeInto(d->txtE[0], QStringLiteral("250"), false, [&] { kept({}); });
        Leave(d->txtE[0]);
        kept({});
    }
    {
        SCOPED_TRACE("another molecular weight, then Calculate Cs while it is typed");
        TypeInto(d->txtE[0], QStringLiteral("300"), false, [&] { kept({}); });
        const double cs = d->Estimation().Cs;
        d->cmdCalcP[3]->click();  // as its access key does: the focus stays in the box
        EXPECT_TRUE(d->txtE[0]->hasFocus());
        kept({0, 1, 3});
        EXPECT_NE(d->Estimation().Cs, cs);
        EXPECT_EQ(d->Estimation().Cs, 0);  // no Cs of the Dsc of MW 250
        Leave(d->txtE[0]);
        kept({0, 1, 3});
    }
    {
        SCOPED_TRACE("OK while another Ko/w is typed");
        const QString pageKsc = Text(QStringLiteral("txt3P(2)"));
        const qint16 source = Model().ParameterSource;
        TypeInto(d->txtE[2], QStringLiteral("50"), false, [&] { kept({0, 1, 3}); });
        d->cmdOK->click();
        EXPECT_EQ(OpenAid<frmESPP2>(), nullptr);
        EXPECT_EQ(Text(QStringLiteral("txt3P(2)")), pageKsc);
        EXPECT_EQ(Model().ParameterSource, source);
    }
}

// The case of one layer: D retyped after Cs was calculated. Cs calculated again from the D
// typed gives page 3 the steady flux typed, J = Cs D / h (per s, times 3600 per h). The
// picture goes to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(PredictiveEstimation, CsCalculatedAgainFromARetypedDscGivesTheFluxTyped)
{
    frmESPP2* d = Open(1);
    d->txtE[0]->setText(QStringLiteral("250"));
    d->cmdCalcP[0]->click();
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("5.52912E-11"));
    d->txtE[3]->setText(QStringLiteral("0.002"));
    d->txtE[5]->setText(QStringLiteral("1.5"));
    d->cmdCalcP[3]->click();
    EXPECT_EQ(d->txtP[3]->text(), QStringLiteral("1.50717E+04"));
    Retype(d->txtP[0], QStringLiteral("3e-10"));
    EXPECT_TRUE(d->txtP[3]->text().isEmpty());
    QTemporaryDir fallback;
    EXPECT_TRUE(d->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("predictive_retyped_dsc.png")));
    ASSERT_TRUE(d->cmdCalcP[3]->isEnabled());
    d->cmdCalcP[3]->click();
    d->cmdOK->click();
    const SkinParamsRecord& skin = Model().SkinParams;
    EXPECT_EQ(skin.Dsc, 3e-10);
    ASSERT_EQ(skin.SurfaceConcUnit, 2);  // mcg/mL
    EXPECT_NEAR(skin.SurfaceConc * skin.Dsc / 0.002 * 3600, 1.5, 1.5 * 5e-6);
}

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
    const EstimationDataRecord before = Model().EstimationData;
    MessageAnswerer answer(QMessageBox::Ok);
    d->cmdCalcP[0]->click();
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts()[0].startsWith(QStringLiteral("Dsc cannot be estimated")));
    EXPECT_EQ(d->txtP[0]->text(), QStringLiteral("0.00000E+00"));
    EXPECT_EQ(Model().EstimationData, before);  // not even the refused input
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
    // The Dvs made from the Dsc before goes with it.
    Retype(d->txtP[0], QStringLiteral("1e999"), true);
    EXPECT_TRUE(d->txtP[1]->text().isEmpty());
    EXPECT_FALSE(d->cmdOK->isEnabled());
    EXPECT_FALSE(d->cmdCalcP[1]->isEnabled());
    EXPECT_FALSE(d->cmdCalcP[3]->isEnabled());
    EXPECT_TRUE(line->isVisibleTo(d));
    EXPECT_EQ(line->toolTip(), QStringLiteral("Dsc [cm2/s]: \"1e999\" is not a number this box can hold. "
                                              "Calculate Dvs >> needs: Dsc [cm2/s] > 0. "
                                              "Calculate Cs >> needs: Dsc [cm2/s] > 0; Dvs [cm2/s] > 0. "
                                              "OK needs: Dsc [cm2/s] > 0"));
    QTemporaryDir fallback;
    EXPECT_TRUE(d->grab().save(QDir(layoutcheck::ShotFolder(fallback)).filePath("predictive_named_box.png")));
    // An unticked row holds OK no more; its box is still named, and the buttons that read it
    // still wait.
    d->chkP[0]->setChecked(false);
    EXPECT_TRUE(d->cmdOK->isEnabled());
    EXPECT_EQ(line->toolTip(), QStringLiteral("Dsc [cm2/s]: \"1e999\" is not a number this box can hold. "
                                              "Calculate Dvs >> needs: Dsc [cm2/s] > 0. "
                                              "Calculate Cs >> needs: Dsc [cm2/s] > 0; Dvs [cm2/s] > 0"));
    d->txtP[0]->setText(QStringLiteral("3.10773E-11"));
    EXPECT_EQ(line->toolTip(), QStringLiteral("Calculate Cs >> needs: Dvs [cm2/s] > 0"));
    d->cmdCalcP[1]->click();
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

// A refused Calculate stores nothing: the case keeps the inputs of the estimates it has. A
// typed molecular weight has already dropped the Dsc made from the one before, and the Dvs
// made from that Dsc, so OK brings neither to page 3.
TEST_F(PredictiveEstimation, ARefusedCalculateStoresNothing)
{
    const QString before[2] = {Text(QStringLiteral("txt3P(0)")), Text(QStringLiteral("txt3P(1)"))};
    frmESPP2* d = Open(0);
    d->txtE[0]->setText(QStringLiteral("300"));
    d->txtE[1]->setText(QStringLiteral("1000"));
    d->cmdCalcP[0]->click();
    d->cmdCalcP[1]->click();
    const EstimationDataRecord calculated = d->Estimation();
    Retype(d->txtE[0], QStringLiteral("1E-120"));
    for (int row : {0, 1}) {
        EXPECT_TRUE(d->txtP[std::size_t(row)]->text().isEmpty()) << row;
        EXPECT_FALSE(d->chkP[std::size_t(row)]->isChecked()) << row;
    }
    {
        MessageAnswerer answer(QMessageBox::Ok);
        d->cmdCalcP[0]->click();
        EXPECT_EQ(answer.Texts().size(), 1);
    }
    EXPECT_EQ(d->Estimation().MolecularWeight, 300);
    EXPECT_EQ(d->Estimation().DiffusivityRatio, calculated.DiffusivityRatio);
    EXPECT_TRUE(d->txtP[0]->text().isEmpty());
    ASSERT_TRUE(d->cmdOK->isEnabled());
    d->cmdOK->click();
    EXPECT_EQ(Text(QStringLiteral("txt3P(0)")), before[0]);
    EXPECT_EQ(Text(QStringLiteral("txt3P(1)")), before[1]);
}

// The parameter list names the drug properties as the source of page 3 while the values there
// came from them: not the molecular weight of a refused Calculate, nor that of a Calculate
// cancelled, which leaves the case as it was, and no estimation at all once the reference data
// gave the diffusion parameters.
TEST_F(PredictiveEstimation, TheParameterListNamesWhereThePageValuesCameFrom)
{
    const QString head = QStringLiteral("+++ Drug Properties & In Vitro Data +++");
    frmESPP2* d = Open(0);
    d->txtE[0]->setText(QStringLiteral("250"));
    d->cmdCalcP[0]->click();
    d->cmdOK->click();
    EXPECT_EQ(ListValue(head), QString());
    EXPECT_EQ(ListValue(QStringLiteral("Estimated Parameters")), QStringLiteral("Dsc"));
    EXPECT_EQ(ListValue(QStringLiteral("Molecular Weight")), QStringLiteral("250"));

    d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    ASSERT_NE(d, nullptr);
    Retype(d->txtE[0], QStringLiteral("1E-120"));
    {
        MessageAnswerer answer(QMessageBox::Ok);
        d->cmdCalcP[0]->click();
        EXPECT_EQ(answer.Texts().size(), 1);
    }
    d->cmdCancel->click();
    EXPECT_EQ(ListValue(QStringLiteral("Molecular Weight")), QStringLiteral("250"));

    // A Calculate cancelled leaves the case with the molecular weight page 3 came from.
    d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    ASSERT_NE(d, nullptr);
    Retype(d->txtE[0], QStringLiteral("300"));
    d->cmdCalcP[0]->click();
    d->cmdCancel->click();
    EXPECT_EQ(Model().EstimationData.MolecularWeight, 250);
    EXPECT_EQ(ListValue(head), QString());
    EXPECT_EQ(ListValue(QStringLiteral("Molecular Weight")), QStringLiteral("250"));

    Click(QStringLiteral("cmd3P(3)"));
    auto* browser = OpenAid<frmSPMDT>();
    ASSERT_NE(browser, nullptr);
    browser->List()->setCurrentRow(0);
    browser->cmdOK->click();
    EXPECT_EQ(OpenAid<frmSPMDT>(), nullptr);
    EXPECT_EQ(Model().SkinParams.Dsc, ReadTextBoxDouble(Ctl<QLineEdit>(QStringLiteral("txt3P(0)"))).value());
    EXPECT_EQ(ListValue(head), QStringLiteral("(not listed)"));
    EXPECT_EQ(ListValue(QStringLiteral("Molecular Weight")), QStringLiteral("(not listed)"));
}

// The list prints an estimation's inputs beside the page-3 values they gave only. The in vitro
// data give all four values (h 0.001 and H 0.011 cm, fluxes 3.6 and 183.6 mcg/cm2/h and lags
// 0.0618192 and 0.00462963 h: Dsc 1E-09, Dvs 1E-06 cm2/s, Ksc/vs 2, Cs 1020 mcg/mL); a
// calculation of other data cancelled leaves page 3 as it was and its data out of the list
// until the data of page 3 are calculated again. The predictive model then gives Cs alone
// from those values, and the list names Cs and its inputs, no molecular weight beside the D
// of the in vitro data. The list and the dialog go to PERMSIM_SHOT_DIR, else a temporary
// folder.
TEST_F(PredictiveEstimation, TheListShowsInputsOnlyBesideTheValuesTheyGave)
{
    QTemporaryDir fallback;
    const QDir shots(layoutcheck::ShotFolder(fallback));
    ToParameterStep(0, 0);
    const QStringList data = {"0.001", "0.011", "3.6", "0.0618192", "183.6", "0.00462963"};
    const auto calculateInVitro = [&](const QStringList& inputs, bool ok) {
        auto* calculator = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
        ASSERT_NE(calculator, nullptr);
        for (int i = 0; i < 6; ++i)
            calculator->txtV[std::size_t(i)]->setText(inputs[i]);
        calculator->cmdCalc->click();
        ASSERT_TRUE(calculator->cmdOK->isEnabled());
        MessageAnswerer answer(QMessageBox::Ok);  // the thicknesses of the skin structure page
        (ok ? calculator->cmdOK : calculator->cmdCancel)->click();
    };
    const QString inVitro = QStringLiteral("+++ In Vitro Skin Permeation Data +++");
    const QString predictive = QStringLiteral("+++ Drug Properties & In Vitro Data +++");
    const QString estimated = QStringLiteral("Estimated Parameters");
    const QString lag = QStringLiteral("Time Lag Across Intact Skin [h]");

    calculateInVitro(data, true);
    EXPECT_EQ(ListValue(inVitro), QString());
    EXPECT_EQ(ListValue(estimated), QStringLiteral("Dsc, Dvs, Ksc/vs, Cs"));
    EXPECT_EQ(ListValue(lag), QStringLiteral("0.0618192"));

    QStringList other = data;
    other[0] = QStringLiteral("0.0012");  // h, which each estimate reads
    calculateInVitro(other, false);
    EXPECT_EQ(Model().EstimationData.ThicknessSC, 0.0012);
    EXPECT_EQ(ListValue(inVitro), QStringLiteral("(not listed)"));
    EXPECT_EQ(ListValue(lag), QStringLiteral("(not listed)"));
    calculateInVitro(data, false);
    EXPECT_EQ(ListValue(estimated), QStringLiteral("Dsc, Dvs, Ksc/vs, Cs"));
    EXPECT_EQ(ListValue(lag), QStringLiteral("0.0618192"));

    frmESPP2* d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    ASSERT_NE(d, nullptr);
    d->txtE[5]->setText(QStringLiteral("10"));
    d->cmdCalcP[3]->click();
    // Cs = ((H - h) Ksc/vs / Dvs + h / Dsc) J / 3600 = (0.01 x 2 / 1E-06 + 0.001 / 1E-09) x 10 / 3600.
    // The in vitro coefficients come with six digits (9.99999E-10): Cs agrees to some 1E-05.
    EXPECT_NEAR(ReadTextBoxDouble(d->txtP[3]).value(), 2833.33, 2833.33 * 1e-5);
    EXPECT_TRUE(d->grab().save(shots.filePath(QStringLiteral("predictive_cs_beside_in_vitro.png"))));
    d->cmdOK->click();
    EXPECT_EQ(Model().ParameterSource, 2);
    const std::vector<std::pair<QString, QString>> block = {
        {predictive, QString()},
        {estimated, QStringLiteral("Cs")},
        {QStringLiteral("Thickness of Stratum Corneum [cm]"), QStringLiteral("0.001")},
        {QStringLiteral("Thickness of Whole Skin (In Vitro) [cm]"), QStringLiteral("0.011")},
        {QStringLiteral("Steady-State Flux [mcg/cm2/h]"), QStringLiteral("10")},
        {QStringLiteral("+++ Skin Structure +++"), QString()},
    };
    const std::vector<std::pair<QString, QString>> list = ParameterList();
    const auto first = std::find(list.begin(), list.end(), block.front());
    ASSERT_NE(first, list.end());
    ASSERT_GE(list.end() - first, std::ptrdiff_t(block.size()));
    for (std::size_t i = 0; i < block.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[std::ptrdiff_t(i)], block[i]);
    }
    ShowParameterList();
    auto* grid = Ctl<QWidget>(QStringLiteral("msg0S"));
    ASSERT_NE(grid, nullptr);
    grid->resize(grid->width(), std::max(grid->height(), 600));
    EXPECT_TRUE(grid->grab().save(shots.filePath(QStringLiteral("list_cs_beside_in_vitro.png"))));

    // A Dsc of the model calculated and cancelled leaves the Dsc that Cs was made from.
    d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
    ASSERT_NE(d, nullptr);
    d->txtE[0]->setText(QStringLiteral("250"));
    d->cmdCalcP[0]->click();
    d->cmdCancel->click();
    EXPECT_EQ(ListValue(predictive), QString());
    EXPECT_EQ(ListValue(estimated), QStringLiteral("Cs"));
    EXPECT_EQ(ListValue(QStringLiteral("Molecular Weight")), QStringLiteral("(not listed)"));
}

// Closing the dialog in any way but OK leaves the case as it was when the dialog opened: the
// inputs and estimates of its Calculates go, and so does what a retyped input dropped. The
// dialog and the in vitro calculator opened again show the case's values.
TEST_F(PredictiveEstimation, ClosingWithoutOkLeavesTheCaseAsItWas)
{
    struct Row {
        const char* what;
        std::function<void(frmESPP2*)> close;
    };
    const Row rows[] = {
        {"Cancel", [](frmESPP2* d) { d->cmdCancel->click(); }},
        {"Escape", [](frmESPP2* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"the close box", [](frmESPP2* d) { d->close(); }},
        {"Back to the model step", [this](frmESPP2*) { Form().cmdBack_Click(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] == 1)
            Form().cmdBack_Click();
        ToParameterStep(0, 0);
        // Estimates the predictive model gave before.
        EstimationDataRecord& e = Model().EstimationData;
        e = EstimationDataRecord{};
        estimatedcases::PredictedEstimation(e);
        const EstimationDataRecord opened = e;

        frmESPP2* d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
        ASSERT_NE(d, nullptr);
        const char* inputs[6] = {"250", "500", "50", "0.001", "0.02", "2"};
        for (int i = 0; i < 6; ++i)
            d->txtE[std::size_t(i)]->setText(QLatin1String(inputs[i]));
        for (QPushButton* calculate : d->cmdCalcP)
            calculate->click();
        Retype(d->txtE[2], QStringLiteral("60"));  // drops Ksc/vs and Cs
        ASSERT_NE(d->Estimation(), opened);
        r.close(d);
        EXPECT_EQ(OpenAid<frmESPP2>(), nullptr);
        EXPECT_EQ(Model().EstimationData, opened);

        if (Model().CaseStep[std::size_t(Model().CurrentCase)] != 1)
            Form().cmdNext_Click();
        d = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
        ASSERT_NE(d, nullptr);
        const double shownInputs[6] = {300, 1000, 100, 0.002, 0.04, 10};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ReadTextBoxDouble(d->txtE[std::size_t(i)]).value(), shownInputs[i]) << i;
        EXPECT_EQ(d->txtP[3]->text(), QStringLiteral("1.93015E+05"));
        d->cmdCancel->click();
        auto* calculator = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
        ASSERT_NE(calculator, nullptr);
        EXPECT_EQ(ReadTextBoxDouble(calculator->txtV[0]).value(), 0.002);  // h
        EXPECT_EQ(ReadTextBoxDouble(calculator->txtV[1]).value(), 0.04);   // H
        calculator->cmdCancel->click();
        EXPECT_EQ(Model().EstimationData, opened);
    }
}

// OK keeps with the case only what the dialog changed, and of that nothing another aid gave
// the case while the dialog was open: the in vitro estimates stay beside the page values they
// gave.
TEST_F(PredictiveEstimation, OkKeepsWhatAnotherAidGaveMeanwhile)
{
    frmESPP2* d = Open(0);
    d->txtE[0]->setText(QStringLiteral("300"));
    d->cmdCalcP[0]->click();
    auto* calculator = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
    ASSERT_NE(calculator, nullptr);
    const QStringList data = {"0.001", "0.011", "3.6", "0.0618192", "183.6", "0.00462963"};
    for (int i = 0; i < 6; ++i)
        calculator->txtV[std::size_t(i)]->setText(data[i]);
    calculator->cmdCalc->click();
    ASSERT_TRUE(calculator->cmdOK->isEnabled());
    {
        MessageAnswerer answer(QMessageBox::Ok);  // the thicknesses of the skin structure page
        calculator->cmdOK->click();
    }
    const EstimationDataRecord inVitro = Model().EstimationData;
    ASSERT_EQ(inVitro.ThicknessSC, 0.001);
    // The Dsc of the model is not applied: the case keeps the Dsc of page 3, the in vitro one.
    d->chkP[0]->setChecked(false);
    d->cmdOK->click();
    EXPECT_EQ(OpenAid<frmESPP2>(), nullptr);
    EstimationDataRecord expected = inVitro;
    expected.MolecularWeight = 300;
    EXPECT_EQ(Model().EstimationData, expected);
    EXPECT_EQ(ListValue(QStringLiteral("Estimated Parameters")), QStringLiteral("Dsc, Dvs, Ksc/vs, Cs"));
}

// Opened on a case without estimation data, every Calculate waits for each of its inputs, and
// with every row ticked OK waits for every result: the longest the line says while no box holds
// a text that is no number. It is shown whole, within the dialog and over no control, for either
// skin model. The pictures go to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(PredictiveEstimation, TheLineOfWantsIsShownWhole)
{
    QTemporaryDir fallback;
    const QDir shots(layoutcheck::ShotFolder(fallback));
    for (int layers : {0, 1}) {
        SCOPED_TRACE(layers);
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] == 1)
            Form().cmdBack_Click();
        frmESPP2* d = Open(layers);
        ASSERT_NE(d, nullptr);
        for (QCheckBox* apply : d->chkP)
            if (apply->isEnabled())
                apply->setChecked(true);
        d->show();
        QApplication::processEvents();
        auto* line = Child<QLabel>(d, QStringLiteral("lblWanted"));
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->isVisible());
        const QString whole = line->toolTip();
        EXPECT_TRUE(whole.startsWith(QStringLiteral("Calculate Dsc >> needs: Molecular Weight, MW [-] > 0. ")));
        EXPECT_TRUE(whole.endsWith(QStringLiteral("OK needs: Dsc [cm2/s] > 0; ")
                                   + (layers == 0 ? QStringLiteral("Dvs [cm2/s] > 0; Ksc/vs [-] > 0; ") : QString())
                                   + QStringLiteral("Cs [mcg/mL] > 0")))
            << whole.toStdString();
        // Whole: the text shown is the whole text, laid out in lines of the label's width, and
        // those lines need no more height than the label has.
        EXPECT_EQ(QString(line->text()).replace(u'\n', u' '), whole);
        EXPECT_FALSE(layoutcheck::WrappedTextCut(line));
        const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, line->contentsRect().width(), 100000),
                                                              Qt::TextWordWrap, whole);
        EXPECT_LE(needed.height(), line->contentsRect().height());
        EXPECT_TRUE(d->rect().contains(QRect(line->mapTo(d, QPoint(0, 0)), line->size())));
        EXPECT_TRUE(layoutcheck::LayoutProblems(d).isEmpty())
            << layoutcheck::LayoutProblems(d).join(u'\n').toStdString();
        EXPECT_TRUE(d->grab().save(shots.filePath(QStringLiteral("predictive_wants_%1.png").arg(layers))));
        d->cmdCancel->click();
    }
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
