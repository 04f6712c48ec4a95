// The Open and Save dialogs: saving and reopening cases, the preview and the purpose check,
// the overwrite question, unreadable files, the imports, the remembered folder and the name a
// print into a PDF file offers for the saved case. Each dialog is also rendered to a picture
// (PERMSIM_SHOT_DIR, else a temporary folder).
#include "../graphs/PdfPrintTarget.h"
#include "CaseFixture.h"
#include "EventWait.h"
#include "FileLists.h"
#include "FileSystemUser.h"
#include "HomeFolder.h"
#include "HostileCases.h"
#include "PdfFileForm.h"
#include "frmFOPEN.h"
#include "frmFSAVE.h"
#include "frmPRINT.h"
#include "modFILE.h"

#include "defaults.h"
#include "modelfile.h"
#include "observedtable.h"
#include "pagestore.h"
#include "settingsfile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

class FileDialogTest : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }

    // The Save dialog of the current case, turned to the files folder.
    frmFSAVE* OpenSaveDialog()
    {
        Form().SaveAsCommand();
        frmFSAVE* dialog = FileSaveForm();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->findChild<FolderList*>("Dir1")->SetPath(m_files.path()));
        return dialog;
    }
    // The dialog that asks for a file to write: the Save dialog (Save As) or the PDF file dialog
    // (Print with no printer, the print dialog's Print), of the current case, started in the
    // files folder as the last folder.
    SaveFileForm* OpenNameDialog(bool pdf)
    {
        QString message;
        EXPECT_TRUE(SaveLastFolderSetting(Model(), m_files.path(), message)) << message.toStdString();
        if (!pdf) {
            Form().SaveAsCommand();
            return FileSaveForm();
        }
        m_noPrinter = std::make_unique<PdfPrintTarget>(QString());
        SetPdfFileChooser(nullptr);
        OpenPrintDialog(&Form(), 0);
        frmPRINT* print = OpenGraphDialog<frmPRINT>();
        EXPECT_NE(print, nullptr);
        if (print == nullptr)
            return nullptr;
        print->cmdOK->click();
        return qobject_cast<PdfFileForm*>(QApplication::activeModalWidget());
    }
    // Turns the current case into a skin distribution data case, once.
    void MakeDataCase()
    {
        if (Model().DataCategory != 0)
            return;
        Ctl<QRadioButton>("optMode(1)")->click();
        Ctl<QRadioButton>("optM1(3)")->click();
        Form().cmdNext_Click();
        ASSERT_NE(Model().DataCategory, 0);
    }
    void SaveAs(const QString& name)
    {
        frmFSAVE* dialog = OpenSaveDialog();
        dialog->findChild<QLineEdit*>("txtFile")->setText(name);
        dialog->cmdSave_Click();
    }
    // The Open dialog for `purpose`, turned to the files folder.
    frmFOPEN* OpenOpenDialog(qint16 purpose)
    {
        Model().OpenDialogPurpose = purpose;
        frmFOPEN* dialog = FileOpenForm();
        dialog->show();
        EXPECT_TRUE(dialog->findChild<FolderList*>("dirF")->SetPath(m_files.path()));
        return dialog;
    }
    // Previews `fileName` in the Open dialog; false when it is not listed.
    bool Preview(frmFOPEN* dialog, const QString& fileName)
    {
        return dialog->findChild<FileList*>("filF")->ClickFile(fileName);
    }
    QString FilePath(const QString& name) const { return m_files.filePath(name); }
    // The preview with its lines joined by "\n", however the box keeps its line ends.
    QString PreviewText(frmFOPEN* dialog)
    {
        return dialog->findChild<QPlainTextEdit*>("txtF")->toPlainText().replace("\r\n", "\n").replace('\r', '\n');
    }
    bool OpenEnabled(frmFOPEN* dialog) { return dialog->findChild<QPushButton*>("cmdOpen")->isEnabled(); }
    QString CheckText(frmFOPEN* dialog) { return dialog->findChild<QLabel*>("lblO")->text(); }
    void WriteBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Writes a file of the current model state with `dataType`, leaving the state as it was.
    void WriteCase(const QString& name, qint16 dataType, const std::function<void(ModelState&)>& edit = {})
    {
        ModelState state = Model();
        state.DataType = dataType;
        state.CaseMode = dataType == 0 ? 0 : 1;
        state.DataCategory = dataType == 0 ? 0 : dataType <= 2 ? 1 : qint16(dataType - 1);
        if (edit)
            edit(state);
        ASSERT_TRUE(WriteModelFile(state, FilePath(name), true).ok);
    }

    QTemporaryDir m_files;
    std::unique_ptr<PdfPrintTarget> m_noPrinter;
};

// The two dialogs that ask for a file to write, which behave alike.
struct NameDialog {
    const char* name;
    bool pdf;
    const char* extension;
    const char* refused;  // how their refusals begin: what cannot be done
};
const NameDialog kNameDialogs[] = {{"Save", false, ".pmsd", "The case cannot be saved"},
                                   {"PDF file", true, ".pdf", "Nothing can be printed into"}};

void SavePicture(const QImage& picture, const QString& name)
{
    QString folder = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    QTemporaryDir fallback;
    if (folder.isEmpty())
        folder = fallback.path();
    QDir().mkpath(folder);
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir(folder).filePath(name)));
}

void SaveShot(QWidget* dialog, const QString& name) { SavePicture(dialog->grab().toImage(), name); }

TEST(OpenPurpose, AcceptsTheFilesEachPurposeCanUse)
{
    struct Row {
        qint16 purpose, dataType, version;
        bool accepted;
    };
    const Row rows[] = {
        {0, 0, 610, true},  {1, 3, 410, true},  {2, 1, 610, true}, {2, 1, 500, true},  {2, 1, 410, false},
        {2, 3, 610, false}, {3, 1, 610, false}, {3, 3, 610, true}, {3, 3, 600, true},  {3, 3, 520, true},
        {3, 3, 410, false}, {4, 3, 510, true},  {4, 3, 500, true}, {4, 3, 530, false}, {4, 5, 610, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.purpose << " " << r.dataType << " " << r.version);
        EXPECT_EQ(OpenPurposeAccepts(r.purpose, r.dataType, r.version), r.accepted);
    }
    EXPECT_EQ(OpenFilePattern(0), "*.pmsd");
    EXPECT_EQ(OpenFilePattern(3), "*.pmdt");
}

TEST_F(FileDialogTest, SimulationAndDataCasesReopenIdentical)
{
    struct Row {
        const char* name;
        bool data;
        const char* extension;
    };
    const Row rows[] = {{"simulation", false, ".pmsd"}, {"skin distribution", true, ".pmdt"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.data) {
            Ctl<QRadioButton>("optMode(1)")->click();
            Ctl<QRadioButton>("optM1(3)")->click();
            Ctl<QComboBox>("cboM13(0)")->setCurrentIndex(1);
        } else {
            Ctl<QRadioButton>("optM0(2)")->click();
            Ctl<QRadioButton>("optM02(1)")->click();
        }
        Ctl<QLineEdit>("txtM")->setText(QString::fromLatin1(r.name) + " case");
        Form().cmdNext_Click();
        SaveAs("first");
        const QString first = FilePath(QStringLiteral("first") + r.extension);
        ASSERT_TRUE(QFile::exists(first));
        EXPECT_FALSE(FileSaveForm()->isVisible());

        // Another case replaces it in the window; opening the file brings it back.
        MessageAnswerer yes(QMessageBox::Yes);
        Form().ResetCommand();
        frmFOPEN* dialog = OpenOpenDialog(r.data ? 1 : 0);
        ASSERT_TRUE(Preview(dialog, QStringLiteral("first") + r.extension));
        ASSERT_TRUE(OpenEnabled(dialog));
        dialog->cmdOpen_Click();
        EXPECT_EQ(Model().CaseComment, QString::fromLatin1(r.name) + " case");
        EXPECT_EQ(Model().DataType, r.data ? 4 : 0);
        EXPECT_EQ(Form().windowTitle(), "PERM-SIM(R) Version 6.1 - " + first);
        EXPECT_EQ(Tabs()->tabData(0).toString(), first);
        EXPECT_EQ(Ctl<QRadioButton>(r.data ? "optM1(3)" : "optM0(2)")->isChecked(), true);
        if (r.data)
            EXPECT_EQ(Ctl<QComboBox>("cboM13(0)")->currentIndex(), 1);
        else
            EXPECT_TRUE(Ctl<QRadioButton>("optM02(1)")->isChecked());
        EXPECT_EQ(Ctl<QLineEdit>("txtM")->text(), QString::fromLatin1(r.name) + " case");
        // The opened case is the tab's case file too.
        EXPECT_EQ(FileBytes(TempFile("PMSD001.txt")), FileBytes(Model().TempModelFile));

        SaveAs("second");
        EXPECT_EQ(FileBytes(FilePath(QStringLiteral("second") + r.extension)), FileBytes(first));
        Form().ResetCommand();
    }
}

// A one-layer case with subcutaneous migration saved by an earlier version, which showed and
// stored the distance to the subcutaneous tissue on the one-layer page too, keeps that distance
// for the two-layer skin; one whose convex enzyme peaks below the skin (0.01 cm in 0.002 cm),
// which that version ran, opens with the results it was saved with. A Save As writes both back as
// they were read.
TEST_F(FileDialogTest, AnOlderOneLayerCaseOpensWithItsResultsAndSavesItsSubcutaneousDistance)
{
    WriteCase("older.pmsd", 0, [](ModelState& s) {
        s.ModelChoice = {1, 0, 1, 0, 1, 0, 0};  // constant delivery, one layer, metabolism
        s.SkinParams.Thickness1 = 0.002;
        s.SkinParams.Clearance = 1;
        s.SkinParams.DermalDepth = 0.001;
        s.SkinParams.SubcutDepth = 0.2;
        s.MetabolismParams.Kinetics = 1;
        s.MetabolismParams.RateAB = 1e-4;
        s.MetabolismParams.EnzymeDistribution = 1;
        s.MetabolismParams.MaxActivityDepth = 0.01;
        s.LastTimeIndex = 2;
        s.TimePoints = {0, 1, 2};
        s.AmountA = {0, 0.25, 1.5};
        s.BloodConcA = {0, 1e-3, 4e-3};
        NormaliseCaseForFile(s, true);
    });
    const auto expectTheCase = [](const ModelState& s) {
        EXPECT_EQ(s.ModelChoice.SkinLayers, 1);
        EXPECT_EQ(s.SkinParams.SubcutDepth, 0.2);
        EXPECT_EQ(s.SkinParams.DermalDepth, 0.001);
        EXPECT_EQ(s.MetabolismParams.MaxActivityDepth, 0.01);
        EXPECT_EQ(s.LastTimeIndex, 2);
        EXPECT_EQ(s.AmountA, (std::vector<double>{0, 0.25, 1.5}));
        EXPECT_EQ(s.BloodConcA, (std::vector<double>{0, 1e-3, 4e-3}));
    };
    frmFOPEN* dialog = OpenOpenDialog(0);
    ASSERT_TRUE(Preview(dialog, "older.pmsd"));
    ASSERT_TRUE(OpenEnabled(dialog));
    {
        // The Open tells why the results cannot be reached.
        MessageAnswerer ok(QMessageBox::Ok);
        dialog->cmdOpen_Click();
        ASSERT_EVENTUALLY(!ok.Texts().isEmpty());
        EXPECT_TRUE(ok.Texts()[0].contains("Distance from Skin Surface to Maximum Activity Layer"));
    }
    {
        SCOPED_TRACE("opened");
        expectTheCase(Model());
    }
    // Its pages refuse the peak for a new run, and keep what the case holds.
    Form().cmdNext_Click();
    ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 1);
    EXPECT_FALSE(Ctl<QPushButton>("cmdNext")->isEnabled());
    EXPECT_EQ(Ctl<QLabel>("lblWanted")->toolTip(),
              "Next needs, on \"Skin Metabolism\": Distance from Skin Surface to Maximum Activity Layer [cm] \u2264 "
              "Skin Thickness (Distance to Dermal Microcirculation) = 0.002 cm");
    SaveAs("saved");
    {
        SCOPED_TRACE("shown on the pages and saved");
        expectTheCase(Model());
    }
    ModelState saved;
    qint16 dataType = -1;
    ASSERT_TRUE(ReadModelFile(saved, FilePath("saved.pmsd"), dataType, false).ok);
    SCOPED_TRACE("saved");
    expectTheCase(saved);
}

// A one-layer case with the results of a run.
void MakeOneLayerRun(ModelState& s, qint16 condition)
{
    CommitPageRecords(DefaultPageRecords(), s);
    s.ModelChoice = {1, 0, 1, 0, 0, 0, 0};  // constant delivery, one layer
    s.SkinParams.Condition = condition;
    s.SkinParams.Thickness1 = 0.002;
    s.SkinParams.Thickness1Unit = 0;
    s.LastTimeIndex = 2;
    s.TimePoints = {0, 1, 2};
    s.AmountA = {0, 0.25, 1.5};
    s.BloodConcA = {0, 1e-3, 4e-3};
    // The results are of the inputs the case is given below, not of the case they were made from.
    s.ResultInputs.clear();
}
// With a convex enzyme distribution peaking `peak` cm down.
void AddConvexPeak(ModelState& s, double peak)
{
    s.ModelChoice.Metabolism = 1;
    s.MetabolismParams.Kinetics = 1;
    s.MetabolismParams.RateAB = 1e-4;
    s.MetabolismParams.EnzymeDistribution = 1;
    s.MetabolismParams.MaxActivityDepth = peak;
}
// With subcutaneous migration taking the blood up `depth` down, in unit `unit`.
void AddUptake(ModelState& s, double depth, qint16 unit = 0)
{
    s.SkinParams.Clearance = 1;
    s.SkinParams.AbsorptionRate = 1e-4;
    s.SkinParams.DermalDepth = depth;
    s.SkinParams.DermalDepthUnit = unit;
}

// A case saved with results whose inputs hold a value the pages now refuse is told at its Open:
// the value and why the page refuses it, why its results cannot be shown beside it, and what
// places what its run computed where the run had it. The file is as it was, after the Open and
// after a look at the pages. A case whose values the pages accept, or one without results, opens
// without a word.
TEST_F(FileDialogTest, AnOpenTellsOfResultsWhoseInputsThePagesRefuse)
{
    // Every note that offers a value names the mesh it holds for, and how to set it.
    const QString runsMesh = QStringLiteral(
        " on a mesh of 10 divisions, the run's: run it with 10 as the Mesh (Division) Number of Diffusion Layer "
        "in Tools > Options.");
    const QString peakInVivo =
        "The Distance from Skin Surface to Maximum Activity Layer [cm] on the Skin Metabolism page, 0.01 cm, lies "
        "below "
        "the skin's bottom, the Skin Thickness (Distance to Dermal Microcirculation) of 0.002 cm. Its run cut the peak "
        "of "
        "enzyme activity at the skin's bottom: a distance of 0.002 cm, equal to the Skin Thickness (Distance to "
        "Dermal Microcirculation), places the peak where the run had it"
        + runsMesh;
    const QString uptake =
        "The Depth of Blood Uptake below Skin Surface on the Skin Structure page, 0.02 cm, does not lie inside the "
        "skin, above its bottom, the Skin Thickness (Distance to Dermal Microcirculation) of 0.002 cm. Its run took "
        "the blood up at "
        "0.0018 cm, nine tenths of the skin's thickness: a depth of 0.0018 cm places the uptake where the run had "
        "it"
        + runsMesh;
    const QString why =
        "Results are shown only beside the inputs they were computed from: Next waits until the pages accept every "
        "value, and the results go once a value is entered, as the case's inputs are then no longer theirs. Enter a "
        "value "
        "and run the case for results beside it; nothing of the file changes until then.";
    const auto opened = [](const char* file, const char* values) {
        return QStringLiteral("\"%1\" was opened with results that cannot be shown beside its inputs: the pages now "
                              "refuse %2 the results were computed with.")
            .arg(QLatin1String(file), QLatin1String(values));
    };
    struct Row {
        const char* file;
        std::function<void(ModelState&)> edit;
        QStringList told;  // the messages of the Open
    };
    const Row rows[] = {
        {"peak in vivo.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 0);
             AddConvexPeak(s, 0.01);
         },
         {opened("peak in vivo.pmsd", "a value") + "\n\n" + peakInVivo + "\n\n" + why}},
        {"peak in vitro.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 1);
             AddConvexPeak(s, 0.01);
         },
         {opened("peak in vitro.pmsd", "a value")
          + "\n\nThe Distance from Skin Surface to Maximum Activity Layer [cm] on the Skin Metabolism page, 0.01 cm, "
            "lies "
            "below the skin's bottom, the Thickness of Whole Skin of 0.002 cm. Its run cut the peak of enzyme activity "
            "at the "
            "skin's bottom: a distance of 0.002 cm, equal to the Thickness of Whole Skin, places the peak where the "
            "run had it"
          + runsMesh + "\n\n" + why}},
        {"uptake.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 0);
             AddUptake(s, 0.02);
         },
         {opened("uptake.pmsd", "a value") + "\n\n" + uptake + "\n\n" + why}},
        // The depth as its box shows it, in mm; the skin's thickness in its own unit.
        {"uptake in mm.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 0);
             s.SkinParams.Thickness1 = 20;
             s.SkinParams.Thickness1Unit = 2;
             AddUptake(s, 0.2, 1);
             s.MeshCount = 20;
         },
         {opened("uptake in mm.pmsd", "a value")
          + "\n\nThe Depth of Blood Uptake below Skin Surface on the Skin Structure page, 0.2 mm, does not lie inside "
            "the skin, above its bottom, the Skin Thickness (Distance to Dermal Microcirculation) of 20 mcm. Its run "
            "took the "
            "blood up at 0.018 mm, nine tenths of the skin's thickness: a depth of 0.018 mm places the uptake where "
            "the run had it"
          + runsMesh + "\n\n" + why}},
        {"both.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 0);
             AddUptake(s, 0.02);
             AddConvexPeak(s, 0.01);
         },
         {opened("both.pmsd", "values") + "\n\n" + uptake + "\n\n" + peakInVivo + "\n\n" + why}},
        {"accepted.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 0);
             AddUptake(s, 0.0018);
             AddConvexPeak(s, 0.002);
         },
         {}},
        // Without results the pages tell what they need once they are shown.
        {"not run.pmsd",
         [](ModelState& s) {
             MakeOneLayerRun(s, 0);
             AddUptake(s, 0.02);
             AddConvexPeak(s, 0.01);
             ClearResultArrays(s);
         },
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        WriteCase(r.file, 0, [&](ModelState& s) {
            r.edit(s);
            NormaliseCaseForFile(s, true);
        });
        const QByteArray bytes = FileBytes(FilePath(r.file));
        frmFOPEN* dialog = OpenOpenDialog(0);
        ASSERT_TRUE(Preview(dialog, r.file));
        MessageAnswerer ok(QMessageBox::Ok);
        dialog->cmdOpen_Click();
        EXPECT_FALSE(dialog->isVisible());
        // Told once the Open has ended, before what the event loop takes up after it.
        bool after = false;
        QTimer::singleShot(0, qApp, [&after] { after = true; });
        ASSERT_EVENTUALLY(after);
        EXPECT_EQ(ok.Texts(), r.told);
        if (!ok.Pictures().isEmpty())
            SavePicture(ok.Pictures()[0], QStringLiteral("open-refused-") + QString::fromLatin1(r.file) + ".png");
        EXPECT_EQ(FileBytes(FilePath(r.file)), bytes);
        // A look at the pages changes nothing of the case or its file.
        Form().cmdNext_Click();
        Form().cmdBack_Click();
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList());
        EXPECT_EQ(FileBytes(FilePath(r.file)), bytes);
    }
}

// Every road of the Open tells it: Open File... on the simulation pane, then the dialog's Open
// button, Enter, or its access key. Closing the window afterwards, with no value entered, asks
// nothing and leaves the file as it was.
TEST_F(FileDialogTest, EveryRoadOfTheOpenTellsOfResultsWhoseInputsThePagesRefuse)
{
    WriteCase("older.pmsd", 0, [](ModelState& s) {
        MakeOneLayerRun(s, 0);
        AddConvexPeak(s, 0.01);
        NormaliseCaseForFile(s, true);
    });
    const QByteArray bytes = FileBytes(FilePath("older.pmsd"));
    const auto activate = [](QWidget* window) {
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window, kEventWaitMs);
    };
    struct Row {
        const char* road;
        std::function<void(frmFOPEN*)> open;
    };
    const Row rows[] = {
        {"the Open button", [](frmFOPEN* dialog) { dialog->findChild<QPushButton*>("cmdOpen")->click(); }},
        {"Enter",
         [&](frmFOPEN* dialog) {
             ASSERT_TRUE(activate(dialog));
             QTest::keyClick(dialog->findChild<FileList*>("filF"), Qt::Key_Return);
         }},
        {"Alt+O",
         [&](frmFOPEN* dialog) {
             ASSERT_TRUE(activate(dialog));
             QTest::keyClick(dialog->findChild<FileList*>("filF"), Qt::Key_O, Qt::AltModifier);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        Ctl<QPushButton>("cmdOpen(0)")->click();
        // The dialog deletes itself once closed, which the wait for the message may let happen.
        const QPointer<frmFOPEN> dialog = FileOpenForm();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->findChild<FolderList*>("dirF")->SetPath(m_files.path()));
        ASSERT_TRUE(Preview(dialog, "older.pmsd"));
        MessageAnswerer ok(QMessageBox::Ok);
        r.open(dialog);
        ASSERT_EVENTUALLY(!ok.Texts().isEmpty());
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts()[0].startsWith("\"older.pmsd\" was opened with results that cannot be shown beside its "
                                             "inputs"))
            << ok.Texts()[0].toStdString();
        EXPECT_TRUE(ok.Texts()[0].contains("a distance of 0.002 cm")) << ok.Texts()[0].toStdString();
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
        EXPECT_EQ(Model().MetabolismParams.MaxActivityDepth, 0.01);
        EXPECT_EQ(FileBytes(FilePath("older.pmsd")), bytes);
    }
    Form().cmdNext_Click();
    MessageAnswerer asked(QMessageBox::Cancel);
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(asked.Texts(), QStringList());
    EXPECT_EQ(FileBytes(FilePath("older.pmsd")), bytes);
}

TEST_F(FileDialogTest, PreviewShowsVersionTypeModelOptionsAndComment)
{
    WriteCase("binding.pmsd", 0, [](ModelState& s) {
        s.ModelChoice = {3, 1, 1, 1, 0, 1, 0};
        s.CaseComment = "binding and iontophoresis";
    });
    WriteCase("plain.pmsd", 0, [](ModelState& s) {
        s.ModelChoice = {0, 0, 0, 0, 0, 0, 0};
        s.CaseComment = "no options";
    });
    WriteCase("pk.pmdt", 3, [](ModelState& s) { s.CaseComment = "pk data"; });
    const ModelState before = Model();

    frmFOPEN* dialog = OpenOpenDialog(0);
    EXPECT_EQ(dialog->findChild<FileList*>("filF")->count(), 2);  // only "*.pmsd"
    ASSERT_TRUE(Preview(dialog, "binding.pmsd"));
    const QStringList lines = PreviewText(dialog).split('\n');
    ASSERT_EQ(lines.size(), 7) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "File Name: binding.pmsd");
    EXPECT_TRUE(lines[1].startsWith("Created: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(" / Last Modified: "));
    EXPECT_TRUE(lines[2].startsWith("File Version: "));
    EXPECT_GT(lines[2].size(), QString("File Version: ").size());
    EXPECT_EQ(lines[3], "Data Type: Simulation");
    EXPECT_EQ(lines[4], "Model: Drug Dissolved Matrix/Skin 1-Layer Model");
    EXPECT_EQ(lines[5], "Option: Skin Binding Iontophoresis ");
    EXPECT_EQ(lines[6], "Comment: binding and iontophoresis");
    EXPECT_TRUE(OpenEnabled(dialog));
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    SaveShot(dialog, "frmFOPEN_preview.png");

    ASSERT_TRUE(Preview(dialog, "plain.pmsd"));
    EXPECT_FALSE(PreviewText(dialog).contains("Option: "));
    EXPECT_TRUE(PreviewText(dialog).endsWith("Comment: no options"));
    dialog->cmdCancel_Click();
    // Previewing and cancelling leave the case as it was.
    EXPECT_TRUE(Model() == before);

    dialog = OpenOpenDialog(1);
    ASSERT_TRUE(Preview(dialog, "pk.pmdt"));
    EXPECT_TRUE(PreviewText(dialog).contains("Data Type: Pharmacokinetics\nComment: pk data"));
    EXPECT_FALSE(PreviewText(dialog).contains("Model: "));
    dialog->cmdCancel_Click();
}

TEST_F(FileDialogTest, EachImportTakesOnlyTheDataItCanUse)
{
    WriteCase("permeation.pmdt", 1);
    WriteCase("pk.pmdt", 3);
    struct Row {
        qint16 purpose;
        const char* file;
        bool accepted;
    };
    const Row rows[] = {{2, "permeation.pmdt", true}, {2, "pk.pmdt", false}, {3, "permeation.pmdt", false},
                        {3, "pk.pmdt", true},         {4, "pk.pmdt", true},  {4, "permeation.pmdt", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.purpose << " " << r.file);
        frmFOPEN* dialog = OpenOpenDialog(r.purpose);
        ASSERT_TRUE(Preview(dialog, r.file));
        EXPECT_EQ(OpenEnabled(dialog), r.accepted);
        EXPECT_EQ(CheckText(dialog), r.accepted ? QString() : QStringLiteral("Cannot import this data!"));
        if (!r.accepted && r.purpose == 3)
            SaveShot(dialog, "frmFOPEN_cannot_import.png");
        dialog->cmdCancel_Click();
    }
}

TEST_F(FileDialogTest, DeconvolutionImportConvertsWithTheCurrentCaseUnit)
{
    WriteCase("pk.pmdt", 3, [](ModelState& s) {
        s.BloodConcUnit = 1;  // mcg/mL in the file
        // An i.v. bolus fitted to three compartments, the fit in mcg/mL.
        s.PkRoute = 1;
        s.PkCompartments = 3;
        s.FitCoef = {2.0, 0.5, 3.0, 0.05, 4.0, 0.005, 0, 0, 0};
        s.PkDose = 5000;  // mcg
        s.ResultMaxima.PkFit = 9;
        s.FitErrorFlag = 0;
    });
    Model().BloodConcUnit = 2;  // the current case shows ng/mL
    frmFOPEN* dialog = OpenOpenDialog(4);
    const ModelState before = Model();
    ASSERT_TRUE(Preview(dialog, "pk.pmdt"));
    Ctl<QLineEdit>("txt4E2(7)")->setText("9");
    dialog->cmdOpen_Click();
    const char* expected[] = {"2000", "0.5", "3000", "0.05", "4000", "0.005", "5", "9"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Ctl<QLineEdit>(frmSPACE::ElementName("txt4E2", i))->text(), expected[i]) << i;
    EXPECT_TRUE(Model() == before);
}

TEST_F(FileDialogTest, InVitroAndPkImportsFillTheirBoxes)
{
    WriteCase("permeation.pmdt", 1, [](ModelState& s) {
        s.EstimationData.ThicknessSC = 0.0015;
        s.EstimationData.ThicknessWhole = 0.1;
        s.EstimationData.FluxIntact = 2.5;
        s.EstimationData.LagIntact = 1.25;
        s.EstimationData.FluxStripped = 40;
        s.EstimationData.LagStripped = 0.5;
    });
    WriteCase("pk.pmdt", 3, [](ModelState& s) {
        s.PkRoute = 1;  // fitted parameters are kept for the i.v. and oral routes
        s.PkCompartments = 1;
        s.PkModelParam = {1500, 0, 0, 2.5e-4, 0, 0, 0, 0, 0};
        s.ResultMaxima.PkFit = 0.5;
        s.FitErrorFlag = 0;
    });

    // The in vitro calculator's boxes, as that window names them.
    QWidget calculator;
    calculator.setObjectName("frmESPP1");
    QList<QLineEdit*> boxes;
    for (int i = 0; i < 9; ++i) {
        boxes.append(new QLineEdit(&calculator));
        boxes.last()->setObjectName(QStringLiteral("txtV(%1)").arg(i));
    }
    calculator.show();
    frmFOPEN* dialog = OpenOpenDialog(2);
    ASSERT_TRUE(Preview(dialog, "permeation.pmdt"));
    dialog->cmdOpen_Click();
    const char* expected[] = {" 0.0015", " 0.1", " 2.5", " 1.25", " 40", " 0.5", " 0.0015", " 2.5", " 1.25"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(boxes[i]->text(), expected[i]) << i;

    dialog = OpenOpenDialog(3);
    ASSERT_TRUE(Preview(dialog, "pk.pmdt"));
    dialog->cmdOpen_Click();
    EXPECT_EQ(Ctl<QComboBox>("cbo4P(0)")->currentIndex(), 1);
    EXPECT_EQ(Ctl<QComboBox>("cbo4P(1)")->currentIndex(), 2);
    EXPECT_EQ(Ctl<QLineEdit>("txt4P(0)")->text(), "1.50000E+03");
    EXPECT_EQ(Ctl<QLineEdit>("txt4P(3)")->text(), "2.50000E-04");
}

// An Open or an import whose frame hook is not installed does nothing and says so, and the
// dialog stays for another choice.
TEST_F(FileDialogTest, AnOpenOrImportWithoutItsHookFailsWithAMessage)
{
    WriteCase("case.pmsd", 0);
    WriteCase("pk.pmdt", 3, [](ModelState& s) {
        s.PkRoute = 1;
        s.PkCompartments = 1;
        s.PkModelParam = {1500, 0, 0, 2.5e-4, 0, 0, 0, 0, 0};
        s.ResultMaxima.PkFit = 0.5;
        s.FitErrorFlag = 0;
    });
    struct Row {
        qint16 purpose;
        const char* file;
        std::function<void()> removeHook;
        const char* message;
    };
    const Row rows[] = {
        {0, "case.pmsd", [] { Hooks().ShowOpenedCase = nullptr; },
         "\"case.pmsd\" was not opened: there is no main window to show it in."},
        {3, "pk.pmdt", [] { Hooks().WriteAidValues = nullptr; },
         "\"pk.pmdt\" was not imported: there are no parameter pages to take its values."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        r.removeHook();
        Ctl<QLineEdit>("txt4P(0)")->setText("7");
        frmFOPEN* dialog = OpenOpenDialog(r.purpose);
        ASSERT_TRUE(Preview(dialog, QLatin1String(r.file)));
        const ModelState before = Model();
        MessageAnswerer ok(QMessageBox::Ok);
        dialog->cmdOpen_Click();
        EXPECT_EQ(ok.Texts(), QStringList{QLatin1String(r.message)});
        EXPECT_TRUE(Model() == before);
        EXPECT_EQ(Ctl<QLineEdit>("txt4P(0)")->text(), "7");
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdCancel_Click();
    }
}

TEST_F(FileDialogTest, UnreadableFileOpensNothingAndLeavesTheCaseIntact)
{
    Ctl<QLineEdit>("txtM")->setText("current case");
    Form().cmdNext_Click();
    WriteBytes("garbage.pmsd", "this is not a case file\r\n1,2,3\r\n");
    WriteCase("whole.pmdt", 4);
    // A data file cut short after its first lines: the header reads, the whole file does not.
    QByteArray whole = FileBytes(FilePath("whole.pmdt"));
    WriteBytes("cut.pmdt", whole.left(whole.indexOf("\r\n", whole.size() / 2)));
    const QByteArray caseFile = FileBytes(TempFile("PMSD001.txt"));

    frmFOPEN* dialog = OpenOpenDialog(0);
    const ModelState before = Model();
    ASSERT_TRUE(Preview(dialog, "garbage.pmsd"));
    EXPECT_FALSE(OpenEnabled(dialog));
    EXPECT_TRUE(PreviewText(dialog).startsWith("File Name: garbage.pmsd"));
    EXPECT_TRUE(PreviewText(dialog).contains("could not be read"));
    dialog->cmdOpen_Click();
    EXPECT_TRUE(Model() == before);
    dialog->cmdCancel_Click();

    dialog = OpenOpenDialog(1);
    ModelState expected = before;
    expected.OpenDialogPurpose = 1;
    ASSERT_TRUE(Preview(dialog, "cut.pmdt"));
    {
        MessageAnswerer ok(QMessageBox::Ok);
        dialog->cmdOpen_Click();
        if (OpenEnabled(dialog)) {
            ASSERT_EQ(ok.Texts().size(), 1);
            EXPECT_TRUE(ok.Texts().first().contains("could not be read"));
        }
    }
    EXPECT_TRUE(Model() == expected);
    EXPECT_EQ(FileBytes(TempFile("PMSD001.txt")), caseFile);
    EXPECT_EQ(Form().windowTitle(), "PERM-SIM(R) Version 6.1 - PMSD001");
    dialog->cmdCancel_Click();
}

// A click on a file of any shape previews at once: the header lines from the head of the file,
// a comment of at most 256 characters; a file whose header does not end in its head is refused.
TEST_F(FileDialogTest, PreviewShowsTheHeaderLinesAndACommentOf256Characters)
{
    WriteCase("plain.pmsd", 0, [](ModelState& s) { s.CaseComment = "short"; });
    const QByteArray plain = FileBytes(FilePath("plain.pmsd"));
    WriteBytes("long comment.pmsd", hostile::WithComment(plain, QByteArray(1 << 20, 'c')));
    // A comment line of 300 MB, sparse on the disk.
    ASSERT_TRUE(hostile::WriteSparseComment(FilePath("huge comment.pmsd"), plain, 300LL << 20));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), FilePath("device.pmsd")));
    struct Row {
        const char* file;
        bool opens;
        QString last;  // the comment line, or what the refusal says
    };
    const Row rows[] = {
        {"plain.pmsd", true, "Comment: short"},
        {"long comment.pmsd", true, "Comment: " + QString(256, u'c')},
        {"huge comment.pmsd", false, "does not end within the first 4 MB"},
        {"device.pmsd", false, "is a device, not a file PERM-SIM can read"},
    };
    frmFOPEN* dialog = OpenOpenDialog(0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(Preview(dialog, QLatin1String(r.file)));
        const QStringList lines = PreviewText(dialog).split('\n');
        EXPECT_EQ(OpenEnabled(dialog), r.opens);
        EXPECT_EQ(lines[0], "File Name: " + QLatin1String(r.file));
        EXPECT_LE(lines.size(), 7);
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 300);
        EXPECT_TRUE(lines.last().contains(r.last)) << lines.last().toStdString();
        SaveShot(dialog, "frmFOPEN_preview_" + QString::fromLatin1(r.file).replace(u' ', u'_') + ".png");
    }
    dialog->cmdCancel_Click();
}

// Observed data the data sheet cannot hold are refused when the file is opened, with the reason:
// the pages read the data back from the grids, so a save would drop what lies beyond them.
TEST_F(FileDialogTest, DataBeyondTheDataSheetAreRefusedAndDataThatFitAreKept)
{
    // A replicate table of `rows` x `columns` values (value = row * 1000 + column + 0.5), the mean
    // table `means` rows long; for set 2 of a two-layer case when `second`.
    const auto table = [](int rows, int columns, int means, bool second) {
        return [=](ModelState& s) {
            s.AnalysisLayers = second ? 1 : 0;
            qint16& last = second ? s.RepCount2 : s.RepCount;
            qint16& count = second ? s.RepColumns2 : s.RepColumns;
            std::vector<double>& x = second ? s.RepTime2 : s.RepTime;
            Array2D<double>& values = second ? s.RepValue2 : s.RepValue;
            last = qint16(rows - 1);
            count = qint16(columns);
            x.resize(std::size_t(rows));
            values.Resize(std::size_t(rows), std::size_t(columns) + 1);
            for (int i = 0; i < rows; ++i) {
                x[std::size_t(i)] = i;
                for (int k = 0; k < columns; ++k)
                    values(std::size_t(i), std::size_t(k)) = i * 1000 + k + 0.5;
            }
            s.LastTimeIndex = qint16(means - 1);
            s.TimePoints.assign(std::size_t(means), 1.0);
            s.AmountA.assign(std::size_t(means), 2.0);
            s.DataError.assign(std::size_t(means), 0.0);
        };
    };
    struct Row {
        const char* file;
        std::function<void(ModelState&)> edit;
        const char* refusal;  // empty: the file opens
    };
    const Row rows[] = {
        {"4096 x 1000.pmdt", table(4096, 1000, 1, false), "the data hold 4096 points and 1000 replicates"},
        {"257 points.pmdt", table(257, 1, 1, false), "the data hold 257 points and 1 replicates"},
        {"257 replicates.pmdt", table(1, 257, 1, false), "the data hold 1 points and 257 replicates"},
        {"300 means.pmdt", table(1, 1, 300, false), "the data hold 300 points and 1 replicates"},
        {"set 2 of 300.pmdt", table(300, 2, 1, true), "data set 2 holds 300 points and 2 replicates"},
        {"256 x 256.pmdt", table(256, 256, 256, false), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        WriteCase(QLatin1String(r.file), 1, r.edit);
        frmFOPEN* dialog = OpenOpenDialog(1);
        ASSERT_TRUE(Preview(dialog, QLatin1String(r.file)));
        ASSERT_TRUE(OpenEnabled(dialog));
        const ModelState expected = Model();
        MessageAnswerer ok(QMessageBox::Ok);
        dialog->cmdOpen_Click();
        if (*r.refusal != '\0') {
            ASSERT_EQ(ok.Texts().size(), 1);
            EXPECT_TRUE(ok.Texts()[0].startsWith("\"" + QLatin1String(r.file) + "\" was not opened: "));
            EXPECT_TRUE(ok.Texts()[0].contains(QLatin1String(r.refusal))) << ok.Texts()[0].toStdString();
            EXPECT_TRUE(ok.Texts()[0].contains("at most 256 points and 256 replicates"));
            EXPECT_TRUE(Model() == expected);
            dialog->cmdCancel_Click();
            continue;
        }
        EXPECT_TRUE(ok.Texts().isEmpty()) << ok.Texts().join('|').toStdString();
        // Every value read is written again.
        SaveAs("kept");
        ModelState saved;
        qint16 type = 0;
        ASSERT_TRUE(ReadModelFile(saved, FilePath("kept.pmdt"), type, false).ok);
        ModelState original;
        ASSERT_TRUE(ReadModelFile(original, FilePath(QLatin1String(r.file)), type, false).ok);
        EXPECT_EQ(saved.RepCount, 255);
        EXPECT_EQ(saved.RepColumns, 256);
        EXPECT_EQ(saved.RepTime, original.RepTime);
        EXPECT_TRUE(saved.RepValue == original.RepValue);
    }
}

// A data file keeps the type of its errors: they open under the header of the type they were
// saved with whatever the Options say, and opening changes nothing. The "Mean and Error" command
// then computes every error anew in the type the Options give.
TEST_F(FileDialogTest, ErrorsOpenUnderTheTypeTheyWereSavedWith)
{
    struct Row {
        qint16 saved, options;
        const char* savedHeader;
        const char* optionsHeader;
    };
    const Row rows[] = {{1, 0, "S.E. ", "S.D. "}, {0, 1, "S.D. ", "S.E. "}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.savedHeader);
        // Replicates 1, 2, 3 and 2, 4, 6: S.D. 1 and 2, S.E. those over the root of 3.
        const double scale = r.saved == 1 ? 1 / std::sqrt(3.0) : 1.0;
        WriteCase("errors.pmdt", 1, [&](ModelState& s) {
            s.CaseErrorType = r.saved;
            s.RepColumns = 3;
            s.RepCount = 1;
            s.RepTime = {0, 1};
            s.RepValue.Resize(2, 4);
            for (std::size_t k = 0; k < 3; ++k) {
                s.RepValue(0, k) = double(k + 1);
                s.RepValue(1, k) = 2.0 * double(k + 1);
            }
            s.LastTimeIndex = 1;
            s.TimePoints = {0, 1};
            s.AmountA = {2, 4};
            s.DataError = {scale, 2 * scale};
            // The extremes the data pages find, as a save of these grids stores them.
            s.ResultMaxima.PermeationTime = 1;
            s.ResultMaxima.AmountA = 4 + 2 * scale;
            s.RegPoints = 0;  // no regression run yet
        });
        Model().CalcOptions.ErrorType = r.options;
        frmFOPEN* dialog = OpenOpenDialog(1);
        ASSERT_TRUE(Preview(dialog, "errors.pmdt"));
        dialog->cmdOpen_Click();
        ASSERT_EQ(Model().DataType, 1);
        Form().cmdNext_Click();  // to the data pages
        auto* means = qobject_cast<ObservedTableModel*>(Ctl<QTableView>("msgE2(0)")->model());
        ASSERT_NE(means, nullptr);
        EXPECT_TRUE(means->Header(2).startsWith(QLatin1String(r.savedHeader))) << means->Header(2).toStdString();
        EXPECT_DOUBLE_EQ(*means->Value(0, 2), scale);
        EXPECT_DOUBLE_EQ(*means->Value(1, 2), 2 * scale);
        EXPECT_EQ(Model().CaseErrorType, r.saved);
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList());

        Ctl<QPushButton>("cmd0E")->click();
        const double computed = r.options == 1 ? 1 / std::sqrt(3.0) : 1.0;
        EXPECT_TRUE(means->Header(2).startsWith(QLatin1String(r.optionsHeader)));
        EXPECT_DOUBLE_EQ(*means->Value(0, 2), computed);
        EXPECT_DOUBLE_EQ(*means->Value(1, 2), 2 * computed);
        EXPECT_EQ(Form().ChangedCaseNames(), QStringList({"PMSD001"}));
        EXPECT_EQ(Model().CaseErrorType, r.options);
        MessageAnswerer yes(QMessageBox::Yes);
        Form().ResetCommand();
    }
}

TEST_F(FileDialogTest, OverwriteQuestionNoKeepsTheFileYesReplacesIt)
{
    Form().cmdNext_Click();
    frmFSAVE* dialog = OpenSaveDialog();
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtFile")->text(), "PMSD001");
    EXPECT_EQ(dialog->findChild<QLabel*>("lblFile")->text(), ".pmsd");
    EXPECT_TRUE(dialog->findChild<QPushButton*>("cmdSave")->isEnabled());
    // While the dialog is open nothing else can change the case it will write.
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    SaveShot(dialog, "frmFSAVE.png");
    // Made after the dialog opened: the check asks the folder at save time.
    WriteBytes("case one.pmsd", "old");
    dialog->findChild<QLineEdit*>("txtFile")->setText("case one");

    MessageAnswerer answer(QMessageBox::No);
    dialog->cmdSave_Click();
    ASSERT_EQ(answer.Texts(), QStringList({"case one.pmsd\nFile already exists. Overwrite?"}));
    EXPECT_EQ(FileBytes(FilePath("case one.pmsd")), "old");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtFile")->text(), "case one");

    answer.SetButton(QMessageBox::Yes);
    dialog->cmdSave_Click();
    EXPECT_EQ(answer.Texts().size(), 2);
    EXPECT_EQ(FileBytes(FilePath("case one.pmsd")), FileBytes(Model().TempModelFile));
    EXPECT_TRUE(FileSaveForm() != dialog);
}

TEST_F(FileDialogTest, NamesDifferingInLetterCaseAreOtherFiles)
{
    Form().cmdNext_Click();
    WriteBytes("case one.pmsd", "old");
    MessageAnswerer answer(QMessageBox::No);
    SaveAs("CASE ONE");
    EXPECT_EQ(answer.Texts(), QStringList());
    EXPECT_EQ(FileBytes(FilePath("case one.pmsd")), "old");
    EXPECT_EQ(FileBytes(FilePath("CASE ONE.pmsd")), FileBytes(Model().TempModelFile));
}

// Both dialogs open with the keyboard in the name box, its text selected, so that a name typed at
// once replaces the one offered; the box is reached by its access key, and passing through the
// file list (Shift+Tab, Tab) keeps the name typed. Only a click, the arrow keys, Space or Enter in
// the list put a file's name into the box; Enter then saves, asking before overwriting.
TEST_F(FileDialogTest, TheNameDialogsOpenInTheNameBoxAndOnlyAFileChosenTakesItsName)
{
    for (const NameDialog& d : kNameDialogs) {
        SCOPED_TRACE(d.name);
        for (const char* listed : {"alpha", "beta"})
            WriteBytes(QString::fromLatin1(listed) + QString::fromLatin1(d.extension), "kept");
        const QPointer<SaveFileForm> dialog = OpenNameDialog(d.pdf);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>("txtFile");
        auto* files = dialog->findChild<FileList*>("File1");
        auto* folders = dialog->findChild<FolderList*>("Dir1");
        ASSERT_EVENTUALLY(QApplication::focusWidget() == name);
        EXPECT_EQ(name->selectedText(), QStringLiteral("PMSD001"));
        EXPECT_EQ(dialog->findChild<QGroupBox*>("fraFile")->title(), QStringLiteral("File &Name"));
        SaveShot(dialog, QStringLiteral("%1_open.png").arg(dialog->objectName()));

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
        EXPECT_EQ(name->text(), QStringLiteral("typed"));
        EXPECT_EQ(folders->Path(), QDir(m_files.path()).absolutePath());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), files);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), name);
        EXPECT_EQ(name->text(), QStringLiteral("typed"));
        // The access key selects the name, from another control and from the name box itself,
        // its text no longer selected.
        const struct {
            const char* from;
            std::function<void()> reach;
        } accessKeyRoads[] = {
            {"another control", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
            {"the name box, its cursor moved", [name] { QTest::keyClick(name, Qt::Key_End); }},
            {"the name box, clicked", [name] { QTest::mouseClick(name, Qt::LeftButton); }},
        };
        for (const auto& road : accessKeyRoads) {
            SCOPED_TRACE(road.from);
            name->setFocus(Qt::OtherFocusReason);
            road.reach();
            EXPECT_TRUE(QApplication::focusWidget() != name || name->selectedText().isEmpty());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), name);
            EXPECT_EQ(name->selectedText(), QStringLiteral("typed"));
        }

        struct Choice {
            const char* how;
            std::function<void()> choose;
            const char* named;
        };
        const Choice choices[] = {
            {"Down", [&] { QTest::keyClick(files, Qt::Key_Down); }, "beta"},
            {"Up", [&] { QTest::keyClick(files, Qt::Key_Up); }, "alpha"},
            {"Space", [&] { QTest::keyClick(files, Qt::Key_Space); }, "alpha"},
            {"a click",
             [&] {
                 QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                                   files->visualItemRect(files->item(1)).center());
             },
             "beta"},
        };
        files->setFocus(Qt::BacktabFocusReason);
        for (const Choice& c : choices) {
            SCOPED_TRACE(c.how);
            name->setText(QStringLiteral("typed"));
            c.choose();
            EXPECT_EQ(name->text(), QString::fromLatin1(c.named));
        }
        // Enter takes the name and saves, asking first.
        files->setCurrentRow(0);
        name->setText(QStringLiteral("typed"));
        MessageAnswerer no(QMessageBox::No);
        QTest::keyClick(files, Qt::Key_Return);
        EXPECT_EQ(name->text(), QStringLiteral("alpha"));
        EXPECT_EQ(no.Texts(), QStringList{QStringLiteral("alpha%1\nFile already exists. Overwrite?").arg(d.extension)});
        EXPECT_EQ(FileBytes(FilePath(QStringLiteral("alpha") + QString::fromLatin1(d.extension))), "kept");
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdCancel_Click();
        if (d.pdf)
            OpenGraphDialog<frmPRINT>()->close();
        QApplication::processEvents();
    }
}

// Escape, Cancel by click or access key, and a close request end either dialog alike, writing
// nothing: the window it was asked from comes back (the main window for Save, the print dialog,
// still open, for the PDF file).
TEST_F(FileDialogTest, EscapeCancelAndACloseRequestEndTheNameDialogsAlike)
{
    struct Road {
        const char* name;
        std::function<void(SaveFileForm*)> give;
    };
    const Road roads[] = {
        {"Escape", [](SaveFileForm*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Cancel", [](SaveFileForm* f) { QTest::mouseClick(f->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); }},
        {"Alt+C", [](SaveFileForm*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier); }},
        {"a close request", [](SaveFileForm* f) { f->close(); }},
    };
    for (const NameDialog& d : kNameDialogs) {
        for (const Road& r : roads) {
            SCOPED_TRACE(::testing::Message() << d.name << ", " << r.name);
            const QPointer<SaveFileForm> dialog = OpenNameDialog(d.pdf);
            ASSERT_NE(dialog, nullptr);
            ASSERT_EVENTUALLY(QApplication::focusWidget() == dialog->findChild<QLineEdit*>("txtFile"));
            QWidget* opener = d.pdf ? static_cast<QWidget*>(OpenGraphDialog<frmPRINT>()) : &Form();
            // Another window active first, so that only the dialog's end brings the opener back.
            Form().activateWindow();
            dialog->activateWindow();
            ASSERT_EVENTUALLY(QApplication::activeWindow() == dialog);
            r.give(dialog);
            ASSERT_EVENTUALLY(dialog.isNull());
            ASSERT_EVENTUALLY(QApplication::activeWindow() == opener);
            EXPECT_EQ(OpenGraphDialog<frmPRINT>() != nullptr, d.pdf);
            EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files), QStringList());
            if (d.pdf)
                OpenGraphDialog<frmPRINT>()->close();
            QApplication::processEvents();
        }
    }
}

// What cannot be written is refused in either dialog, with the reason, before anything is written:
// the program's working folder (a file left there keeps the next start from running), a name of
// blanks only, a folder that may not be written into, a name too long for the file system, and a
// folder of the file's name. The dialog waits for another name, and the folder is not remembered.
TEST_F(FileDialogTest, TheNameDialogsRefuseWhatCannotBeWrittenWithTheReason)
{
    ASSERT_TRUE(QDir(Model().TempFolder).mkdir("sub"));
    const QString locked = FilePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QFile::Permissions enterAndRead = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                            | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_files.path(), enterAndRead | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(locked, enterAndRead));
    struct Refused {
        const char* name;
        QString folder;
        QString typed;
        const char* reason;
        bool asAnother = false;  // saved as another user than the folders' owner
    };
    for (const NameDialog& d : kNameDialogs) {
        const QString extension = QString::fromLatin1(d.extension);
        ASSERT_TRUE(QDir(m_files.path()).mkdir(QStringLiteral("taken") + extension));
        // A pipe, which a save opening it would wait on for ever, and a file that may not be written.
        ASSERT_EQ(::mkfifo(QFile::encodeName(FilePath(QStringLiteral("pipe") + extension)).constData(), 0666), 0);
        // In a folder that anyone may write into: the file is refused, not its folder.
        const QString open = FilePath(QStringLiteral("open"));
        ASSERT_TRUE(QDir().mkpath(open));
        ASSERT_TRUE(
            QFile::setPermissions(open, enterAndRead | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        WriteBytes(QStringLiteral("open/kept") + extension, "kept");
        ASSERT_TRUE(QFile::setPermissions(FilePath(QStringLiteral("open/kept") + extension), QFile::ReadOwner));
        const Refused rows[] = {
            {"the working folder", Model().TempFolder, QStringLiteral("PMSD001"),
             "It is the working folder of PERM-SIM"},
            {"inside the working folder", Model().TempFolder + QStringLiteral("/sub"), QStringLiteral("PMSD001"),
             "It is the working folder of PERM-SIM"},
            {"blanks only", m_files.path(), QStringLiteral("   "), "A file name cannot be blanks only."},
            {"a folder that may not be written", locked, QStringLiteral("PMSD001"),
             "PERM-SIM may not write into the folder", true},
            {"a name too long", m_files.path(), QString(300, u'x'), "bytes long; the file system of its folder takes"},
            {"a long name in a folder that may not be written", locked, QString(250, u'n'),
             "PERM-SIM may not write into the folder", true},
            {"a folder of the file's name", m_files.path(), QStringLiteral("taken"),
             "A folder of that name lies there"},
            {"a pipe of the file's name", m_files.path(), QStringLiteral("pipe"),
             "What lies at that name is a pipe, not a file"},
            // Refused before "Overwrite?" is asked, as nothing could be written after a Yes.
            {"a file that may not be written", open, QStringLiteral("kept"), "PERM-SIM may not write over the file",
             true},
        };
        for (const Refused& r : rows) {
            SCOPED_TRACE(::testing::Message() << d.name << ", " << r.name);
            const QPointer<SaveFileForm> dialog = OpenNameDialog(d.pdf);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->findChild<FolderList*>("Dir1")->SetPath(r.folder));
            dialog->findChild<QLineEdit*>("txtFile")->setText(r.typed);
            const QStringList before = QDir(r.folder).entryList(QDir::Files);
            MessageAnswerer ok(QMessageBox::Ok);
            // The refusal stays inside the screen, however long the name.
            QRect box;
            QRect screen;
            ok.OnEachBox([&] {
                const QWidget* shown = QApplication::activeModalWidget();
                box = shown->frameGeometry();
                screen = shown->screen()->availableGeometry();
            });
            {
                std::optional<FileSystemUser> another;
                if (r.asAnother)
                    another.emplace(kAnotherUser);
                QTest::mouseClick(dialog->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
            }
            ASSERT_EQ(ok.Texts().size(), 1);
            EXPECT_TRUE(ok.Texts()[0].startsWith(QString::fromLatin1(d.refused))) << ok.Texts()[0].toStdString();
            EXPECT_TRUE(ok.Texts()[0].contains(QString::fromLatin1(r.reason))) << ok.Texts()[0].toStdString();
            EXPECT_TRUE(screen.contains(box));
            // The name refused is told as typed, every character as it is.
            if (!QString::fromLatin1(r.reason).startsWith(QLatin1String("It is the working folder"))) {
                EXPECT_TRUE(ok.Texts()[0].contains(QStringLiteral("\"%1\"").arg(r.typed)))
                    << ok.Texts()[0].toStdString();
            }
            if (r.typed.size() >= 250)
                SavePicture(ok.Pictures()[0],
                            QStringLiteral("%1_refused_%2.png").arg(dialog->objectName()).arg(r.typed.size()));
            ASSERT_FALSE(dialog.isNull());
            EXPECT_TRUE(dialog->isVisible());
            // The name box is given back with the name refused selected: a name typed next
            // replaces it.
            auto* name = dialog->findChild<QLineEdit*>("txtFile");
            ASSERT_EVENTUALLY(dialog->focusWidget() == name);
            EXPECT_EQ(name->selectedText(), r.typed);
            QTest::keyClicks(name, QStringLiteral("next"));
            EXPECT_EQ(name->text(), QStringLiteral("next"));
            EXPECT_EQ(QDir(r.folder).entryList(QDir::Files), before);
            QString message;
            ASSERT_TRUE(ReadLastFolderSetting(Model(), message));
            EXPECT_EQ(QDir(Model().LastFolder).absolutePath(), QDir(m_files.path()).absolutePath());
            dialog->cmdCancel_Click();
            if (d.pdf) {
                ASSERT_NE(OpenGraphDialog<frmPRINT>(), nullptr);
                OpenGraphDialog<frmPRINT>()->close();
            }
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(QFile::setPermissions(locked, enterAndRead | QFile::WriteOwner));
    for (const NameDialog& d : kNameDialogs) {
        SCOPED_TRACE(d.name);
        const QString kept = FilePath(QStringLiteral("open/kept") + QString::fromLatin1(d.extension));
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("kept"));
        struct stat pipe {};
        ASSERT_EQ(
            ::lstat(QFile::encodeName(FilePath(QStringLiteral("pipe") + QString::fromLatin1(d.extension))).constData(),
                    &pipe),
            0);
        EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    }
}

TEST_F(FileDialogTest, EnterInTheFolderListOpensTheFolderAndNeverSaves)
{
    const QString sub = FilePath("cases");
    ASSERT_TRUE(QDir().mkpath(sub));
    frmFSAVE* dialog = OpenSaveDialog();
    ASSERT_TRUE(dialog->findChild<QPushButton*>("cmdSave")->isEnabled());
    auto* folders = dialog->findChild<FolderList*>("Dir1");
    const QList<QListWidgetItem*> entries = folders->findItems("cases", Qt::MatchEndsWith);
    ASSERT_EQ(entries.size(), 1);
    folders->setCurrentItem(entries.first());
    folders->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        QTest::keyClick(folders, key);
        EXPECT_EQ(folders->Path(), QDir(sub).absolutePath());
        EXPECT_EQ(dialog->findChild<FileList*>("File1")->Path(), QDir(sub).absolutePath());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(FileSaveForm(), dialog);
        EXPECT_FALSE(QFile::exists(FilePath("PMSD001.pmsd")));
        EXPECT_FALSE(QFile::exists(QDir(sub).filePath("PMSD001.pmsd")));
    }
    dialog->cmdCancel_Click();
}

TEST_F(FileDialogTest, FailedSaveIsReportedAndTheDialogStaysOpen)
{
    // A folder named like the file: the save cannot replace it.
    ASSERT_TRUE(QDir(m_files.path()).mkdir("blocked.pmsd"));
    frmFSAVE* dialog = OpenSaveDialog();
    const QString before = Model().LastFolder;
    dialog->findChild<QLineEdit*>("txtFile")->setText("blocked");
    MessageAnswerer ok(QMessageBox::Ok);
    dialog->cmdSave_Click();
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_TRUE(ok.Texts()[0].contains("blocked.pmsd")) << ok.Texts()[0].toStdString();
    EXPECT_TRUE(QFileInfo(FilePath("blocked.pmsd")).isDir());
    EXPECT_TRUE(dialog->isVisible());
    QString message;
    ASSERT_TRUE(ReadLastFolderSetting(Model(), message));
    EXPECT_EQ(Model().LastFolder, before);
    dialog->cmdCancel_Click();
}

TEST_F(FileDialogTest, NameBoxFollowsTypingAndTheFileList)
{
    WriteCase("PMSD007.pmsd", 0);
    frmFSAVE* dialog = OpenSaveDialog();
    auto* name = dialog->findChild<QLineEdit*>("txtFile");
    auto* save = dialog->findChild<QPushButton*>("cmdSave");
    name->clear();
    EXPECT_FALSE(save->isEnabled());
    name->setFocus();
    QTest::keyClicks(name, "a:b?c\"d*e");
    EXPECT_EQ(name->text(), "abcde");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(StripFileNameCharacters("x\\y/z:*?<>|\"w"), "xy/zw");
    ASSERT_TRUE(dialog->findChild<FileList*>("File1")->ClickFile("PMSD007.pmsd"));
    EXPECT_EQ(name->text(), "PMSD007");
    dialog->cmdCancel_Click();

    // A data case offers ".pmdt" and lists only data files.
    WriteCase("data.pmdt", 3);
    Ctl<QRadioButton>("optMode(1)")->click();
    Ctl<QRadioButton>("optM1(3)")->click();
    dialog = OpenSaveDialog();
    EXPECT_EQ(dialog->findChild<QLabel*>("lblFile")->text(), ".pmdt");
    auto* files = dialog->findChild<FileList*>("File1");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), "data.pmdt");
    dialog->cmdCancel_Click();
}

// A name typed with "/" is a path from the folder shown, as in any file dialog: the case is
// saved there, or, when the path names no file or a folder that does not exist, the message
// names what was typed and nothing is written. "." and ".." name folders, never a (hidden)
// file, for simulation and data cases alike.
TEST_F(FileDialogTest, ANameTypedAsAPathSavesThereOrIsRefusedWithTheReason)
{
    ASSERT_TRUE(QDir(m_files.path()).mkdir("cases"));
    const char* const dots = "A file name cannot be \".\" or \"..\".";
    struct Row {
        const char* typed;
        bool data;            // a data case (.pmdt), else a simulation case (.pmsd)
        const char* saved;    // the file written, in the files folder; null: refused
        const char* message;  // a part of the message shown
    };
    const Row rows[] = {
        {"cases/alpha", false, "cases/alpha.pmsd", nullptr},
        {"cases/../beta", false, "beta.pmsd", nullptr},
        {"missing/gamma", false, nullptr, "does not exist"},
        {"cases/", false, nullptr, "A file name must follow the last \"/\"."},
        {".", false, nullptr, dots},
        {"..", false, nullptr, dots},
        {"cases/..", false, nullptr, dots},
        {".", true, nullptr, dots},
        {"cases/.", true, nullptr, dots},
    };
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.typed << (r.data ? " data" : " simulation"));
        if (r.data) {
            MakeDataCase();
            if (HasFatalFailure())
                return;
        }
        const QStringList before = QDir(m_files.path()).entryList(everything);
        frmFSAVE* dialog = OpenSaveDialog();
        EXPECT_EQ(dialog->findChild<QLabel*>("lblFile")->text(), r.data ? ".pmdt" : ".pmsd");
        auto* name = dialog->findChild<QLineEdit*>("txtFile");
        name->clear();
        QTest::keyClicks(name, QString::fromLatin1(r.typed));
        EXPECT_EQ(name->text(), QString::fromLatin1(r.typed));
        if (&r == rows)
            SaveShot(dialog, "frmFSAVE_path.png");
        MessageAnswerer ok(QMessageBox::Ok);
        dialog->findChild<QPushButton*>("cmdSave")->click();
        if (r.saved != nullptr) {
            EXPECT_EQ(ok.Texts(), QStringList());
            EXPECT_EQ(FileBytes(FilePath(r.saved)), FileBytes(Model().TempModelFile));
            EXPECT_NE(FileSaveForm(), dialog);
            QString message;
            ASSERT_TRUE(ReadLastFolderSetting(Model(), message));
            EXPECT_EQ(QDir(Model().LastFolder).absolutePath(), QFileInfo(FilePath(r.saved)).absolutePath());
            continue;
        }
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts()[0].contains(QStringLiteral("\"%1\"").arg(r.typed))) << ok.Texts()[0].toStdString();
        EXPECT_TRUE(ok.Texts()[0].contains(QLatin1String(r.message))) << ok.Texts()[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QDir(m_files.path()).entryList(everything), before);
        EXPECT_EQ(QDir(FilePath("cases")).entryList(QDir::Files | QDir::Hidden), QStringList({"alpha.pmsd"}));
        dialog->cmdCancel_Click();
    }
}

// A name typed with the extension the dialog shows beside the box is saved under that name,
// never with the extension twice; letter case aside, as the dialogs list a case's files. The
// other kind's extension is a part of the name. The overwrite question names the file once.
TEST_F(FileDialogTest, ANameEndingInTheExtensionShownIsNotGivenItTwice)
{
    struct Row {
        const char* typed;
        bool data;          // a data case (.pmdt), else a simulation case (.pmsd)
        const char* saved;  // the file written, in the files folder
    };
    const Row rows[] = {
        {"one.pmsd", false, "one.pmsd"},          {"two.PMSD", false, "two.PMSD"},
        {"three.pmdt", false, "three.pmdt.pmsd"}, {"four.pmsd", true, "four.pmsd.pmdt"},
        {"five.pmdt", true, "five.pmdt"},         {"six.Pmdt", true, "six.Pmdt"},
    };
    const QDir::Filters files = QDir::Files | QDir::Hidden;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.typed << (r.data ? " data" : " simulation"));
        if (r.data) {
            MakeDataCase();
            if (HasFatalFailure())
                return;
        }
        QStringList expected = QDir(m_files.path()).entryList(files);
        expected.append(QString::fromLatin1(r.saved));
        expected.sort();
        for (const bool again : {false, true}) {
            const QPointer<frmFSAVE> dialog = OpenSaveDialog();
            EXPECT_EQ(dialog->findChild<QLabel*>("lblFile")->text(), r.data ? ".pmdt" : ".pmsd");
            auto* name = dialog->findChild<QLineEdit*>("txtFile");
            name->clear();
            name->setFocus();
            QTest::keyClicks(name, QString::fromLatin1(r.typed));
            ASSERT_EQ(name->text(), QString::fromLatin1(r.typed));
            MessageAnswerer yes(QMessageBox::Yes);
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
            EXPECT_EQ(yes.Texts(), again ? QStringList{QString::fromLatin1(r.saved)
                                                       + QStringLiteral("\nFile already exists. Overwrite?")}
                                         : QStringList());
            EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
            EXPECT_EQ(FileBytes(FilePath(r.saved)), FileBytes(Model().TempModelFile));
            QStringList now = QDir(m_files.path()).entryList(files);
            now.sort();
            EXPECT_EQ(now, expected);
        }
    }
}

// Print into a PDF file offers the file under the case's name: its own name until it is
// saved, then the name it was saved as, without the case's extension.
TEST_F(FileDialogTest, PrintOffersThePdfFileUnderTheCasesName)
{
    QStringList offered;
    const PdfPrintTarget target([&offered](QWidget*, const QString& suggested) {
        offered.append(QFileInfo(suggested).fileName());
        return QString();  // no file chosen: nothing is printed
    });
    struct Row {
        const char* savedAs;  // null: not saved
        bool data;
        const char* offered;
    };
    const Row rows[] = {
        {nullptr, false, "PMSD001.pdf"},
        {"first", false, "first.pdf"},
        {"a.b", false, "a.b.pdf"},
        {"data", true, "data.pdf"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offered);
        if (r.data) {
            MakeDataCase();
            if (HasFatalFailure())
                return;
        }
        if (r.savedAs != nullptr)
            SaveAs(QString::fromLatin1(r.savedAs));
        offered.clear();
        OpenPrintDialog(nullptr, 0);
        frmPRINT* dialog = OpenGraphDialog<frmPRINT>();
        ASSERT_NE(dialog, nullptr);
        dialog->cmdOK->click();
        EXPECT_EQ(offered, QStringList{QString::fromLatin1(r.offered)});
        dialog->close();
        QApplication::processEvents();
    }
}

// The window caption names the file the shown case was last saved as (or its own name while
// it has none), case by case.
TEST_F(FileDialogTest, TheCaptionNamesTheFileEachCaseWasLastSavedAs)
{
    const QString program = QStringLiteral("PERM-SIM(R) Version 6.1 - ");
    EXPECT_EQ(Form().windowTitle(), program + "PMSD001");
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        SaveAs(QString::fromLatin1(name));
        EXPECT_EQ(Form().windowTitle(), program + FilePath(QStringLiteral("%1.pmsd").arg(name)));
    }
    Form().cmdAdd_Click();
    EXPECT_EQ(Form().windowTitle(), program + "PMSD002");
    struct Row {
        int tab;
        QString caption;
    };
    const Row rows[] = {{0, program + FilePath("second.pmsd")}, {1, program + "PMSD002"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tab);
        Tabs()->setCurrentIndex(r.tab);
        EXPECT_EQ(Form().windowTitle(), r.caption);
    }
}

// A file is chosen with the keyboard alone: the arrow keys preview the file they reach and
// enable Open, Space keeps it, and Enter opens the file chosen.
TEST_F(FileDialogTest, AFileChosenByKeysAloneIsPreviewedAndOpened)
{
    WriteCase("alpha.pmsd", 0, [](ModelState& s) { s.CaseComment = QStringLiteral("Alpha case"); });
    WriteCase("beta.pmsd", 0, [](ModelState& s) { s.CaseComment = QStringLiteral("Beta case"); });
    frmFOPEN* dialog = OpenOpenDialog(0);
    auto* files = dialog->findChild<FileList*>("filF");
    ASSERT_EQ(files->count(), 2);
    EXPECT_FALSE(OpenEnabled(dialog));
    files->setFocus();  // as Tab brings it there
    struct Row {
        Qt::Key key;
        const char* shown;
        const char* hidden;
    };
    const Row rows[] = {{Qt::Key_Down, "Alpha case", "Beta case"},
                        {Qt::Key_Down, "Beta case", "Alpha case"},
                        {Qt::Key_Up, "Alpha case", "Beta case"},
                        {Qt::Key_Space, "Alpha case", "Beta case"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shown);
        QTest::keyClick(files, r.key);
        EXPECT_TRUE(PreviewText(dialog).contains(QLatin1String(r.shown))) << PreviewText(dialog).toStdString();
        EXPECT_FALSE(PreviewText(dialog).contains(QLatin1String(r.hidden)));
        EXPECT_TRUE(OpenEnabled(dialog));
    }
    SaveShot(dialog, QStringLiteral("open_by_keys.png"));
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(Model().CaseComment, QStringLiteral("Alpha case"));
    EXPECT_EQ(Tabs()->tabData(0).toString(), FilePath(QStringLiteral("alpha.pmsd")));
    EXPECT_FALSE(dialog->isVisible());
}

// Save As starts where the user's files were last put; when none were put anywhere yet (the
// samples folder stands for that), in the documents folder, else in the home folder; never in
// the program's samples.
TEST_F(FileDialogTest, SaveAsStartsInTheUsersFoldersNotTheSamples)
{
    QTemporaryDir homes;
    const QString home = QDir(homes.path()).filePath(QStringLiteral("home"));
    const QString documents = home + QStringLiteral("/Documents");
    const QString used = FilePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(used));
    struct Row {
        const char* name;
        bool withDocuments;
        QString lastFolder;  // empty: none used yet
        QString start;
    };
    const Row rows[] = {
        {"nothing used, documents there", true, QString(), documents},
        {"nothing used, no documents", false, QString(), home},
        {"the samples opened", true, Model().AppFolder + QStringLiteral("samples"), documents},
        {"a folder used", true, used, used},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QDir(home).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(r.withDocuments ? documents : home));
        QString message;
        ASSERT_TRUE(SaveLastFolderSetting(Model(), r.lastFolder, message)) << message.toStdString();
        const HomeFolder at(home);
        Form().SaveAsCommand();
        frmFSAVE* dialog = FileSaveForm();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->findChild<FolderList*>("Dir1")->Path(), QDir(r.start).absolutePath());
        dialog->cmdCancel_Click();
    }
}

TEST_F(FileDialogTest, TheFolderOfTheLastOpenOrSaveIsRemembered)
{
    const QString sub = FilePath("cases");
    ASSERT_TRUE(QDir().mkpath(sub));
    frmFSAVE* save = OpenSaveDialog();
    ASSERT_TRUE(save->findChild<FolderList*>("Dir1")->SetPath(sub));
    save->cmdSave_Click();
    EXPECT_TRUE(QFile::exists(QDir(sub).filePath("PMSD001.pmsd")));

    Model().OpenDialogPurpose = 0;
    frmFOPEN* open = FileOpenForm();
    EXPECT_EQ(open->findChild<FolderList*>("dirF")->Path(), QDir(sub).absolutePath());
    EXPECT_EQ(open->findChild<FileList*>("filF")->count(), 1);
    EXPECT_EQ(open->windowTitle(), "Open File");
    open->cmdCancel_Click();
    QString message;
    ASSERT_TRUE(ReadLastFolderSetting(Model(), message));
    EXPECT_EQ(QDir(Model().LastFolder).absolutePath(), QDir(sub).absolutePath());
}

}  // namespace
