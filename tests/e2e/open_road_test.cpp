// Files opened into a case, and cases reached by a tab switch, as a user meets them after a case
// of other content: the case holds only what its file holds and the defaults of everything else,
// never a note, a parameter or a maximum of the content it replaced.
#include "RoadFixture.h"

#include "../graphs/graphwindows.h"
#include "FitTruths.h"
#include "GraphButtons.h"
#include "observedtable.h"

#include "defaults.h"
#include "modelfile.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Rows of "x<TAB>y1<TAB>y2..." for a replicate grid, every value in full.
QString RowsOf(const std::vector<double>& x, const std::vector<std::function<double(double)>>& columns)
{
    QString text;
    for (double v : x) {
        text += QString::number(v, 'g', 17);
        for (const auto& y : columns)
            text += QLatin1Char('\t') + QString::number(y(v), 'g', 17);
        text += QLatin1Char('\n');
    }
    return text;
}

std::vector<double> Hours(double step, double last)
{
    std::vector<double> t;
    for (int i = 0; i * step <= last + 1e-9; ++i)
        t.push_back(i * step);
    return t;
}

// Amount through a membrane of lag 1 h by time `hours` (Crank, eq. 4.24a), mcg/cm2.
double PermeatedAmount(double hours)
{
    if (hours <= 0)
        return 0;
    const double tau = hours / 6;
    double series = 0;
    for (int n = 1; n <= 100; ++n)
        series += (n % 2 == 0 ? 1.0 : -1.0) / (n * n) * std::exp(-tau * n * n * std::numbers::pi * std::numbers::pi);
    return 100 * (tau - 1.0 / 6 - 2 / (std::numbers::pi * std::numbers::pi) * series);
}

// The bytes of file `path` as text.
QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class OpenRoadTest : public RoadTest {
protected:
    // Goes from step 0 of the current case to the data pages of data type option `type` (with
    // sub-choice `sub` of layers or route, -1 for none) and pastes `rows`.
    void MakeDataCase(int type, int sub, const QString& rows)
    {
        OpenDataCase(type, sub);
        if (HasFatalFailure())
            return;
        Paste(QStringLiteral("msgE(0)"), 0, ObservedTableModel::kXColumn, rows);
    }

    // Every note line the current case holds.
    static QStringList NoteLines()
    {
        QStringList lines;
        for (const GraphItem& note : Model().GraphNote)
            for (const QString& text : note.Text)
                if (!text.isEmpty())
                    lines.append(text);
        return lines;
    }
};

// A file opened into a case that held a fit or a regression: the opened case's note texts, its
// working graph file and its case graph file hold none of the note lines of the content it
// replaced, also once the case is left (which saves it), and a graph window shows none of them
// beside the opened case. Opened are a simulation run (its blood-concentration note has nine
// lines) and in vitro permeation data (two flux and lag lines).
TEST_F(OpenRoadTest, AnOpenedFileHoldsNoNoteOfTheContentItReplaced)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    // The files to open: the default simulation, run, and permeation data without analysis.
    Click(QStringLiteral("cmdNext"));
    Click(QStringLiteral("cmdNext"));
    Click(QStringLiteral("cmdCalc"));
    ASSERT_GT(Model().LastTimeIndex, 0);
    SaveAs(QStringLiteral("simulation"));
    Click(QStringLiteral("cmdAdd"));
    MakeDataCase(0, 0, RowsOf(Hours(0.5, 12), {PermeatedAmount}));
    SaveAs(QStringLiteral("permeation"));

    struct Source {
        const char* what;
        int graphKind;
        std::function<void()> make;
    };
    const Source sources[] = {
        {"an oral fit", 1,
         [&] {
             const std::vector<double> times = {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24};
             MakeDataCase(2, 3, RowsOf(times, {[](double t) { return 10 * (std::exp(-0.2 * t) - std::exp(-t)); }}));
             Turn(QStringLiteral("sstD(1)"), 1);
             Choose(QStringLiteral("cbo1E3(0)"), 0);  // [mg]
             Type(QStringLiteral("txt1E3(2)"), QStringLiteral("80"));
             Type(QStringLiteral("txt1E3(0)"), QStringLiteral("2"));
             Ctl<UpDown>(QStringLiteral("upd1E3"))->setValue(1);
             Click(QStringLiteral("cmd1E3"));
         }},
        {"a regression", 0,
         [&] {
             MakeDataCase(0, 0,
                          RowsOf(Hours(0.5, 12), {[](double t) { return 0.98 * PermeatedAmount(t); }, PermeatedAmount,
                                                  [](double t) { return 1.02 * PermeatedAmount(t); }}));
             Turn(QStringLiteral("sstD(1)"), 1);
             Click(QStringLiteral("opt1E0(1)"));  // automatic
             Click(QStringLiteral("cmd1E0"));
             Turn(QStringLiteral("sstD(1)"), 4);
             Type(QStringLiteral("txt4E0(0)"), QStringLiteral("0.002"));
             Click(QStringLiteral("cmd4E0"));
         }},
    };
    struct Opened {
        const char* file;
        int mode;
    };
    const Opened files[] = {{"simulation.pmsd", 0}, {"permeation.pmdt", 1}};
    for (const Source& source : sources) {
        for (const Opened& opened : files) {
            SCOPED_TRACE(std::string(source.what) + ", then " + opened.file);
            Click(QStringLiteral("cmdAdd"));
            source.make();
            // The graph button writes the notes of the case shown.
            Turn(QStringLiteral("sstD(1)"), 1);
            Click(QStringLiteral("cmdG(4)"));
            CloseGraphWindows();
            const QStringList replaced = NoteLines();
            ASSERT_FALSE(replaced.isEmpty());
            const QString graphFile = Model().TabGraphFile;
            const int tab = Tabs()->currentIndex();

            Click(QStringLiteral("cmdBack"));
            ASSERT_EQ(Step(), 0);
            Click(frmSPACE::ElementName(QStringLiteral("optMode"), opened.mode));
            Click(frmSPACE::ElementName(QStringLiteral("cmdOpen"), opened.mode));
            OpenInDialog(QString::fromLatin1(opened.file));
            ASSERT_EQ(Model().CaseMode, opened.mode);
            const auto holdsNoneOf = [&](const QStringList& lines, const QString& where) {
                for (const QString& line : replaced)
                    EXPECT_FALSE(lines.contains(line)) << where.toStdString() << ": " << line.toStdString();
            };
            const auto fileHoldsNone = [&](const QString& path) {
                const QString text = FileText(path);
                EXPECT_FALSE(text.isEmpty()) << path.toStdString();
                for (const QString& line : replaced)
                    EXPECT_FALSE(text.contains(line)) << path.toStdString() << ": " << line.toStdString();
            };
            holdsNoneOf(NoteLines(), QStringLiteral("the model state"));
            fileHoldsNone(Model().TempGraphFile);
            fileHoldsNone(graphFile);

            // Left, the case is saved with its graph settings; the window draws it beside the first.
            Tabs()->setCurrentIndex(0);
            QApplication::processEvents();
            ASSERT_NE(Tabs()->currentIndex(), tab);
            fileHoldsNone(graphFile);
            cmdG_Click(source.graphKind);
            frmGRAPH* window = GraphWindowOf(source.graphKind);
            ASSERT_NE(window, nullptr);
            holdsNoneOf(DrawnNoteLines(source.graphKind), QStringLiteral("the graph window"));
            window->grab().save(
                ShotPath(QStringLiteral("opened_case_note_%1_%2").arg(source.graphKind).arg(opened.mode)));
            CloseGraphWindows();
        }
    }
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// A data case read from its file, opened into a case or reached by a tab switch, after a
// simulation with edited parameters and a run: it holds the defaults of every simulation
// parameter and no maximum of the run, so a simulation case made from it (Add Data >
// Simulation) shows the defaults (stratum corneum 0.002 cm, Dsc 5E-11 cm2/s, V1 1E+05 mL), not
// the edited values. Data files hold no simulation: the data case saved again is unchanged.
TEST_F(OpenRoadTest, ASimulationMadeFromADataCaseReadFromItsFileStartsFromTheDefaults)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    const QString rows = RowsOf(Hours(0.5, 12), {PermeatedAmount});
    MakeDataCase(0, 0, rows);
    SaveAs(QStringLiteral("permeation"));
    const QByteArray saved = [this] {
        QFile file(FilePath(QStringLiteral("permeation.pmdt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    struct Row {
        const char* what;
        std::function<void()> reach;  // from the edited simulation, run, to a data case
    };
    const Row reached[] = {
        {"opened",
         [&] {
             Click(QStringLiteral("cmdBack"));
             Click(QStringLiteral("cmdBack"));
             Click(QStringLiteral("optMode(1)"));
             Click(QStringLiteral("cmdOpen(1)"));
             OpenInDialog(QStringLiteral("permeation.pmdt"));
             Click(QStringLiteral("cmdNext"));
         }},
        {"switched to",
         [&] {
             Click(QStringLiteral("cmdAdd"));
             MakeDataCase(0, 0, rows);
             Tabs()->setCurrentIndex(0);
             QApplication::processEvents();
             Tabs()->setCurrentIndex(1);
             QApplication::processEvents();
         }},
    };
    struct Edited {
        int page;
        const char* box;
        const char* typed;
        double byDefault;
    };
    const Edited edited[] = {
        {2, "txt2P(0)", "0.004", 0.002}, {3, "txt3P(0)", "2E-10", 5e-11}, {4, "txt4P(0)", "5E+04", 1e5}};
    for (const Row& r : reached) {
        SCOPED_TRACE(r.what);
        m_form->ResetCommand();
        QApplication::processEvents();
        Click(QStringLiteral("cmdNext"));
        for (const Edited& e : edited) {
            Turn(QStringLiteral("sstP"), e.page);
            Type(QString::fromLatin1(e.box), QString::fromLatin1(e.typed));
        }
        Click(QStringLiteral("cmdNext"));
        Click(QStringLiteral("cmdCalc"));
        ASSERT_GT(Model().ResultMaxima.Amount, 0);

        r.reach();
        ASSERT_EQ(Model().CaseMode, 1);
        ModelState defaults;
        SetModelDefaults(defaults, PrinterPage{});
        EXPECT_EQ(Model().SkinParams, defaults.SkinParams);
        EXPECT_EQ(Model().PkParams, defaults.PkParams);
        EXPECT_EQ(Model().Schedule, defaults.Schedule);
        // Its maxima are those of its data alone.
        ModelState file = defaults;
        ASSERT_TRUE(ReadModelFile(file, Model().TabCaseFile, file.DataType, false).ok);
        EXPECT_EQ(Model().ResultMaxima, file.ResultMaxima);
        EXPECT_EQ(Model().ResultMaxima.BloodConc, 0);
        if (std::string(r.what) == "opened") {
            SaveAs(QStringLiteral("permeation again"));
            QFile again(FilePath(QStringLiteral("permeation again.pmdt")));
            ASSERT_TRUE(again.open(QIODevice::ReadOnly));
            EXPECT_EQ(again.readAll(), saved);
        }

        Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("optMode(0)"));
        Click(QStringLiteral("cmdNext"));
        ASSERT_EQ(Step(), 1);
        for (const Edited& e : edited) {
            Turn(QStringLiteral("sstP"), e.page);
            EXPECT_EQ(ReadTextBoxDouble(Ctl<QLineEdit>(QString::fromLatin1(e.box))).value(), e.byDefault) << e.box;
        }
        Turn(QStringLiteral("sstP"), 2);
        m_form->grab().save(ShotPath(QStringLiteral("simulation_from_data_case_%1").arg(&r - reached)));
    }
    for (const QString& text : boxes.Texts())
        EXPECT_TRUE(text.contains(QStringLiteral("Reset this window to initial state"))) << text.toStdString();
}

}  // namespace
