// The aid buttons of the pages: Kds = Cd / Cs, Cs = Cd / Kds, the windows they open, and the
// closing of every aid when its case is left.
#include "AidFixture.h"
#include "LayoutCheck.h"

#include "FileLists.h"
#include "frmCALPK.h"
#include "frmDIFDT.h"
#include "frmESPP1.h"
#include "frmESPP2.h"
#include "frmFOPEN.h"
#include "frmPKPDT.h"
#include "frmSPACE_pages.h"
#include "frmSPMDT.h"
#include "frmSTHDT.h"
#include "modelfile.h"
#include "pageaids.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

class PageAids : public AidWindowTest {};

TEST_F(PageAids, PartitionAndSurfaceConcentration)
{
    ToParameterStep(1, 0);
    struct Row {
        const char* name;
        const char* button;
        int formulation;
        const char* cd;  // box of Cd and its text
        const char* cdText;
        const char* cdUnit;  // its unit list and index
        int cdIndex;
        const char* other;  // Cs box (partition) or Kds box (surface concentration) and text
        const char* otherText;
        int csIndex;         // unit of Cs (partition)
        const char* result;  // box written and the text expected ("" when nothing is written)
        const char* expected;
    };
    const Row rows[] = {
        {"Cd 1 mg/mL, Cs 100 mcg/mL", "cmd1P2(0)", 1, "txt1P(3)", "1", "cbo1P(1)", 1, "txt3P(4)", "100", 2, "txt1P(2)",
         "1.00000E+01"},
        {"Cd 5 and Cs 2 in mg/mL", "cmd1P2(1)", 2, "txt1P(7)", "5", "cbo1P(3)", 1, "txt3P(4)", "2", 1, "txt1P(6)",
         "2.50000E+00"},
        {"vehicle, Cs empty", "cmd1P2(2)", 3, "txt1P(10)", "5", "cbo1P(4)", 1, "txt3P(4)", "", 2, "txt1P(12)", ""},
        {"negative Cd is not refused", "cmd1P2(2)", 3, "txt1P(10)", "-5", "cbo1P(4)", 1, "txt3P(4)", "2", 1,
         "txt1P(12)", "-2.50000E+00"},
        {"Cs = Cd/Kds, dissolved matrix", "cmd3P(4)", 1, "txt1P(3)", "2", "cbo1P(1)", 1, "txt1P(2)", "4", 0, "txt3P(4)",
         "5.00000E-01"},
        {"Cs = Cd/Kds, Kds 0", "cmd3P(4)", 2, "txt1P(7)", "2", "cbo1P(3)", 1, "txt1P(6)", "0", 0, "txt3P(4)", ""},
        {"Cs = Cd/Kds, constant delivery", "cmd3P(4)", 0, "txt1P(3)", "2", "cbo1P(1)", 1, "txt1P(2)", "4", 0,
         "txt3P(4)", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Model().ModelChoice.Formulation = qint16(row.formulation);
        // Units first: a unit chosen later re-expresses the number typed.
        Ctl<QComboBox>(QLatin1String(row.cdUnit))->setCurrentIndex(row.cdIndex);
        Ctl<QComboBox>(QStringLiteral("cbo3P(0)"))->setCurrentIndex(row.csIndex);
        Ctl<QLineEdit>(QLatin1String(row.cd))->setText(QLatin1String(row.cdText));
        Ctl<QLineEdit>(QLatin1String(row.other))->setText(QLatin1String(row.otherText));
        Ctl<QLineEdit>(QLatin1String(row.result))->setText(QStringLiteral("unchanged"));
        Click(QLatin1String(row.button));
        const QString expected = QLatin1String(row.expected);
        EXPECT_EQ(Text(QLatin1String(row.result)), expected.isEmpty() ? QStringLiteral("unchanged") : expected);
        if (QLatin1String(row.button) == QLatin1String("cmd3P(4)") && !expected.isEmpty()) {
            EXPECT_EQ(Unit(QStringLiteral("cbo3P(0)")), row.cdIndex);  // Cs takes the unit of Cd
        }
    }
}

// Every aid that sets a unit list hands its values over in that unit, also when a box of the
// list holds text that cannot be re-expressed in the new unit: the aid writes that box itself.
// An input of a calculation that cannot be read is told by its caption, and nothing is written.
TEST_F(PageAids, ValuesLandWithTheUnitTheyAreIn)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // Volumes in mL and rate constants in 1/s, as a fitted pharmacokinetic case keeps them.
    ModelState fitted = Model();
    fitted.DataType = 3;
    fitted.CaseMode = 1;
    fitted.DataCategory = 2;
    fitted.PkRoute = 1;
    fitted.PkCompartments = 1;
    fitted.PkModelParam = {1500, 0, 0, 2.5e-4, 0, 0, 0, 0, 0};
    fitted.ResultMaxima.PkFit = 0.5;
    fitted.FitErrorFlag = 0;
    ASSERT_TRUE(WriteModelFile(fitted, files.filePath(QStringLiteral("pk.pmdt")), true).ok);

    struct Landed {
        const char* box;
        const char* list;
        int unit;
        double value;  // in that unit
    };
    struct Row {
        const char* name;
        int formulation;
        int skinLayers;
        std::vector<std::pair<const char*, int>> unitsBefore;
        const char* unreadable;  // a box given "1e999" before the aid acts
        std::function<void()> act;
        std::vector<Landed> landed;
        const char* told;  // what the one message says, or null for no message
    };
    const auto pageBox = [this](const char* box, const char* text) {
        Ctl<QLineEdit>(QLatin1String(box))->setText(QLatin1String(text));
    };
    const Row rows[] = {
        {"Literature Data (6), entry in L and 1/min",
         0,
         0,
         {{"cbo4P(0)", 1}, {"cbo4P(1)", 2}},
         "txt4P(1)",
         [this] {
             auto* browser = OpenWith<frmPKPDT>(QStringLiteral("cmd4P(2)"));
             browser->List()->setCurrentRow(0);
             browser->cmdOK->click();
         },
         {{"txt4P(0)", "cbo4P(0)", 0, 1.0}, {"txt4P(3)", "cbo4P(1)", 1, 0.025}},
         nullptr},
        {"PK calculator: 10 mg over A + B = 150 ng/mL is 66667 mL; k10 = alpha beta / k21 = 0.5 / h",
         0,
         0,
         {{"cbo4P(0)", 0}, {"cbo4P(1)", 2}},
         "txt4P(2)",
         [this] {
             auto* calculator = OpenWith<frmCALPK>(QStringLiteral("cmd4P(1)"));
             const char* inputs[] = {"10", "100", "50", nullptr, "2", "0.2"};
             for (int i = 0; i < 6; ++i) {
                 if (inputs[i] != nullptr)
                     calculator->txtP[i]->setText(QLatin1String(inputs[i]));
             }
             calculator->cmdCalc->click();
             calculator->cmdOK->click();
         },
         {{"txt4P(0)", "cbo4P(0)", 1, 1e7 / 150}, {"txt4P(3)", "cbo4P(1)", 0, 0.5}},
         nullptr},
        {"Import [Pharmacokinetics] Data, mL and 1/s",
         0,
         0,
         {{"cbo4P(0)", 0}, {"cbo4P(1)", 0}},
         "txt4P(1)",
         [this, &files] {
             Click(QStringLiteral("cmd4P(0)"));
             frmFOPEN* dialog = FileOpenForm();
             ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(files.path()));
             ASSERT_TRUE(dialog->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(QStringLiteral("pk.pmdt")));
             dialog->cmdOpen_Click();
         },
         {{"txt4P(0)", "cbo4P(0)", 1, 1500}, {"txt4P(3)", "cbo4P(1)", 2, 2.5e-4}},
         nullptr},
        {"Literature Data (3), Cs in mcg/mL",
         0,
         0,
         {{"cbo3P(0)", 0}},
         "txt3P(4)",
         [this] {
             auto* browser = OpenWith<frmSPMDT>(QStringLiteral("cmd3P(3)"));
             browser->List()->setCurrentRow(0);
             browser->cmdOK->click();
         },
         {{"txt3P(4)", "cbo3P(0)", 2, 2400}},
         nullptr},
        {"Cs = Cd / Kds = 2 mg/mL / 4",
         1,
         0,
         {{"cbo3P(0)", 2}, {"cbo1P(1)", 1}},
         "txt3P(4)",
         [this, &pageBox] {
             pageBox("txt1P(3)", "2");
             pageBox("txt1P(2)", "4");
             Click(QStringLiteral("cmd3P(4)"));
         },
         {{"txt3P(4)", "cbo3P(0)", 1, 0.5}},
         nullptr},
        {"Cs = Cd / Kds with Cd unreadable: told, Cs stays",
         1,
         0,
         {{"cbo3P(0)", 2}, {"cbo1P(1)", 1}},
         "txt1P(3)",
         [this, &pageBox] {
             pageBox("txt3P(4)", "7");
             pageBox("txt1P(2)", "4");
             Click(QStringLiteral("cmd3P(4)"));
         },
         {{"txt3P(4)", "cbo3P(0)", 2, 7}},
         "Initial Drug Concentration in Matrix, Cd: \"1e999\""},
        {"In vitro calculator, Cs in mcg/mL",
         0,
         1,
         {{"cbo3P(0)", 0}},
         "txt3P(4)",
         [this] {
             Model().EstimationData.MolecularWeight = 300;
             Model().EstimationData.FluxForCs = 10;
             Ctl<QLineEdit>(QStringLiteral("txt2P(2)"))->setText(QStringLiteral("0.01"));  // the skin calculated for
             auto* calculator = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
             const char* inputs[] = {"0.01", "3.6", "0.462963"};
             for (int i = 0; i < 3; ++i)
                 calculator->txtV[std::size_t(6 + i)]->setText(QLatin1String(inputs[i]));
             calculator->cmdCalc->click();
             calculator->cmdOK->click();
         },
         {{"txt3P(4)", "cbo3P(0)", 2, 1000}},
         nullptr},
        {"Predictive model, Cs in mcg/mL",
         0,
         0,
         {{"cbo3P(0)", 1}},
         "txt3P(4)",
         [this] {
             auto* estimation = OpenWith<frmESPP2>(QStringLiteral("cmd3P(1)"));
             estimation->txtP[3]->setText(QStringLiteral("5"));
             estimation->chkP[3]->setChecked(true);
             estimation->cmdOK->click();
         },
         {{"txt3P(4)", "cbo3P(0)", 2, 5}},
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] == 1)
            Form().cmdBack_Click();
        ToParameterStep(row.formulation, row.skinLayers);
        for (const auto& [list, unit] : row.unitsBefore)
            Ctl<QComboBox>(QLatin1String(list))->setCurrentIndex(unit);
        pageBox(row.unreadable, "1e999");
        {
            MessageAnswerer answers(QMessageBox::Ok);
            row.act();
            CloseParameterAids();
            if (row.told == nullptr) {
                EXPECT_EQ(answers.Texts(), QStringList());
            } else {
                ASSERT_EQ(answers.Texts().size(), 1);
                EXPECT_TRUE(answers.Texts()[0].startsWith(QString::fromUtf8(row.told)))
                    << answers.Texts()[0].toStdString();
            }
        }
        const PageValues shown = ReadPageValues(Form());
        PageRecords records = PageRecordsOf(Model());
        for (const Landed& landed : row.landed) {
            SCOPED_TRACE(landed.box);
            const PageField* field = FindPageField(QLatin1String(landed.box));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(Unit(QLatin1String(landed.list)), landed.unit);
            EXPECT_EQ(field->UnitIndex(records), landed.unit);  // the case names the unit shown
            const std::optional<double> value = shown.Box(QLatin1String(landed.box));
            ASSERT_TRUE(value.has_value());
            EXPECT_NEAR(*value, landed.value, 1e-6 * landed.value);
        }
        pageBox(row.unreadable, "1");  // so that Back can store the pages
    }
}

// Import [Pharmacokinetics] Data takes V1 to K31 only from a file that holds a compartment fit.
// A transdermal case, saved in any blood-concentration unit with a deconvolution's response,
// holds none, nor do data never fitted or whose last fit failed: each is refused naming why in
// a "PERM-SIM" message, and V1 to K31 typed stay with their units. A fit of two compartments
// after an infusion gives its five parameters in mL and 1/s, and 0 for those of a third
// compartment it does not have.
TEST_F(PageAids, ImportTakesOnlyTheParametersOfAFit)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ToParameterStep(0, 0);
    Ctl<TabControl>(QStringLiteral("sstP"))->setCurrentIndex(4);  // Pharmacokinetics
    const auto box = [](int i) { return QStringLiteral("txt4P(%1)").arg(i); };
    const QStringList typed = {"2", "5", "8", "0.5", "0.25", "0.125", "0.0625", "0.03125"};
    const auto typeValues = [&] {
        Ctl<QComboBox>(QStringLiteral("cbo4P(0)"))->setCurrentIndex(0);  // [L]
        Ctl<QComboBox>(QStringLiteral("cbo4P(1)"))->setCurrentIndex(0);  // [1/h]
        for (int i = 0; i < 8; ++i)
            Ctl<QLineEdit>(box(i))->setText(typed[i]);
    };
    const auto import = [&](const QString& name) {
        Click(QStringLiteral("cmd4P(0)"));
        frmFOPEN* dialog = FileOpenForm();
        ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(files.path()));
        ASSERT_TRUE(dialog->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(name));
        dialog->cmdOpen_Click();
    };
    // A blood-concentration data case of `route`: transdermal with the response A 120 ng/mL,
    // alpha 0.25 1/h and 3 mg i.v. in its unit; otherwise a fit of two compartments.
    const auto dataCase = [&](qint16 route, qint16 unit) {
        ModelState s = Model();
        s.CaseMode = 1;
        s.DataType = 3;
        s.DataCategory = 2;
        s.BloodConcUnit = unit;
        s.PkRoute = route;
        s.PkCompartments = 2;
        s.FitCoef = route == 0 ? std::array<double, 9>{120, 0.25, 0, 0, 0, 0, 3, 10, 0}
                               : std::array<double, 9>{0.01, 0.5, 0.005, 0.05, 0, 0, 0, 0, 0};
        s.PkModelParam = {66000, 100000, 7, 1e-4, 5e-5, 3e-5, 7, 7, 0};
        s.PkDose = 1000;
        s.ResultMaxima.PkFit = route == 0 ? 0 : 0.015;
        s.FitErrorFlag = 0;
        return s;
    };
    const QString noFit = QStringLiteral("its blood concentrations have not been fitted to a compartment model");
    struct Row {
        QString file;
        ModelState data;
        QString reason;
    };
    std::vector<Row> rows;
    for (const qint16 unit : {0, 1, 2, 3})
        rows.push_back({QStringLiteral("transdermal_unit_%1.pmdt").arg(unit), dataCase(0, unit),
                        QStringLiteral("its transdermal blood concentrations are not fitted to a compartment model, "
                                       "so it holds no V1 to K31")});
    rows.push_back({QStringLiteral("never_fitted.pmdt"), dataCase(1, 2), noFit});
    rows.back().data.ResultMaxima.PkFit = 0;
    rows.push_back({QStringLiteral("fit_failed.pmdt"), dataCase(3, 2),
                    QStringLiteral("the last curve fit of its blood concentrations failed")});
    rows.back().data.FitErrorFlag = 1;
    typeValues();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        ASSERT_TRUE(WriteModelFile(r.data, files.filePath(r.file), true).ok);
        const ModelState before = Model();
        MessageAnswerer answers(QMessageBox::Ok);
        import(r.file);
        ASSERT_EQ(answers.Texts().size(), 1);
        EXPECT_EQ(answers.Texts()[0], QStringLiteral("\"%1\" was not imported: %2.").arg(r.file, r.reason));
        EXPECT_EQ(Unit(QStringLiteral("cbo4P(0)")), 0);
        EXPECT_EQ(Unit(QStringLiteral("cbo4P(1)")), 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Text(box(i)), typed[i]) << i;
        // The case as it was; the Open dialog keeps only its purpose and the folder it showed.
        ModelState unchanged = before;
        unchanged.OpenDialogPurpose = Model().OpenDialogPurpose;
        unchanged.LastFolder = Model().LastFolder;
        EXPECT_TRUE(Model() == unchanged);
        EXPECT_TRUE(FileOpenForm()->isVisible());
        if (&r == &rows.front()) {
            const QString shots = layoutcheck::ShotFolder(files);
            EXPECT_TRUE(answers.Pictures()[0].save(QDir(shots).filePath(QStringLiteral("page4_import_refused.png"))));
            EXPECT_TRUE(Form().grab().save(QDir(shots).filePath(QStringLiteral("page4_after_refusal.png"))));
        }
        FileOpenForm()->cmdCancel_Click();
    }
    // The page reads the values typed, in the units beside them.
    const PageValues kept = ReadPageValues(Form());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kept.Box(box(i)), typed[i].toDouble()) << i;

    ASSERT_TRUE(WriteModelFile(dataCase(2, 2), files.filePath(QStringLiteral("infusion_fit.pmdt")), true).ok);
    {
        MessageAnswerer answers(QMessageBox::Ok);
        import(QStringLiteral("infusion_fit.pmdt"));
        EXPECT_EQ(answers.Texts(), QStringList());
    }
    EXPECT_EQ(Unit(QStringLiteral("cbo4P(0)")), 1);  // [mL]
    EXPECT_EQ(Unit(QStringLiteral("cbo4P(1)")), 2);  // [1/s]
    const PageValues shown = ReadPageValues(Form());
    const double fitted[8] = {66000, 100000, 0, 1e-4, 5e-5, 3e-5, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown.Box(box(i)), fitted[i]) << i;
}

TEST_F(PageAids, ButtonsOpenTheirWindowsOnce)
{
    ToParameterStep(1, 0);
    struct Row {
        const char* button;
        std::function<QWidget*()> open;
    };
    const Row rows[] = {
        {"cmd1P(0)", [] { return OpenAid<frmDIFDT>(); }}, {"cmd1P(1)", [] { return OpenAid<frmDIFDT>(); }},
        {"cmd2P", [] { return OpenAid<frmSTHDT>(); }},    {"cmd3P(0)", [] { return OpenAid<frmESPP1>(); }},
        {"cmd3P(1)", [] { return OpenAid<frmESPP2>(); }}, {"cmd3P(3)", [] { return OpenAid<frmSPMDT>(); }},
        {"cmd4P(1)", [] { return OpenAid<frmCALPK>(); }}, {"cmd4P(2)", [] { return OpenAid<frmPKPDT>(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Click(QLatin1String(row.button));
        QWidget* window = row.open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // 500 twips right of and below the main window, or as far as the screen allows; a
        // window wider than the screen keeps its left edge on it.
        const QRect screen = window->screen()->availableGeometry();
        const QPoint designed = Form().pos() + QPoint(500 / 15, 500 / 15);
        const QSize frame = window->frameGeometry().size();
        EXPECT_EQ(window->pos(),
                  QPoint(std::max(screen.left(), std::min(designed.x(), screen.right() + 1 - frame.width())),
                         std::max(screen.top(), std::min(designed.y(), screen.bottom() + 1 - frame.height()))));
        Click(QLatin1String(row.button));  // a second click only brings it forward
        EXPECT_EQ(row.open(), window);
        CloseParameterAids();
        EXPECT_EQ(row.open(), nullptr);
    }
    // Import [Pharmacokinetics] Data opens the Open dialog for page 4.
    Click(QStringLiteral("cmd4P(0)"));
    EXPECT_EQ(Model().OpenDialogPurpose, 3);
    bool shown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmFOPEN") && top->isVisible()) {
            shown = true;
            top->close();
        }
    }
    EXPECT_TRUE(shown);
}

TEST_F(PageAids, LeavingTheCaseOrTheStepClosesEveryAid)
{
    // A second case at step 0; the first on the parameter step.
    Form().cmdAdd_Click();
    QTabBar* tabs = Ctl<QTabBar>(QStringLiteral("tbsD"));
    ASSERT_EQ(tabs->count(), 2);
    tabs->setCurrentIndex(0);
    ToParameterStep(0, 0);
    const auto openAids = [this] {
        Click(QStringLiteral("cmd3P(0)"));
        Click(QStringLiteral("cmd4P(1)"));
        Click(QStringLiteral("cmd3P(3)"));
        EXPECT_EQ(OpenAidWindows().size(), 3);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Next", [this] { Form().cmdNext_Click(); }},
        {"Back", [this] { Form().cmdBack_Click(); }},
        {"another case's tab", [tabs] { tabs->setCurrentIndex(1); }},
        {"a new case", [this] { Form().cmdAdd_Click(); }},
        {"deleting the case",
         [this] {
             MessageAnswerer answer(QMessageBox::Yes);
             Form().DeleteCaseCommand();
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // Back to the first case on the parameter step.
        tabs->setCurrentIndex(0);
        const qint16 step = Model().CaseStep[std::size_t(Model().CurrentCase)];
        if (step == 0)
            Form().cmdNext_Click();
        else if (step == 2)
            Form().cmdBack_Click();
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 1);
        openAids();
        leave();
        EXPECT_TRUE(OpenAidWindows().isEmpty());
        EXPECT_EQ(OpenAid<frmESPP1>(), nullptr);
    }
}

}  // namespace
