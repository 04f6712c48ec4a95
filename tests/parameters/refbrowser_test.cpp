// The four reference-data browsers over the shipped files: their lists, boxes and Input, the
// wizard buttons while they are open, and files that are missing or point nowhere.
#include "AidFixture.h"
#include "LayoutCheck.h"

#include "frmDIFDT.h"
#include "frmESPP1.h"
#include "frmPKPDT.h"
#include "frmSPMDT.h"
#include "frmSTHDT.h"
#include "parameterlist.h"
#include "refdata.h"
#include "reportline.h"
#include "resulttables.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

class ReferenceBrowsers : public AidWindowTest {
protected:
    RefBrowser* Open(const char* button)
    {
        Click(QLatin1String(button));
        const QList<AidWindow*> open = OpenAidWindows();
        // Clicking may open nothing; the EXPECT then fails the test, but the null return lets the
        // caller's ASSERT_NE stop it without touching an empty list.
        EXPECT_FALSE(open.isEmpty());
        // Takes the last window OpenAidWindows lists, so a browser opened while another is open is
        // found only if it comes last in that list; qobject_cast gives null for any window that is
        // not a RefBrowser.
        return open.isEmpty() ? nullptr : qobject_cast<RefBrowser*>(open.last());
    }
    // Counts the entries of a reference file in the program folder by parsing it the way its own
    // browser does, so a list can be checked against the file rather than a fixed number.
    static int ShippedCount(const char* baseName)
    {
        const QString path = ReferenceDataPath(Model().AppFolder, baseName);
        QFile file(path);
        // -1 never equals a list's count, so an unreadable file fails the comparison in
        // EachListsItsShippedFile instead of matching an empty list.
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        if (QLatin1String(baseName) == QLatin1String(kDiffusivityFile))
            return int(ParseDiffusivityData(bytes).entries.size());
        if (QLatin1String(baseName) == QLatin1String(kSkinThicknessFile))
            return int(ParseSkinThicknessData(bytes).entries.size());
        if (QLatin1String(baseName) == QLatin1String(kSkinPermeationFile))
            return int(ParseSkinPermeationData(bytes).entries.size());
        // Any base name other than the first three is read as pharmacokinetic data.
        return int(ParsePkData(bytes).entries.size());
    }
    // Writes `bytes` as reference file `name` into the "samples" of a program folder of the
    // test's own, which becomes the program's folder.
    void WriteSample(const char* name, const QByteArray& bytes)
    {
        // These ASSERTs return from WriteSample alone, not from the test; the test goes on with
        // whatever folder and files it had.
        ASSERT_TRUE(m_program.isValid());
        ASSERT_TRUE(QDir(m_program.path()).mkpath(QStringLiteral("samples")));
        QFile file(m_program.filePath(QStringLiteral("samples/") + QLatin1String(name)));
        // Truncate makes a second write of the same name replace the file entirely, as the rows of
        // AFileInTheWrongFormIsToldAndOffersNoValueItCouldNotRead need.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // From here every reference file is looked up in the temporary folder, so a file not
        // written there counts as missing.
        Model().AppFolder = m_program.path() + QLatin1Char('/');
    }
    // Created once per fixture and removed with it, so samples written by one test never reach
    // another.
    QTemporaryDir m_program;
};

TEST_F(ReferenceBrowsers, EachListsItsShippedFile)
{
    // Formulation 1 and skin layers 0, the same argument order as ToParameterStep(row.formulation,
    // row.skinLayers) in InputWritesThePagesInTheirUnits.
    ToParameterStep(1, 0);
    struct Row {
        const char* button;
        const char* window;
        const char* caption;
        const char* list;
        const char* file;
    };
    const Row rows[] = {{"cmd1P(0)", "frmDIFDT", "Diffusivity Data", "lstD", kDiffusivityFile},
                        {"cmd2P", "frmSTHDT", "Skin Thickness Data", "lstT", kSkinThicknessFile},
                        {"cmd3P(3)", "frmSPMDT", "Skin Permeation Data", "lstP", kSkinPermeationFile},
                        {"cmd4P(2)", "frmPKPDT", "Pharmacokinetic Data", "lstP", kPkDataFile}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        RefBrowser* browser = Open(row.button);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->objectName(), QLatin1String(row.window));
        EXPECT_EQ(browser->windowTitle(), QLatin1String(row.caption));
        EXPECT_TRUE(browser->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QListWidget* list = Child<QListWidget>(browser, QLatin1String(row.list));
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->count(), 3);
        // Compares with the count the parser finds, so a parser that drops records would fail here
        // as well as a browser that does.
        EXPECT_EQ(list->count(), ShippedCount(row.file));
        // A browser opens with its first entry already selected, which is why its reference boxes
        // are filled without any click.
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Example ")));
        // The first entry's reference is looked up and shown.
        const int referenceBox = QLatin1String(row.window) == QLatin1String("frmDIFDT")   ? 3
                                 : QLatin1String(row.window) == QLatin1String("frmSTHDT") ? 5
                                 : QLatin1String(row.window) == QLatin1String("frmSPMDT") ? 7
                                                                                          : 11;
        EXPECT_TRUE(browser->BoxText(referenceBox).startsWith(QStringLiteral("Example ")));
        EXPECT_TRUE(
            browser->BoxText(referenceBox + 1).contains(QStringLiteral("illustrative and not literature data")));
        // Closing each browser before the next row keeps Open's last window the new one.
        browser->cmdCancel->click();
    }
}

TEST_F(ReferenceBrowsers, InputWritesThePagesInTheirUnits)
{
    struct Row {
        const char* name;
        int formulation;
        int skinLayers;
        const char* button;
        int entry;
        // A box paired with "" is one the entry must leave holding the marker text.
        std::vector<std::pair<const char*, const char*>> written;  // box, text ("" untouched)
        // An index of -1 means Input must leave that list at the unit set at the start of the row.
        std::vector<std::pair<const char*, int>> units;            // list, index (-1 untouched)
    };
    const Row rows[] = {
        // The coefficient as the file holds it, not the four digits shown.
        {"diffusivity, dissolved matrix", 1, 0, "cmd1P(0)", 0, {{"txt1P(1)", "1.23456E-07"}, {"txt1P(5)", ""}}, {}},
        {"diffusivity, dispersed matrix", 2, 1, "cmd1P(1)", 2, {{"txt1P(5)", "8.76543E-09"}, {"txt1P(1)", ""}}, {}},
        {"permeation, two layers",
         0,
         0,
         "cmd3P(3)",
         0,
         {{"txt3P(0)", "1.38889E-10"},
          {"txt3P(1)", "4.62963E-09"},
          {"txt3P(2)", "1.11111E+00"},
          {"txt3P(4)", "2.40000E+03"},
          {"txt3P(3)", ""}},
         {{"cbo3P(0)", 2}}},
        {"permeation, one layer",
         0,
         1,
         "cmd3P(3)",
         1,
         {{"txt3P(3)", "9.25926E-09"}, {"txt3P(4)", "3.00000E+03"}, {"txt3P(0)", ""}},
         {{"cbo3P(0)", 2}}},
        {"permeation, Dvs and Ksc/vs 0",
         0,
         0,
         "cmd3P(3)",
         1,
         {{"txt3P(0)", "9.25926E-09"}, {"txt3P(1)", ""}, {"txt3P(2)", ""}},
         {}},
        {"permeation, Cs 0", 0, 0, "cmd3P(3)", 2, {{"txt3P(0)", "5.00000E-11"}, {"txt3P(4)", ""}}, {{"cbo3P(0)", -1}}},
        {"pharmacokinetics",
         0,
         0,
         "cmd4P(2)",
         0,
         {{"txt4P(0)", "1.00000E+00"},
          {"txt4P(1)", "1.00000E+00"},
          {"txt4P(2)", "0.00000E+00"},
          {"txt4P(3)", "2.50000E-02"},
          {"txt4P(4)", "1.66667E-02"},
          {"txt4P(5)", "1.66667E-02"},
          {"txt4P(6)", "0.00000E+00"},
          {"txt4P(7)", "0.00000E+00"}},
         {{"cbo4P(0)", 0}, {"cbo4P(1)", 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that leaves the current case at step 1 is taken back a step before ToParameterStep
        // sets the next row's formulation and layers.
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] == 1)
            Form().cmdBack_Click();
        ToParameterStep(row.formulation, row.skinLayers);
        // Units first: a unit chosen later re-expresses the boxes.
        Ctl<QComboBox>(QStringLiteral("cbo3P(0)"))->setCurrentIndex(0);
        // These three indexes, 0, 1 and 2, are the "initial" units the check at the end of the row
        // expects for lists Input leaves alone.
        Ctl<QComboBox>(QStringLiteral("cbo4P(0)"))->setCurrentIndex(1);
        Ctl<QComboBox>(QStringLiteral("cbo4P(1)"))->setCurrentIndex(2);
        // A number no entry gives marks what Input leaves untouched.
        const QString before = QStringLiteral("777");
        // Only the boxes named in the row get the marker, so the check below can tell a written
        // box from one Input left alone.
        for (const auto& [box, text] : row.written)
            Ctl<QLineEdit>(QLatin1String(box))->setText(before);
        RefBrowser* browser = Open(row.button);
        ASSERT_NE(browser, nullptr);
        browser->List()->setCurrentRow(row.entry);
        // OK both writes the entry and closes the browser, as the next line requires.
        browser->cmdOK->click();
        EXPECT_TRUE(OpenAidWindows().isEmpty());
        for (const auto& [box, text] : row.written) {
            const QString expected = QLatin1String(text);
            EXPECT_EQ(Text(QLatin1String(box)), expected.isEmpty() ? before : expected) << box;
        }
        for (const auto& [list, index] : row.units) {
            // Must match the indexes set at the top of the loop: 0 for cbo3P(0), 1 for cbo4P(0), 2
            // for cbo4P(1).
            const int initial = QLatin1String(list) == QLatin1String("cbo3P(0)")   ? 0
                                : QLatin1String(list) == QLatin1String("cbo4P(0)") ? 1
                                                                                   : 2;
            EXPECT_EQ(Unit(QLatin1String(list)), index < 0 ? initial : index) << list;
        }
    }
}

// The value of line `label` of the case's input-parameter list, or "(not listed)".
QString ListValue(const QString& label)
{
    ParameterListModel& grid = ResultTables().ParameterList;
    // Clearing first keeps rows written by an earlier call from being found again.
    grid.Clear();
    qint16 row = 0;
    WriteParameterList(kReportToGrid, row, Model());
    // The scan starts at grid row 1 and returns the first row whose label matches, so a label
    // listed twice gives only its first value.
    for (int r = 1; r < grid.GridRows(); ++r)
        if (grid.TextMatrix(r, 0) == label)
            return grid.TextMatrix(r, 1);
    // A line that is listed but has no value gives an empty string instead, which is how the
    // in-vitro heading is told apart from its absence.
    return QStringLiteral("(not listed)");
}

// Page 3 holds the estimates of in vitro data (one layer: h 0.01 cm, J 3.6 mcg/cm2/h and lag
// 0.462963 h give D 1E-08 cm2/s and Cs 1000 mcg/mL; two layers those of the parameter list's
// cases). An entry Input then replaces the values it gives; the estimates it leaves in place,
// such as a Cs it does not give, keep their source, which the list names with its data. An
// entry that gives every value leaves no estimate to name.
TEST_F(ReferenceBrowsers, AnInputKeepsTheSourceOfTheEstimatesItLeaves)
{
    struct Row {
        const char* what;
        int layers;
        int entry;
        const char* estimated;  // the list's "Estimated Parameters" after Input; null: none listed
    };
    const Row rows[] = {
        {"one layer, an entry without Cs", 1, 2, "Cs"},
        {"two layers, an entry without Cs", 0, 2, "Cs"},
        {"two layers, an entry without Dvs and Ksc/vs", 0, 1, "Dvs, Ksc/vs"},
        {"one layer, an entry with Cs", 1, 1, nullptr},
        {"two layers, an entry with every value", 0, 0, nullptr},
    };
    const QString inVitro = QStringLiteral("+++ In Vitro Skin Permeation Data +++");
    const QString estimated = QStringLiteral("Estimated Parameters");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (Model().CaseStep[std::size_t(Model().CurrentCase)] == 1)
            Form().cmdBack_Click();
        ToParameterStep(0, r.layers);
        auto* calculator = OpenWith<frmESPP1>(QStringLiteral("cmd3P(0)"));
        ASSERT_NE(calculator, nullptr);
        // One layer fills three boxes and two layers six; the hand-worked values of the comment
        // above give D 1E-08 and Cs 1000 for one layer.
        const QStringList data = r.layers == 1
                                     ? QStringList{"0.01", "3.6", "0.462963"}
                                     : QStringList{"0.001", "0.011", "3.6", "0.0618192", "183.6", "0.00462963"};
        for (int i = 0; i < data.size(); ++i)
            calculator->txtV[std::size_t((r.layers == 1 ? 6 : 0) + i)]->setText(data[i]);
        calculator->cmdCalc->click();
        ASSERT_TRUE(calculator->cmdOK->isEnabled());
        {
            MessageAnswerer answer(QMessageBox::Ok);  // the thicknesses of the skin structure page
            calculator->cmdOK->click();
        }
        // Before Input every value the calculator gave is listed as an estimate, so any change
        // after Input comes from the entry alone.
        ASSERT_EQ(ListValue(estimated),
                  r.layers == 1 ? QStringLiteral("D, Cs") : QStringLiteral("Dsc, Dvs, Ksc/vs, Cs"));
        // Kept to show that an entry giving every value replaces Cs as well.
        const QString cs = Text(QStringLiteral("txt3P(4)"));

        RefBrowser* browser = Open("cmd3P(3)");
        ASSERT_NE(browser, nullptr);
        browser->List()->setCurrentRow(r.entry);
        browser->cmdOK->click();
        ASSERT_TRUE(OpenAidWindows().isEmpty());
        // An entry giving every value leaves no estimate, so both the in-vitro heading and the
        // estimate line drop out of the list.
        if (r.estimated == nullptr) {
            EXPECT_NE(Text(QStringLiteral("txt3P(4)")), cs);
            EXPECT_EQ(ListValue(inVitro), QStringLiteral("(not listed)"));
            EXPECT_EQ(ListValue(estimated), QStringLiteral("(not listed)"));
            continue;
        }
        // The heading is present with an empty value, since ListValue gives "(not listed)" for a
        // missing line.
        EXPECT_EQ(ListValue(inVitro), QString());
        EXPECT_EQ(ListValue(estimated), QLatin1String(r.estimated));
        // The flux is not among the values an entry replaces here, so it keeps the in-vitro 3.6
        // under the label of the case's layer count.
        EXPECT_EQ(ListValue(QStringLiteral("Steady-State Flux Across ")
                            + (r.layers == 1 ? QStringLiteral("Skin") : QStringLiteral("Intact Skin"))
                            + QStringLiteral(" [mcg/cm2/h]")),
                  QStringLiteral("3.6"));
    }
}

TEST_F(ReferenceBrowsers, BoxesShowTheFileAsSpecified)
{
    ToParameterStep(0, 0);
    RefBrowser* thickness = Open("cmd2P");
    ASSERT_NE(thickness, nullptr);
    // The thickness boxes show the file's own text with its spread and unit, not a number
    // converted to one unit.
    EXPECT_EQ(thickness->BoxText(0), QStringLiteral("Example species 1"));
    EXPECT_EQ(thickness->BoxText(2), QStringLiteral("15 +/- 3 microm"));
    EXPECT_EQ(thickness->BoxText(3), QStringLiteral("70 +/- 12 microm"));
    EXPECT_EQ(thickness->BoxText(4), QStringLiteral("1.2 +/- 0.2 mm"));
    thickness->List()->setCurrentRow(1);
    EXPECT_EQ(thickness->BoxText(2), QStringLiteral("10 microm"));
    // "*****" marks a value the entry does not give.
    EXPECT_EQ(thickness->BoxText(3), QStringLiteral("*****"));
    EXPECT_EQ(thickness->BoxText(4), QStringLiteral("0.08 +/- 0.01 cm"));
    // The thickness browser has no Input; its one button is named cmdClose and is still reached as
    // cmdCancel.
    EXPECT_EQ(thickness->cmdOK, nullptr);
    EXPECT_EQ(thickness->cmdCancel->objectName(), QStringLiteral("cmdClose"));
    thickness->cmdCancel->click();

    RefBrowser* permeation = Open("cmd3P(3)");
    ASSERT_NE(permeation, nullptr);
    EXPECT_EQ(permeation->BoxText(9), QStringLiteral("300"));
    EXPECT_EQ(permeation->BoxText(10), QStringLiteral("100"));
    permeation->List()->setCurrentRow(1);
    EXPECT_EQ(permeation->BoxText(4), QStringLiteral("*****"));
    EXPECT_EQ(permeation->BoxText(5), QStringLiteral("*****"));
    permeation->List()->setCurrentRow(2);
    EXPECT_EQ(permeation->BoxText(6), QStringLiteral("*****"));
    EXPECT_EQ(permeation->BoxText(10), QStringLiteral("*****"));
    permeation->cmdCancel->click();

    RefBrowser* diffusivity = Open("cmd1P(0)");
    ASSERT_NE(diffusivity, nullptr);
    // The coefficient keeps all the digits of the file, not a fixed count.
    EXPECT_EQ(diffusivity->BoxText(2), QStringLiteral("1.23456E-07"));
    diffusivity->List()->setCurrentRow(1);
    EXPECT_EQ(diffusivity->BoxText(2), QStringLiteral("4.5E-08"));
    diffusivity->cmdCancel->click();

    RefBrowser* kinetics = Open("cmd4P(2)");
    ASSERT_NE(kinetics, nullptr);
    EXPECT_EQ(kinetics->BoxText(3), QStringLiteral("1"));
    EXPECT_EQ(kinetics->BoxText(7), QStringLiteral("0.0166667"));
}

TEST_F(ReferenceBrowsers, WizardButtonsComeBackAsValidationAllows)
{
    ToParameterStep(0, 0);
    // Page 3 is invalid: Next must stay off when the browsers are gone.
    Ctl<QLineEdit>(QStringLiteral("txt3P(0)"))->clear();
    ASSERT_FALSE(Ctl(QStringLiteral("cmdNext"))->isEnabled());
    RefBrowser* first = Open("cmd3P(3)");
    RefBrowser* second = Open("cmd4P(2)");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Every wizard button is off while any browser is open.
    for (const char* button : {"cmdExit", "cmdReset", "cmdBack", "cmdNext", "cmdAdd"})
        EXPECT_FALSE(Ctl(QLatin1String(button))->isEnabled()) << button;
    first->cmdCancel->click();
    EXPECT_FALSE(Ctl(QStringLiteral("cmdBack"))->isEnabled());  // another browser is still open
    second->cmdCancel->click();
    // Once the last browser closes, Exit, Reset and Back come back, while Add and Next follow the
    // page's validation.
    EXPECT_TRUE(Ctl(QStringLiteral("cmdExit"))->isEnabled());
    EXPECT_TRUE(Ctl(QStringLiteral("cmdReset"))->isEnabled());
    EXPECT_TRUE(Ctl(QStringLiteral("cmdBack"))->isEnabled());
    EXPECT_FALSE(Ctl(QStringLiteral("cmdAdd"))->isEnabled());
    EXPECT_FALSE(Ctl(QStringLiteral("cmdNext"))->isEnabled());

    // Page 3 made valid while a browser is open: Next comes back when it closes.
    RefBrowser* third = Open("cmd2P");
    ASSERT_NE(third, nullptr);
    Ctl<QLineEdit>(QStringLiteral("txt3P(0)"))->setText(QStringLiteral("1.00000E-10"));
    // Closing the window itself, not through Cancel, brings the buttons back too, and Next now
    // follows the page made valid meanwhile.
    third->close();
    EXPECT_TRUE(Ctl(QStringLiteral("cmdNext"))->isEnabled());
}

TEST_F(ReferenceBrowsers, MissingFilesAndReferencesLeaveNothingBehind)
{
    ToParameterStep(0, 0);
    // A program folder whose "samples" holds one permeation file pointing to references 1 and 9,
    // and a reference file that knows only 1.
    WriteSample("skpmdat.psdb", "1,\"With reference\"\r\n1,\"1\"\r\nS\r\nF\r\n1E-10,0,0,0\r\n1\r\n"
                                "2,\"Without reference\"\r\n1,\"1\"\r\nS\r\nF\r\n1E-10,0,0,0\r\n9\r\n");
    WriteSample("dataref.psdb", "1\r\nThe reference\r\nThe note\r\n");

    RefBrowser* browser = Open("cmd3P(3)");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->BoxText(7), QStringLiteral("The reference"));
    browser->List()->setCurrentRow(1);
    // A reference that is not found leaves both the reference and its note empty, with nothing
    // from the first entry left behind.
    EXPECT_TRUE(browser->BoxText(7).isEmpty());
    EXPECT_TRUE(browser->BoxText(8).isEmpty());
    browser->cmdCancel->click();

    // No diffusivity file: told once, an empty list, and Input does nothing.
    MessageAnswerer answer(QMessageBox::Ok);
    browser = Open("cmd1P(0)");
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts()[0].contains(QStringLiteral("diffdat.psdb")));
    EXPECT_EQ(browser->List()->count(), 0);
    const QString page = Text(QStringLiteral("txt1P(1)"));
    // With an empty list Input changes nothing on the page, and the browser stays open until
    // Cancel.
    browser->cmdOK->click();
    EXPECT_EQ(Text(QStringLiteral("txt1P(1)")), page);
    EXPECT_TRUE(browser->BoxText(0).isEmpty());
    browser->cmdCancel->click();
    EXPECT_TRUE(OpenAidWindows().isEmpty());
}

// A reference file in the wrong form is told with its reason, and the browser offers only the
// records read whole: a value that could not be read never reaches a page as 0.
TEST_F(ReferenceBrowsers, AFileInTheWrongFormIsToldAndOffersNoValueItCouldNotRead)
{
    ToParameterStep(1, 0);
    const QByteArray good = "1,\"Good\"\r\nS\r\nB\r\n5,10,0,0.02,0.01,0.005,0,0\r\n1\r\n";
    // The same record as good in UTF-16; the size below drops the string literal's terminating
    // zero.
    const char16_t utf16[] = u"1,\"Wide\"\r\nS\r\nB\r\n5,10,0,0.02,0.01,0.005,0,0\r\n1\r\n";
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList listed;
        const char* reason;
    };
    const Row rows[] = {
        {"UTF-16",
         QByteArray(reinterpret_cast<const char*>(utf16), sizeof(utf16) - sizeof(char16_t)),
         {},
         "zero bytes"},
        {"1e999",
         good + "2,\"Huge\"\r\nS\r\nB\r\n5,1e999,0,0.02,0,0,0,0\r\n1\r\n",
         {"Good"},
         "V2: \"1e999\" is not a number"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row overwrites the same file, so what one row wrote never reaches the next.
        WriteSample("bdpkdat.psdb", r.bytes);
        const QString volume = Text(QStringLiteral("txt4P(0)"));
        MessageAnswerer answer(QMessageBox::Ok);
        RefBrowser* browser = Open("cmd4P(2)");
        ASSERT_NE(browser, nullptr);
        ASSERT_GE(answer.Texts().size(), 1);
        EXPECT_TRUE(answer.Texts()[0].contains(QStringLiteral("\"bdpkdat.psdb\" could not be read whole")))
            << answer.Texts()[0].toStdString();
        EXPECT_TRUE(answer.Texts()[0].contains(QLatin1String(r.reason))) << answer.Texts()[0].toStdString();
        QStringList listed;
        for (int i = 0; i < browser->List()->count(); ++i)
            listed.append(browser->List()->item(i)->text());
        EXPECT_EQ(listed, r.listed);
        // With nothing listed OK leaves the volume box as it was and does not close the browser,
        // so Cancel has to.
        if (listed.isEmpty()) {
            browser->cmdOK->click();  // nothing to put in
            EXPECT_EQ(Text(QStringLiteral("txt4P(0)")), volume);
            browser->cmdCancel->click();
        } else {
            browser->cmdOK->click();
            // The good record's second value, 10, is written in the page's form.
            EXPECT_EQ(Text(QStringLiteral("txt4P(1)")), QStringLiteral("1.00000E+01"));
        }
        EXPECT_TRUE(OpenAidWindows().isEmpty());
    }
}

// Every value shows the digits its file gives it, however small or large, and no more. The
// pictures go to PERMSIM_SHOT_DIR, else a temporary folder.
TEST_F(ReferenceBrowsers, EveryValueShowsTheDigitsOfItsFile)
{
    ToParameterStep(1, 0);
    // Values here are given with more digits, and smaller or larger, than the fixed-format boxes
    // the other tests expect.
    WriteSample("diffdat.psdb", "1,\"Drug\"\r\n300,\"Medium\",1.23456789E-7\r\n1\r\n");
    WriteSample("skpmdat.psdb", "1,\"Drug\"\r\n300,\"100\"\r\nSkin\r\nGel\r\n1.2345678E-10,1e-300,1e300,2400\r\n1\r\n");
    WriteSample("bdpkdat.psdb", "1,\"Drug\"\r\nS\r\nB\r\n1e-300,1e300,2.5,0.0166667,1.23456789E-7,0,0,0\r\n1\r\n");
    WriteSample("dataref.psdb", "1\r\nThe reference\r\nThe note\r\n");
    QTemporaryDir shots;
    struct Row {
        const char* button;
        std::vector<std::pair<int, const char*>> boxes;
    };
    const Row rows[] = {
        {"cmd1P(0)", {{2, "1.23456789E-07"}}},
        {"cmd3P(3)", {{3, "1.2345678E-10"}, {4, "1E-300"}, {5, "1E+300"}, {6, "2400"}}},
        {"cmd4P(2)",
         {{3, "1E-300"},
          {4, "1E+300"},
          {5, "2.5"},
          {6, "0.0166667"},
          {7, "1.23456789E-07"},
          {8, "0"},
          {9, "0"},
          {10, "0"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        RefBrowser* browser = Open(r.button);
        ASSERT_NE(browser, nullptr);
        for (const auto& [box, text] : r.boxes)
            EXPECT_EQ(browser->BoxText(box), QLatin1String(text)) << box;
        // The save's result is checked, so a folder that cannot be written fails the test.
        EXPECT_TRUE(browser->grab().save(
            QDir(layoutcheck::ShotFolder(shots)).filePath(QStringLiteral("digits_%1.png").arg(r.button))));
        browser->cmdCancel->click();
    }
}

// One bad record hides no other: the diffusivity browser lists the records after a "nan", and a
// one-layer case's permeation browser lists the records after a bad first record; each time the
// message names the record left out and why.
TEST_F(ReferenceBrowsers, ABadRecordHidesNoOtherRecord)
{
    ToParameterStep(1, 1);
    QByteArray diffusivities;
    for (const char* value : {"1E-7", "2E-7", "nan", "4E-7"}) {
        // Numbers each record by how many have been added so far, giving 1 to 4, with "nan" in
        // record 3.
        const QByteArray n = QByteArray::number(diffusivities.count("Drug") + 1);
        diffusivities += n + ",\"Drug " + n + "\"\r\n300,\"Medium\"," + value + "\r\n1\r\n";
    }
    WriteSample("diffdat.psdb", diffusivities);
    // The first permeation record has a negative Dvs; the second is valid and must still be
    // listed.
    WriteSample("skpmdat.psdb", "1,\"First\"\r\n300,\"100\"\r\nSkin\r\nGel\r\n1E-10,-5,1,2400\r\n1\r\n"
                                "2,\"Second\"\r\n180,\"2.5\"\r\nSkin\r\nGel\r\n9E-9,0,0,3000\r\n1\r\n");
    WriteSample("dataref.psdb", "1\r\nThe reference\r\nThe note\r\n");
    QTemporaryDir shots;

    struct Row {
        const char* button;
        QStringList listed;
        const char* reason;
    };
    const Row rows[] = {
        {"cmd1P(0)",
         {"Drug 1", "Drug 2", "Drug 4"},
         "record 3 is not in the form of reference data (the diffusion coefficient: \"nan\" is not a number) and is "
         "not listed"},
        {"cmd3P(3)",
         {"Second"},
         "record 1 is not in the form of reference data (Dvs: \"-5\" is below 0) and is not listed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        MessageAnswerer answer(QMessageBox::Ok);
        RefBrowser* browser = Open(r.button);
        ASSERT_NE(browser, nullptr);
        // One message for the whole file, naming only the record left out.
        ASSERT_EQ(answer.Texts().size(), 1);
        EXPECT_TRUE(answer.Texts()[0].contains(QLatin1String(r.reason))) << answer.Texts()[0].toStdString();
        QStringList listed;
        for (int i = 0; i < browser->List()->count(); ++i)
            listed.append(browser->List()->item(i)->text());
        EXPECT_EQ(listed, r.listed);
        // Selecting the last entry shows a record after the bad one in the picture.
        browser->List()->setCurrentRow(browser->List()->count() - 1);
        EXPECT_TRUE(browser->grab().save(
            QDir(layoutcheck::ShotFolder(shots)).filePath(QStringLiteral("bad_record_%1.png").arg(r.button))));
        browser->cmdCancel->click();
        EXPECT_TRUE(OpenAidWindows().isEmpty());
    }
}

}  // namespace
