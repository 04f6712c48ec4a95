// The aid buttons of the pages: Kds = Cd / Cs, Cs = Cd / Kds, the windows they open, and the
// closing of every aid when its case is left.
#include "AidFixture.h"

#include "frmCALPK.h"
#include "frmDIFDT.h"
#include "frmESPP1.h"
#include "frmESPP2.h"
#include "frmPKPDT.h"
#include "frmSPMDT.h"
#include "frmSTHDT.h"
#include "pageaids.h"

#include <QTabBar>

namespace {

class PageAids : public AidWindowTest {};

TEST_F(PageAids, PartitionAndSurfaceConcentration)
{
    ToParameterStep(1, 0);
    struct Row {
        const char* name;
        const char* button;
        int formulation;
        const char* cd;         // box of Cd and its text
        const char* cdText;
        const char* cdUnit;     // its unit list and index
        int cdIndex;
        const char* other;      // Cs box (partition) or Kds box (surface concentration) and text
        const char* otherText;
        int csIndex;            // unit of Cs (partition)
        const char* result;     // box written and the text expected ("" when nothing is written)
        const char* expected;
    };
    const Row rows[] = {
        {"Cd 1 mg/mL, Cs 100 mcg/mL", "cmd1P2(0)", 1, "txt1P(3)", "1", "cbo1P(1)", 1, "txt3P(4)", "100", 2,
         "txt1P(2)", "1.00000E+01"},
        {"Cd 5 and Cs 2 in mg/mL", "cmd1P2(1)", 2, "txt1P(7)", "5", "cbo1P(3)", 1, "txt3P(4)", "2", 1, "txt1P(6)",
         "2.50000E+00"},
        {"vehicle, Cs empty", "cmd1P2(2)", 3, "txt1P(10)", "5", "cbo1P(4)", 1, "txt3P(4)", "", 2, "txt1P(12)", ""},
        {"negative Cd is not refused", "cmd1P2(2)", 3, "txt1P(10)", "-5", "cbo1P(4)", 1, "txt3P(4)", "2", 1,
         "txt1P(12)", "-2.50000E+00"},
        {"Cs = Cd/Kds, dissolved matrix", "cmd3P(4)", 1, "txt1P(3)", "2", "cbo1P(1)", 1, "txt1P(2)", "4", 0,
         "txt3P(4)", "5.00000E-01"},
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
        EXPECT_EQ(window->pos(), Form().pos() + QPoint(500 / 15, 500 / 15));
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
        {"deleting the case", [this] {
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
