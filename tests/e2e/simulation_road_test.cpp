// The simulation road end to end, as a user walks it: a drug-dissolved matrix on two-layer
// skin with binding, metabolism to drug B, a two-compartment body and an Emax effect, set up
// on the pages; run; shown in every result grid and preview; drawn in every graph window kind;
// saved, the program reset, the file opened again and the same numbers shown.
#include "RoadFixture.h"

#include "../graphs/PdfPrintTarget.h"
#include "../graphs/pdftools.h"

#include "GraphButtons.h"
#include "frmGRAPH.h"
#include "frmOPTN.h"
#include "frmPRINT.h"
#include "observedtable.h"

#include "captions.h"
#include "modelfile.h"

#include <QDir>
#include <QImage>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The drawing holds some pixel that is not the background's.
bool HasDrawing(const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                return true;
    return false;
}

constexpr double kEmax = 100;
constexpr double kEc50 = 2e-3;              // mcg/mL
constexpr double kMatrixConc = 10000;       // mcg/mL, the default initial concentration
constexpr double kMatrixThickness = 0.005;  // cm, the default

TEST_F(RoadTest, SimulationFromThePagesToTheGraphWindowsAndBackFromItsFile)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    const auto shoot = [&](QWidget* window, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(ShotPath(name)));
    };

    // Step 0: the model.
    Click(QStringLiteral("optM0(1)"));                            // drug-dissolved matrix
    Click(QStringLiteral("optM02(0)"));                           // two-layer skin
    for (const char* option : {"chkP(0)", "chkP(1)", "chkP(3)"})  // binding, metabolism, effect
        Click(QString::fromLatin1(option));
    Type(QStringLiteral("txtM"), QStringLiteral("Matrix patch, two-layer skin, metabolite B"));
    // Output every 15 minutes on the coarsest mesh.
    m_form->ToolsOptions_Click();
    frmOPTN* options = frmOPTN::Instance();
    ASSERT_NE(options, nullptr);
    options->cboOpt[0]->setCurrentIndex(2);
    options->cboOpt[1]->setCurrentIndex(0);
    options->cmdOK->click();
    QApplication::processEvents();
    EXPECT_EQ(Model().OutputInterval, 900);
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 1);

    // The pages, in their order.
    // One patch worn for 8 hours, simulated to its removal.
    Turn(QStringLiteral("sstP"), 0);
    auto* schedule = Ctl<FlexGrid>(QStringLiteral("msg0P"));
    schedule->setFocus();
    schedule->setCurrentCell(1, 3);
    QTest::keyClicks(schedule, QStringLiteral("8"));
    QTest::keyClick(schedule, Qt::Key_Return);
    EXPECT_EQ(schedule->TextMatrix(1, 1), QStringLiteral("8"));  // the duration follows
    Type(QStringLiteral("txt0P"), QStringLiteral("8"));
    Turn(QStringLiteral("sstP"), 1);
    Type(QStringLiteral("txt1P(1)"), QStringLiteral("1E-9"));  // diffusivity in the matrix
    Turn(QStringLiteral("sstP"), 3);
    Type(QStringLiteral("txt3P(0)"), QStringLiteral("1E-9"));  // Dsc
    Turn(QStringLiteral("sstP"), 4);
    Type(QStringLiteral("txt4P(1)"), QStringLiteral("50000"));  // V2 [mL]
    Type(QStringLiteral("txt4P(4)"), QStringLiteral("1E-4"));   // k12 [1/s]
    Type(QStringLiteral("txt4P(5)"), QStringLiteral("5E-5"));   // k21 [1/s]
    Turn(QStringLiteral("sstP"), 5);
    Click(QStringLiteral("opt5P(0)"));  // Langmuir
    Type(QStringLiteral("txt5P(0)"), QStringLiteral("2"));
    Type(QStringLiteral("txt5P(1)"), QStringLiteral("1E-3"));
    Type(QStringLiteral("txt5P(2)"), QStringLiteral("1"));
    Type(QStringLiteral("txt5P(3)"), QStringLiteral("1E-3"));
    Turn(QStringLiteral("sstP"), 6);
    Click(QStringLiteral("opt6P(1)"));                         // first order
    Type(QStringLiteral("txt6P(4)"), QStringLiteral("1E-4"));  // A -> B [1/s]
    Turn(QStringLiteral("sstP"), 7);
    Turn(QStringLiteral("sstP"), 9);
    Choose(QStringLiteral("cbo9P(0)"), 0);  // drug A acts
    Choose(QStringLiteral("cbo9P(1)"), 0);  // direct response
    Choose(QStringLiteral("cbo9P(2)"), 2);  // Emax
    Type(QStringLiteral("txt9P(1)"), QStringLiteral("0"));
    Type(QStringLiteral("txt9P(2)"), QStringLiteral("100"));
    Type(QStringLiteral("txt9P(3)"), QStringLiteral("2E-3"));
    Type(QStringLiteral("txt9P(4)"), QStringLiteral("1"));
    Type(QStringLiteral("txt9P2"), QStringLiteral("%"));
    shoot(m_form.get(), QStringLiteral("road_sim_pages"));
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 2);
    const ModelState& m = Model();
    ASSERT_EQ(m.ModelChoice.ModelType, 2);
    ASSERT_EQ(m.PkParams.K12, 1e-4);
    ASSERT_EQ(m.MetabolismParams.Kinetics, 1);
    ASSERT_EQ(m.PdParams.PkPdModel, 0);

    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(boxes.Texts(), QStringList());
    ASSERT_EQ(m.LastTimeIndex, 32);

    // The time course: Time, Q, Cp, Q(B), Cp(B).
    Turn(QStringLiteral("sstD(0)"), 1);
    shoot(m_form.get(), QStringLiteral("road_sim_course"));
    const QString course = QStringLiteral("msg1S");
    auto* grid = Ctl<GridView>(course);
    ASSERT_EQ(grid->Rows(), 34);
    ASSERT_EQ(grid->Cols(), 5);
    EXPECT_EQ(grid->TextMatrix(0, 3), QStringLiteral("Q(B) [mcg/cm2]"));
    double previous = 0, peak = 0, trapezoid = 0;
    int peakRow = 1;
    for (int row = 1; row <= 33; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(Cell(course, row, 0), 0.25 * (row - 1), 1e-9);
        const double q = Cell(course, row, 1);
        EXPECT_GE(q, previous);  // cumulative
        previous = q;
        // Mass balance: what left the matrix as A or B is at most what it held.
        EXPECT_LE(q + Cell(course, row, 3), kMatrixConc * kMatrixThickness);
        const double cp = Cell(course, row, 2);
        if (cp > peak) {
            peak = cp;
            peakRow = row;
        }
        if (row > 1)
            trapezoid += 0.25 * (cp + Cell(course, row - 1, 2)) / 2;
    }
    EXPECT_GT(Cell(course, 33, 1), 0);
    EXPECT_GT(Cell(course, 33, 3), 0);  // metabolite B formed and permeated
    EXPECT_GT(Cell(course, 33, 4), 0);

    // Peak and area: Cmax is the largest value of the run, at least the grid's largest; the
    // area is the trapezoidal sum of the grid's curve.
    Turn(QStringLiteral("sstD(0)"), 3);
    shoot(m_form.get(), QStringLiteral("road_sim_blood"));
    auto* peaks = Ctl<GridView>(QStringLiteral("msg3S"));
    ASSERT_EQ(peaks->Rows(), 3);
    EXPECT_EQ(peaks->TextMatrix(1, 0), QStringLiteral("Drug A"));
    EXPECT_EQ(peaks->TextMatrix(2, 0), QStringLiteral("Drug B"));
    const double cmax = Cell(QStringLiteral("msg3S"), 1, 2);
    EXPECT_GE(cmax, peak * (1 - 1e-5));
    EXPECT_LE(cmax, peak * 1.02);
    EXPECT_NEAR(Cell(QStringLiteral("msg3S"), 1, 1), 0.25 * (peakRow - 1), 0.25);
    EXPECT_NEAR(Cell(QStringLiteral("msg3S"), 1, 3), trapezoid, 0.01 * trapezoid);

    // The effect follows the Emax equation on the grid's own concentrations.
    Turn(QStringLiteral("sstD(0)"), 6);
    const QString effect = QStringLiteral("msg6S");
    ASSERT_EQ(Ctl<GridView>(effect)->Rows(), 34);
    ASSERT_EQ(Ctl<GridView>(effect)->Cols(), 3);
    EXPECT_EQ(Ctl<GridView>(effect)->TextMatrix(0, 2), QStringLiteral("Effect [%]"));
    for (int row = 1; row <= 33; ++row) {
        SCOPED_TRACE(row);
        const double cp = Cell(effect, row, 1);
        EXPECT_EQ(Ctl<GridView>(effect)->TextMatrix(row, 1), grid->TextMatrix(row, 2));
        EXPECT_NEAR(Cell(effect, row, 2), kEmax * cp / (kEc50 + cp), 1e-4 * kEmax);
    }
    EXPECT_GT(Cell(effect, 33, 2), 0.1 * kEmax);

    // The distribution table: the matrix starts full, the skin empty; no value below 0.
    Turn(QStringLiteral("sstD(0)"), 4);
    shoot(m_form.get(), QStringLiteral("road_sim_distribution"));
    auto* distribution = Ctl<GridView>(QStringLiteral("msg4S"));
    ASSERT_GT(distribution->Rows(), 10);
    ASSERT_EQ(distribution->Cols(), 2 + 33);  // layer, depth, one column per output time
    EXPECT_EQ(distribution->TextMatrix(1, 0), QStringLiteral("Matrix"));
    EXPECT_NEAR(Cell(QStringLiteral("msg4S"), 1, 2), kMatrixConc, 1e-6 * kMatrixConc);
    const int last = distribution->Rows() - 1;
    EXPECT_EQ(Cell(QStringLiteral("msg4S"), last, 2), 0);
    for (int row = 1; row <= last; ++row)
        for (int col = 2; col < distribution->Cols(); ++col)
            EXPECT_GE(Cell(QStringLiteral("msg4S"), row, col), 0) << row << " " << col;

    // The parameter list names what was typed.
    Turn(QStringLiteral("sstD(0)"), 0);
    shoot(m_form.get(), QStringLiteral("road_sim_parameters"));
    const QStringList list = GridTexts(QStringLiteral("msg0S"));
    for (const char* value : {"1.00000E-09", "5.00000E+04", "1.00000E-04", "2.00000E-03"})
        EXPECT_TRUE(list.contains(QString::fromLatin1(value))) << value;

    // Every preview shows a drawing.
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(HasDrawing(Ctl<PictureBox>(frmSPACE::ElementName(QStringLiteral("picG"), k))->Picture())) << k;

    // Graph windows of kinds 0 to 3 from the result pages' buttons.
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        cmdG_Click(kind);
        frmGRAPH* window = GraphWindowOf(kind);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        const RecordingCanvas& plot = window->BoxDrawing(kPlotBox);
        if (kind != 2)
            EXPECT_FALSE(plot.LinesIn(SeriesColor(0)).empty());
        else
            EXPECT_FALSE(plot.Lines().empty());
        EXPECT_FALSE(plot.Texts().empty());
        shoot(window, QStringLiteral("road_sim_graph%1").arg(kind));
    }
    EXPECT_EQ(boxes.Texts(), QStringList());

    // Kind 4 draws observed skin distributions: a data case of its own, beside the simulation.
    Click(QStringLiteral("cmdAdd"));
    Click(QStringLiteral("optMode(1)"));
    Click(QStringLiteral("optM1(3)"));
    Click(QStringLiteral("cmdNext"));
    ASSERT_EQ(Step(), 2);
    Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn,
          QStringLiteral("0\t950\t1010\n0.002\t700\t690\n0.005\t420\t450\n0.01\t120\t110\n"));
    cmdG_Click(4);
    frmGRAPH* depth = GraphWindowOf(4);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->BoxDrawing(kPlotBox).Circles().size(), 4u);
    shoot(depth, QStringLiteral("road_sim_graph4"));

    // Back to the simulation.
    auto* tabs = Ctl<QTabBar>(QStringLiteral("tbsD"));
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_EQ(Model().CurrentCase, 1);
    ASSERT_EQ(Step(), 2);

    EXPECT_EQ(Model().Schedule.CalcLength, 8);
    {
        const QStringList shown = GridTexts(QStringLiteral("msg0S"));
        const qsizetype at = shown.indexOf(QStringLiteral("Duration for Medication (Calculation Length) [h]"));
        ASSERT_GE(at, 0);
        EXPECT_EQ(shown.value(at + 1), QStringLiteral("8"));
    }

    // Printed into PDF files (no printer installed): the case's parameters and results from
    // the main window, and the page of every graph window.
    const auto print = [&](const QString& pdf, const std::function<void()>& open) {
        const PdfPrintTarget target(pdf);
        open();
        frmPRINT* dialog = OpenGraphDialog<frmPRINT>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdOK->click();
        QApplication::processEvents();
        EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
    };
    const QString results = ShotPath(QStringLiteral("road_sim_results")).replace(".png", ".pdf");
    print(results, [&] { m_form->FilePrint_Click(); });
    const int pages = pdftools::Pages(results);
    ASSERT_GE(pages, 5);  // parameters, amounts, blood, distribution, effect
    QString printed;
    for (int page = 1; page <= pages; ++page)
        printed += pdftools::PageText(results, page);
    EXPECT_TRUE(printed.contains(QStringLiteral("Matrix patch, two-layer skin, metabolite B")));
    for (const QString& shown : {grid->TextMatrix(33, 1), grid->TextMatrix(33, 2), grid->TextMatrix(33, 3),
                                 Ctl<GridView>(effect)->TextMatrix(33, 2)})
        EXPECT_TRUE(printed.contains(shown)) << shown.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1.00000E-09")));
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        frmGRAPH* window = GraphWindowOf(kind);
        ASSERT_NE(window, nullptr);
        const QString pdf = ShotPath(QStringLiteral("road_sim_graph%1").arg(kind)).replace(".png", ".pdf");
        print(pdf, [&] { window->FilePrint_Click(); });
        ASSERT_EQ(pdftools::Pages(pdf), 1);
        // Compatibility form: the PDF text may join "f" and "i" into one ligature.
        const QString page = pdftools::PageText(pdf, 1).normalized(QString::NormalizationForm_KC);
        for (const DrawnText& text : window->BoxDrawing(kTitleBox).Texts())
            EXPECT_TRUE(page.simplified().contains(text.Text.simplified())) << text.Text.toStdString();
    }
    EXPECT_EQ(boxes.Texts(), QStringList());

    // Saved under a name of its own.
    const QStringList grids = {"msg0S", "msg1S", "msg3S", "msg4S", "msg6S"};
    std::vector<QStringList> before;
    for (const QString& name : grids)
        before.push_back(GridTexts(name));
    SaveAs(QStringLiteral("matrix patch"));
    ASSERT_TRUE(QFile::exists(FilePath(QStringLiteral("matrix patch.pmsd"))));

    // The graph windows closed and every case with Reset; the file opens again with the same
    // numbers.
    for (int kind = 0; kind <= 4; ++kind)
        GraphWindowOf(kind)->FileClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(GraphWindowOf(kind), nullptr) << kind;
    EXPECT_EQ(boxes.Texts(), QStringList());
    m_form->ResetCommand();
    const qsizetype questions = boxes.Texts().size();
    QApplication::processEvents();
    ASSERT_EQ(tabs->count(), 1);
    m_form->cmdOpen_Click(0);
    OpenInDialog(QStringLiteral("matrix patch.pmsd"));
    EXPECT_EQ(Model().CaseComment, QStringLiteral("Matrix patch, two-layer skin, metabolite B"));
    while (Step() < 2)
        Click(QStringLiteral("cmdNext"));
    EXPECT_EQ(Model().Schedule.CalcLength, 8);
    EXPECT_EQ(Model().Schedule.RemoveTime, std::vector<double>{8});
    for (std::size_t i = 0; i < std::size_t(grids.size()); ++i)
        EXPECT_EQ(GridTexts(grids[int(i)]), before[i]) << grids[int(i)].toStdString();
    Turn(QStringLiteral("sstD(0)"), 2);
    shoot(m_form.get(), QStringLiteral("road_sim_reopened"));
    EXPECT_EQ(boxes.Texts().mid(questions), QStringList());
}

// A run saved and opened again keeps its results through a look at the parameter pages, Back
// and Next and a second save, which writes the same file; so does a file that holds other
// values than the pages would in the parts of the model not in use (binding and metabolism
// here, as a file of an earlier version may), since no result depends on them. A new length
// typed on the pages leaves the opened case as one not yet run, and its file holds no results.
TEST_F(RoadTest, AnOpenedRunKeepsItsResultsThroughALookAndLosesThemToANewInput)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    Click(QStringLiteral("cmdNext"));
    Type(QStringLiteral("txt0P"), QStringLiteral("6"));
    Click(QStringLiteral("cmdNext"));
    Click(QStringLiteral("cmdCalc"));
    const qint16 last = Model().LastTimeIndex;  // 6 h at the output interval of the options
    ASSERT_GT(last, 0);
    ASSERT_EQ(Model().ModelChoice.Binding, 0);
    ASSERT_EQ(Model().ModelChoice.Metabolism, 0);
    const QStringList course = GridTexts(QStringLiteral("msg1S"));
    SaveAs(QStringLiteral("run"));
    ModelState other;
    qint16 dataType = -1;
    ASSERT_TRUE(ReadModelFile(other, FilePath(QStringLiteral("run.pmsd")), dataType, false).ok);
    other.BindingParams.LangmuirPsc = 5;
    other.MetabolismParams.VmaxAB = 3;
    ASSERT_TRUE(WriteModelFile(other, FilePath(QStringLiteral("other values.pmsd")), true).ok);

    const auto read = [&](const QString& name) {
        ModelState back;
        qint16 type = -1;
        EXPECT_TRUE(ReadModelFile(back, FilePath(name + QStringLiteral(".pmsd")), type, false).ok);
        return back;
    };
    for (const QString& name : {QStringLiteral("run"), QStringLiteral("other values")}) {
        SCOPED_TRACE(name.toStdString());
        Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("cmdOpen(0)"));
        OpenInDialog(name + QStringLiteral(".pmsd"));
        while (Step() < 2)
            Click(QStringLiteral("cmdNext"));
        EXPECT_EQ(Model().LastTimeIndex, last);
        EXPECT_EQ(GridTexts(QStringLiteral("msg1S")), course);
        Click(QStringLiteral("cmdBack"));
        Click(QStringLiteral("cmdNext"));
        EXPECT_EQ(Model().LastTimeIndex, last);
        EXPECT_EQ(GridTexts(QStringLiteral("msg1S")), course);
        SaveAs(name + QStringLiteral(" again"));
        const ModelState again = read(name + QStringLiteral(" again"));
        EXPECT_EQ(again.LastTimeIndex, last);
        EXPECT_EQ(again.BindingParams.LangmuirPsc, 0);  // not in use: the pages keep 0
        if (name == QStringLiteral("run")) {
            QFile original(FilePath(QStringLiteral("run.pmsd")));
            QFile copy(FilePath(QStringLiteral("run again.pmsd")));
            ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
            EXPECT_TRUE(original.readAll() == copy.readAll());
        }

        Click(QStringLiteral("cmdBack"));
        Type(QStringLiteral("txt0P"), QStringLiteral("5"));
        Click(QStringLiteral("cmdNext"));
        EXPECT_EQ(Model().LastTimeIndex, 0);
        EXPECT_EQ(GridTexts(QStringLiteral("msg1S")).mid(3), QStringList({"0.00", "0.00000E+00", "0.00000E+00"}));
        Turn(QStringLiteral("sstD(0)"), 2);
        EXPECT_TRUE(m_form->grab().save(ShotPath(QStringLiteral("road_sim_new_input_") + name)));
        SaveAs(name + QStringLiteral(" edited"));
        const ModelState edited = read(name + QStringLiteral(" edited"));
        EXPECT_EQ(edited.Schedule.CalcLength, 5);
        EXPECT_EQ(edited.LastTimeIndex, 0);
        EXPECT_EQ(edited.AmountA, std::vector<double>{0.0});
    }
    EXPECT_EQ(boxes.Texts(), QStringList());
}

}  // namespace
