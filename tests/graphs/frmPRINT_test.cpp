// The print dialog offscreen: caption and section boxes by case, the printer list (a PDF file
// without printers, colour by printer), choices applied to the printer and put back on close,
// and printing into a PDF file, with failures reported and nothing closed on them.
#include "DialogFixture.h"
#include "EventWait.h"
#include "pdftools.h"

#include "../app/CaseFixture.h"
#include "../app/HomeFolder.h"

#include "FileLists.h"
#include "FrameHooks.h"
#include "PdfFileForm.h"
#include "PdfPrintTarget.h"
#include "allocationcount.h"
#include "frmPRINT.h"
#include "memoryreserve.h"
#include "modSTART.h"
#include "settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include <sys/mount.h>
#include <sys/resource.h>

namespace {

class PrintDialogTest : public GraphDialogTest {
protected:
    void SetUp() override
    {
        GraphDialogTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ModelState& m = Model();
        m.AppFolder = folder.path() + QLatin1Char('/');
        m.SettingsFilePath = m.AppFolder + QStringLiteral("permsim.ini");
        m.CurrentCase = 1;
        // The tests choose their printers: none, unless a test puts some in place.
        target = std::make_unique<PdfPrintTarget>([this](QWidget*, const QString& suggested) {
            suggestions.append(suggested);
            return chosenFile;
        });
        QPrinter& printer = ProgramPrinter();
        SelectPrinterEntry(printer, QString::fromLatin1(kPdfFileEntry));
        SetPaperCode(printer, 9);
        SetOrientation(printer, 1);
        SetColorMode(printer, 2);
    }
    void TearDown() override
    {
        target.reset();
        GraphDialogTest::TearDown();
    }
    frmPRINT* Open(qint16 graphMode)
    {
        OpenPrintDialog(nullptr, graphMode);
        frmPRINT* dialog = OpenGraphDialog<frmPRINT>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // A simulation case with three output times of results.
    void SimulationResults()
    {
        ModelState& m = Model();
        ClearResultArrays(m);
        ApplyCalcOptions(m);
        m.LastTimeIndex = 2;
        m.TimePoints = {0, 1, 2};
        m.AmountA = {0, 1.5, 3};
        m.BloodConcA = {0, 0.25, 0.5};
        m.AmountUnit = 1;
        m.BloodConcUnit = 1;
    }
    std::vector<bool> Ticked(frmPRINT* d) const
    {
        std::vector<bool> ticked;
        for (const QCheckBox* box : d->chkP)
            ticked.push_back(box->isChecked());
        return ticked;
    }
    std::vector<bool> Enabled(frmPRINT* d) const
    {
        std::vector<bool> enabled;
        for (const QCheckBox* box : d->chkP)
            enabled.push_back(box->isEnabled());
        return enabled;
    }

    // The roads to a PDF: what is printed and the case it is printed from.
    struct PdfRoad {
        const char* name;
        qint16 graphMode;  // PrintGraphMode
        bool dataCase;
    };
    static constexpr PdfRoad kPdfRoads[] = {
        {"a simulation case and its parameter list", 0, false},
        {"a data case", 0, true},
        {"a graph page", 1, false},
    };
    void PrepareRoad(const PdfRoad& road)
    {
        SimulationResults();
        ModelState& m = Model();
        m.CurrentGraph = 4;
        if (road.dataCase) {
            m.CaseMode = 1;
            m.DataCategory = 1;
            m.DataType = 1;
            Hooks().WriteObservedPrintCopies = [](QString&) { return true; };
        } else {
            m.CaseMode = 0;
            m.DataCategory = 0;
            m.DataType = 0;
        }
    }
    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool WriteFileBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir folder;
    std::unique_ptr<PdfPrintTarget> target;
    QString chosenFile;
    QStringList suggestions;
};

TEST_F(PrintDialogTest, SectionBoxesFollowTheCase)
{
    struct Row {
        const char* what;
        qint16 condition, pharmacodynamics;
        std::vector<bool> boxes;
    };
    const Row rows[] = {
        {"in vivo", 0, 0, {true, true, true, true, false}},
        {"in vitro", 1, 0, {true, true, false, true, false}},
        {"with pharmacodynamics", 0, 1, {true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Model().SkinParams.Condition = r.condition;
        Model().ModelChoice.Pharmacodynamics = r.pharmacodynamics;
        frmPRINT* d = Open(0);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Print: Parameters/Calculated Data"));
        EXPECT_EQ(Enabled(d), r.boxes);
        EXPECT_EQ(Ticked(d), r.boxes);
        EXPECT_TRUE(d->fraP[0]->isVisible());
        EXPECT_FALSE(d->fraP[1]->isVisible());
        EXPECT_TRUE(d->cmdOK->isEnabled());
        d->close();
    }
}

TEST_F(PrintDialogTest, DataCasesAndGraphsShowWhatIsPrinted)
{
    ModelState& m = Model();
    m.CaseMode = 1;
    m.DataCategory = 1;
    m.DataType = 3;
    frmPRINT* d = Open(0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Print: Experimental Data"));
    EXPECT_EQ(d->lblP2->text(), QStringLiteral("Experimental Data: Pharmacokinetics"));
    EXPECT_FALSE(d->fraP[0]->isVisible());
    EXPECT_TRUE(d->fraP[1]->isVisible());
    d->close();

    m.CurrentGraph = 1;
    d = Open(1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Print: Graph"));
    EXPECT_EQ(d->lblP2->text(), m.GraphTitle[1].Text[0]);
    EXPECT_FALSE(d->fraP[0]->isVisible());
    Shoot(d, QStringLiteral("frmPRINT_graph"));
    d->close();
}

TEST_F(PrintDialogTest, UntickingEverySectionDisablesPrint)
{
    frmPRINT* d = Open(0);
    Shoot(d, QStringLiteral("frmPRINT_sections"));
    for (QCheckBox* box : d->chkP) {
        if (box->isChecked())
            box->click();
    }
    EXPECT_FALSE(d->cmdOK->isEnabled());
    d->chkP[3]->click();
    EXPECT_TRUE(d->cmdOK->isEnabled());
}

TEST_F(PrintDialogTest, WithoutPrintersTheListOffersAPdfFile)
{
    frmPRINT* d = Open(0);
    ASSERT_EQ(d->cboP->count(), 1);
    EXPECT_EQ(d->cboP->itemText(0), QStringLiteral("PDF File"));
    EXPECT_TRUE(d->optP2[0]->isEnabled());
    ASSERT_EQ(d->cboP2->count(), 7);
    const QStringList papers = {"Letter 8 1/2 x 11 in", "A4 210 x 297 mm"};
    EXPECT_EQ(d->cboP2->itemText(0), papers[0]);
    EXPECT_EQ(d->cboP2->currentText(), papers[1]);
    EXPECT_EQ(d->cboP2->currentData().toInt(), 9);
    EXPECT_TRUE(d->optP1[0]->isChecked());
    EXPECT_TRUE(d->optP2[0]->isChecked());
}

TEST_F(PrintDialogTest, APrinterWithoutColourPrintsMonochrome)
{
    Printers() = {[] {
                      return QStringList{QStringLiteral("Office Laser"), QStringLiteral("Photo")};
                  },
                  [](const QString& name) { return name == QLatin1String("Photo"); },
                  {}};
    frmPRINT* d = Open(0);
    ASSERT_EQ(d->cboP->count(), 3);
    d->cboP->setCurrentIndex(0);
    emit d->cboP->activated(0);
    EXPECT_EQ(d->cboP->currentText(), QStringLiteral("Office Laser"));
    EXPECT_FALSE(d->optP2[0]->isEnabled());
    EXPECT_TRUE(d->optP2[1]->isChecked());
    EXPECT_EQ(ColorModeOf(ProgramPrinter()), 1);
    d->cboP->setCurrentIndex(1);
    emit d->cboP->activated(1);
    EXPECT_TRUE(d->optP2[0]->isEnabled());
}

// With printers installed, a PDF file is still offered, last, and prints into the chosen file.
TEST_F(PrintDialogTest, WithPrintersTheListStillOffersAPdfFile)
{
    Printers() = {[] { return QStringList{QStringLiteral("Office Laser")}; }, [](const QString&) { return true; }, {}};
    SimulationResults();
    chosenFile = folder.filePath(QStringLiteral("beside_the_printer.pdf"));
    frmPRINT* d = Open(0);
    ASSERT_EQ(d->cboP->count(), 2);
    EXPECT_EQ(d->cboP->itemText(0), QStringLiteral("Office Laser"));
    EXPECT_EQ(d->cboP->itemText(1), QStringLiteral("PDF File"));
    d->cboP->setCurrentIndex(1);
    emit d->cboP->activated(1);
    Shoot(d, QStringLiteral("frmPRINT_with_printer"));
    d->chkP[0]->click();  // the results alone, on the first page
    d->cmdOK->click();
    ASSERT_EQ(suggestions.size(), 1);
    ASSERT_TRUE(QFile::exists(chosenFile));
    EXPECT_TRUE(pdftools::Run(QStringLiteral("pdftotext"), {chosenFile, QStringLiteral("-")})
                    .contains(QStringLiteral("1.50000E+00")));
}

TEST_F(PrintDialogTest, DirectionAndInkComeBackOnClosePaperStays)
{
    frmPRINT* d = Open(0);
    d->optP1[1]->click();
    d->optP2[1]->click();
    const int a5 = d->cboP2->findData(11);
    d->cboP2->setCurrentIndex(a5);
    emit d->cboP2->activated(a5);
    QPrinter& printer = ProgramPrinter();
    EXPECT_EQ(OrientationOf(printer), 2);
    EXPECT_EQ(ColorModeOf(printer), 1);
    EXPECT_EQ(PaperCodeOf(printer), 11);
    d->cmdCancel->click();
    EXPECT_EQ(OrientationOf(printer), 1);
    EXPECT_EQ(ColorModeOf(printer), 2);
    EXPECT_EQ(PaperCodeOf(printer), 11);
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
}

TEST_F(PrintDialogTest, PrintWritesTheChosenSectionsIntoThePdfFile)
{
    SimulationResults();
    chosenFile = folder.filePath(QStringLiteral("sections"));  // the extension is added
    frmPRINT* d = Open(0);
    d->chkP[0]->click();  // the input parameters are left out
    d->cmdOK->click();
    const QString pdf = chosenFile + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdftools::Pages(pdf), 3);
    EXPECT_TRUE(pdftools::PageText(pdf, 1).contains(QStringLiteral("1.50000E+00")));
    EXPECT_EQ(suggestions.size(), 1);
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
    // The folder chosen is the next print's folder.
    Open(0)->cmdOK->click();
    EXPECT_EQ(suggestions.value(1), folder.filePath(QStringLiteral("PMSD001.pdf")));
}

TEST_F(PrintDialogTest, ThePdfFileIsFirstSuggestedInTheUsersFoldersNotTheSamples)
{
    SimulationResults();
    const QString home = folder.filePath(QStringLiteral("home"));
    const QString documents = home + QStringLiteral("/Documents");
    const QString used = folder.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(used));
    struct Row {
        const char* name;
        bool withDocuments;
        QString lastFolder;  // the settings file's folder; empty: none used yet
        QString suggested;   // the folder of the suggestion
    };
    const Row rows[] = {
        {"nothing used, documents there", true, QString(), documents},
        {"nothing used, no documents", false, QString(), home},
        {"the samples opened", true, Model().AppFolder + QStringLiteral("samples"), documents},
        {"a folder used", true, used, used},
        {"a folder used and gone", false, folder.filePath(QStringLiteral("gone")), home},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QDir(home).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(r.withDocuments ? documents : home));
        QFile::remove(Model().SettingsFilePath);
        QString message;
        if (!r.lastFolder.isEmpty()) {
            ASSERT_TRUE(SaveLastFolderSetting(Model(), r.lastFolder, message)) << message.toStdString();
        }
        const HomeFolder at(home);
        suggestions.clear();
        Open(0)->cmdOK->click();  // no file chosen: nothing printed
        ASSERT_EQ(suggestions.size(), 1);
        EXPECT_EQ(QFileInfo(suggestions[0]).absolutePath(), QFileInfo(r.suggested).absoluteFilePath());
        EXPECT_EQ(QFileInfo(suggestions[0]).fileName(), QStringLiteral("PMSD001.pdf"));
        OpenGraphDialog<frmPRINT>()->close();
        QApplication::processEvents();
    }
}

TEST_F(PrintDialogTest, NoFileChosenPrintsNothingAndKeepsTheDialog)
{
    SimulationResults();
    frmPRINT* d = Open(0);
    d->cmdOK->click();
    EXPECT_EQ(suggestions.size(), 1);
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), d);
}

// A PDF file that cannot be written is told with the reason, on every road to a PDF (the text of
// a simulation case with its parameter list, of a data case, a graph page): nothing lies at its
// name nor beside it, the folder is not remembered, and the dialog stays. The next job into a
// folder that can be written prints there whole.
TEST_F(PrintDialogTest, APdfFileThatCannotBeWrittenIsToldWithTheReasonAndLeavesNothing)
{
    QString unread;
    const QString lastFolder = folder.path();
    for (const PdfRoad& road : kPdfRoads) {
        SCOPED_TRACE(road.name);
        PrepareRoad(road);
        ASSERT_TRUE(SaveLastFolderSetting(Model(), lastFolder, unread));
        chosenFile = folder.filePath(QStringLiteral("gone/out.pdf"));
        frmPRINT* d = Open(road.graphMode);
        {
            MessageAnswerer ok(QMessageBox::Ok);
            d->cmdOK->click();
            ASSERT_EQ(ok.Texts().size(), 1);
            EXPECT_TRUE(ok.Texts()[0].startsWith(QStringLiteral("The PDF file could not be written (")))
                << ok.Texts()[0].toStdString();
            EXPECT_TRUE(ok.Texts()[0].contains(QDir::toNativeSeparators(chosenFile))) << ok.Texts()[0].toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
        ASSERT_TRUE(ReadLastFolderSetting(Model(), unread));
        EXPECT_EQ(Model().LastFolder, lastFolder);
        ASSERT_EQ(OpenGraphDialog<frmPRINT>(), d);

        chosenFile = folder.filePath(QStringLiteral("written.pdf"));
        MessageAnswerer none(QMessageBox::Ok);
        d->cmdOK->click();
        EXPECT_TRUE(none.Texts().isEmpty()) << none.Texts().join(u'|').toStdString();
        EXPECT_TRUE(IsWholePdf(FileBytes(chosenFile)));
        EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
        ASSERT_TRUE(QFile::remove(chosenFile));
        QApplication::processEvents();
    }
}

// A disk that fills up while the PDF is written: the user is told that the disk is full, the
// file printed over stays whole as it was, nothing is left beside it, and the folder is not
// remembered. The next job, into another folder or once there is room, prints whole: no job
// that failed makes a later one fail. Needs a small file system of its own, which only the
// system's administrator may mount.
TEST_F(PrintDialogTest, AFullDiskIsToldAndTheFilePrintedOverStaysAsItWas)
{
    const QString full = folder.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here: " << std::strerror(errno);
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmounted{QFile::encodeName(full)};
    QString unread;
    const QString lastFolder = folder.path();
    const QString kept = full + QStringLiteral("/kept.pdf");
    const QByteArray earlier = "%PDF-1.4 an earlier printout\n%%EOF\n";
    ASSERT_TRUE(WriteFileBytes(kept, earlier));
    // The rest of the disk filled.
    {
        QFile filler(full + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {}
    }
    for (const PdfRoad& road : kPdfRoads) {
        SCOPED_TRACE(road.name);
        PrepareRoad(road);
        ASSERT_TRUE(SaveLastFolderSetting(Model(), lastFolder, unread));
        chosenFile = kept;
        frmPRINT* d = Open(road.graphMode);
        {
            MessageAnswerer ok(QMessageBox::Ok);
            d->cmdOK->click();
            ASSERT_EQ(ok.Texts().size(), 1);
            EXPECT_EQ(ok.Texts()[0], QStringLiteral("The PDF file could not be written (the disk is full), so nothing "
                                                    "was printed into it:\n%1\nA file of that name is left as it was.")
                                         .arg(QDir::toNativeSeparators(kept)));
        }
        EXPECT_EQ(FileBytes(kept), earlier);
        EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({"filler", "kept.pdf"}));
        ASSERT_TRUE(ReadLastFolderSetting(Model(), unread));
        EXPECT_EQ(Model().LastFolder, lastFolder);
        ASSERT_EQ(OpenGraphDialog<frmPRINT>(), d);
        // Another folder, in the same session and dialog.
        chosenFile = folder.filePath(QStringLiteral("elsewhere.pdf"));
        d->cmdOK->click();
        EXPECT_TRUE(IsWholePdf(FileBytes(chosenFile)));
        ASSERT_TRUE(QFile::remove(chosenFile));
        QApplication::processEvents();
    }
    // Room again: the file is printed over.
    ASSERT_TRUE(QFile::remove(full + QStringLiteral("/filler")));
    chosenFile = kept;
    Open(0)->cmdOK->click();
    EXPECT_TRUE(IsWholePdf(FileBytes(kept)));
    EXPECT_NE(FileBytes(kept), earlier);
}

// A job whose print engine could not write its PDF whole is told, and leaves no file; the next
// job prints whole, as the engine of a failed job never writes again. The engine's writes are
// made to fail by a limit on the size of the files this program writes.
TEST_F(PrintDialogTest, AJobWhoseEngineFailedIsToldAndTheNextPrintsWhole)
{
    SimulationResults();
    chosenFile = folder.filePath(QStringLiteral("limited.pdf"));
    frmPRINT* d = Open(0);
    {
        // Beyond the limit a write fails with EFBIG rather than ending the program.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit limited = before;
        limited.rlim_cur = 2048;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        MessageAnswerer ok(QMessageBox::Ok);
        d->cmdOK->click();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signal);
        ASSERT_EQ(ok.Texts().size(), 1);
        EXPECT_TRUE(ok.Texts()[0].startsWith(QStringLiteral("Printing failed: the PDF could not be made whole")))
            << ok.Texts()[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(chosenFile));
    ASSERT_EQ(OpenGraphDialog<frmPRINT>(), d);
    MessageAnswerer none(QMessageBox::Ok);
    d->cmdOK->click();
    EXPECT_TRUE(none.Texts().isEmpty()) << none.Texts().join(u'|').toStdString();
    EXPECT_TRUE(IsWholePdf(FileBytes(chosenFile)));
    EXPECT_TRUE(pdftools::Run(QStringLiteral("pdftotext"), {chosenFile, QStringLiteral("-")})
                    .contains(QStringLiteral("1.50000E+00")));
}

// A printer whose print server has gone since the dialog opened is looked for before the job:
// the user is told, nothing is printed, and the case and the dialog stay as they were, for the
// case's text and a graph page, on every road to Print.
TEST_F(PrintDialogTest, APrinterGoneSinceTheDialogOpenedIsToldAndNothingIsPrinted)
{
    SimulationResults();
    Model().CurrentGraph = 4;
    QStringList installed;
    Printers() = {[&installed] { return installed; }, [](const QString&) { return true; }, {}};
    struct Road {
        const char* name;
        std::function<void(frmPRINT*)> print;
    };
    const Road roads[] = {
        {"a click", [](frmPRINT* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmPRINT*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Alt+P", [](frmPRINT*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier); }},
    };
    for (const qint16 graphMode : {0, 1}) {
        for (const Road& r : roads) {
            SCOPED_TRACE(::testing::Message() << (graphMode == 0 ? "case" : "graph") << ", " << r.name);
            installed = {QStringLiteral("Office Laser"), QStringLiteral("Photo")};
            Window(4).calls.clear();
            frmPRINT* d = Open(graphMode);
            ASSERT_EVENTUALLY(QApplication::activeWindow() == d);
            d->cboP->setCurrentIndex(1);
            emit d->cboP->activated(1);
            d->optP1[0]->setFocus();
            const ModelState before = Model();
            installed = {QStringLiteral("Office Laser")};
            MessageAnswerer ok(QMessageBox::Ok);
            r.print(d);
            // An access key clicks its button once the button has shown itself pressed.
            ASSERT_EVENTUALLY(ok.Texts().size() == 1);
            EXPECT_TRUE(ok.Texts()[0].startsWith(QStringLiteral("The printer \"Photo\" is no longer among the "
                                                                "printers of this computer")))
                << ok.Texts()[0].toStdString();
            EXPECT_TRUE(Model() == before);
            EXPECT_TRUE(Window(4).calls.isEmpty());
            EXPECT_EQ(OpenGraphDialog<frmPRINT>(), d);
            EXPECT_EQ(d->cboP->count(), 3);
            EXPECT_EQ(d->cboP->currentText(), QStringLiteral("Photo"));
            d->close();
            QApplication::processEvents();
        }
    }
}

// A printer whose queue rejects jobs is asked before the job: the user is told, nothing is
// printed, the case and the dialog stay as they were, and the printer list is made anew with the
// printers installed now, the rejecting one still chosen; for the case's text and a graph page, on
// every road to Print. A queue that takes jobs again prints.
TEST_F(PrintDialogTest, AQueueThatRejectsJobsIsToldAndTheListIsMadeAnew)
{
    SimulationResults();
    Model().CurrentGraph = 4;
    QStringList installed;
    bool photoAccepts = false;
    Printers() = {[&installed] { return installed; }, [](const QString&) { return true; },
                  [&photoAccepts](const QString& name) { return photoAccepts || name != QLatin1String("Photo"); }};
    struct Road {
        const char* name;
        std::function<void(frmPRINT*)> print;
    };
    const Road roads[] = {
        {"a click", [](frmPRINT* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmPRINT*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Alt+P", [](frmPRINT*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier); }},
    };
    for (const qint16 graphMode : {0, 1}) {
        for (const Road& r : roads) {
            SCOPED_TRACE(::testing::Message() << (graphMode == 0 ? "case" : "graph") << ", " << r.name);
            installed = {QStringLiteral("Office Laser"), QStringLiteral("Photo")};
            Window(4).calls.clear();
            frmPRINT* d = Open(graphMode);
            ASSERT_EVENTUALLY(QApplication::activeWindow() == d);
            d->cboP->setCurrentIndex(1);
            emit d->cboP->activated(1);
            d->optP1[0]->setFocus();
            const ModelState before = Model();
            installed = {QStringLiteral("Office Laser"), QStringLiteral("Photo"), QStringLiteral("Plotter")};
            MessageAnswerer ok(QMessageBox::Ok);
            r.print(d);
            ASSERT_EVENTUALLY(ok.Texts().size() == 1);
            EXPECT_TRUE(ok.Texts()[0].startsWith(QStringLiteral("The print queue of the printer \"Photo\" does not "
                                                                "take jobs now")))
                << ok.Texts()[0].toStdString();
            EXPECT_TRUE(Model() == before);
            EXPECT_TRUE(Window(4).calls.isEmpty());
            EXPECT_EQ(OpenGraphDialog<frmPRINT>(), d);
            EXPECT_EQ(d->cboP->count(), 4);
            EXPECT_EQ(d->cboP->currentText(), QStringLiteral("Photo"));
            d->close();
            QApplication::processEvents();
        }
    }
    // Taking jobs again, the queue is given the job: printing starts on it (here it cannot, as
    // the printer is the test's own).
    photoAccepts = true;
    frmPRINT* d = Open(0);
    d->cboP->setCurrentIndex(1);
    emit d->cboP->activated(1);
    MessageAnswerer ok(QMessageBox::Ok);
    d->cmdOK->click();
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_FALSE(ok.Texts()[0].startsWith(QStringLiteral("The print queue"))) << ok.Texts()[0].toStdString();
}

// A data case prints what its data pages show; with no hook to read them back, nothing is
// printed and the user is told.
TEST_F(PrintDialogTest, ADataCaseWithoutItsDataPagesPrintsNothingAndSaysSo)
{
    ModelState& m = Model();
    m.CaseMode = 1;
    m.DataCategory = 1;
    m.DataType = 1;
    m.LastTimeIndex = 1;
    m.TimePoints = {0, 1};
    m.AmountA = {0, 2};
    Hooks().WriteObservedPrintCopies = nullptr;
    chosenFile = folder.filePath(QStringLiteral("data.pdf"));
    frmPRINT* d = Open(0);
    MessageAnswerer ok(QMessageBox::Ok);
    d->cmdOK->click();
    EXPECT_EQ(ok.Texts(), QStringList{QStringLiteral("There are no data pages to print from.")});
    EXPECT_FALSE(QFile::exists(chosenFile));
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), d);
}

TEST_F(PrintDialogTest, TheGraphPageComesFromItsGraphWindow)
{
    Model().CurrentGraph = 4;
    chosenFile = folder.filePath(QStringLiteral("graph.pdf"));
    int canvases = 0;
    Window(4).compose = [&canvases](Canvas& page) {
        ++canvases;
        EXPECT_EQ(page.Unit(), ScaleUnit::Twips);
    };
    Window(4).shownArea = QRectF(2000, 3000, 6000, 4000);
    frmPRINT* d = Open(1);
    d->cmdOK->click();
    EXPECT_EQ(Window(4).calls, QStringList({"compose"}));
    EXPECT_EQ(Window(4).origins, QList<QPointF>({QPointF(2000, 3000)}));
    EXPECT_EQ(canvases, 1);
    EXPECT_EQ(pdftools::Pages(chosenFile), 1);
    EXPECT_TRUE(Window(1).calls.isEmpty());

    // The window closed while the dialog was open: nothing is printed, and the user is told.
    QFile::remove(chosenFile);
    d = Open(1);
    Windows().GraphWindow[4] = nullptr;
    MessageAnswerer ok(QMessageBox::Ok);
    d->cmdOK->click();
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_TRUE(ok.Texts()[0].contains(QStringLiteral("graph window")));
    EXPECT_FALSE(QFile::exists(chosenFile));
}

TEST_F(PrintDialogTest, AGraphPageLargerThanThePaperIsPrintedReducedAndTheUserIsTold)
{
    // 250 x 180 mm of the sheet (56.7 twips a mm) on upright A4 (198 mm wide inside the border).
    Model().CurrentGraph = 4;
    chosenFile = folder.filePath(QStringLiteral("large.pdf"));
    Window(4).shownArea = QRectF(-1134, 3317, 250 * 56.7, 180 * 56.7);
    frmPRINT* d = Open(1);
    MessageAnswerer ok(QMessageBox::Ok);
    d->cmdOK->click();
    EXPECT_EQ(pdftools::Pages(chosenFile), 1);
    // 198 / 250.03 mm of paper: 79 %.
    ASSERT_EQ(ok.Texts().size(), 1);
    EXPECT_TRUE(ok.Texts()[0].contains(QStringLiteral("printed at 79 % of its size"))) << ok.Texts()[0].toStdString();
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);

    // A page that fits is printed without a word.
    Window(4).shownArea = QRectF(2000, 3000, 6000, 4000);
    MessageAnswerer none(QMessageBox::Ok);
    Open(1)->cmdOK->click();
    EXPECT_TRUE(none.Texts().isEmpty());
}

// A job that memory runs short for once it has begun is refused: the reason is told with the
// file it was printing into, the dialog stays, and the case keeps the print copies it had before
// the job wrote its own.
TEST_F(PrintDialogTest, AJobThatMemoryRunsShortForIsRefusedAndLeavesTheCaseAsItWas)
{
    SimulationResults();
    // Output times enough for the print copy of the results table (nine columns of texts) to be
    // a large allocation, made before the next large one of the job.
    constexpr std::size_t kLarge = 16 * 1024;
    ModelState& m = Model();
    m.LastTimeIndex = 200;
    m.TimePoints.resize(201);
    m.AmountA.resize(201);
    m.BloodConcA.resize(201);
    ASSERT_GE(9 * 202 * sizeof(QString), kLarge);
    ASSERT_TRUE(m.ResultTextTable.Empty());
    // The last folder read from the settings, as asking for the file reads it.
    QString unread;
    ReadLastFolderSetting(m, unread);
    const ModelState before = m;
    chosenFile = folder.filePath(QStringLiteral("short.pdf"));
    frmPRINT* d = Open(0);
    MessageAnswerer ok(QMessageBox::Ok);
    std::size_t refused = 0;
    {
        // The second large allocation fails, with no reserve to let go.
        const RefuseAllocations noMemory(kLarge, 2);
        d->cmdOK->click();
        refused = noMemory.Refused();
    }
    EXPECT_EQ(refused, 1u);
    // A PDF reaches its file only whole: nothing was written.
    EXPECT_EQ(ok.Texts(), QStringList{"There is not enough memory to print."});
    EXPECT_FALSE(QFileInfo::exists(chosenFile));
    EXPECT_TRUE(Model() == before);
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), d);
}

// After a first shortage of memory, memory stays short until the program has taken its reserve
// back, once the command that ran short has given back what it took.
bool ReserveNotTakenBack() { return !MemoryReserveHeld(); }

// Memory short at the start of a print job, once or twice: each allocation from the job's first
// to its first drawing fails in turn, alone and followed by a second failure at each allocation
// made before the reserve is taken back (the end of the painter, what the job gives back, the
// refusal). Every time the job is refused with the reason, the program goes on, the case stays as
// it was, nothing is written, the dialog stays, and the next job prints whole.
TEST_F(PrintDialogTest, ShortagesAtTheStartOfAJobAreRefusedAndTheNextJobPrintsWhole)
{
    // A small reserve, let go by the first shortage.
    InstallMemoryReserve(std::size_t(1) << 20, std::size_t(1) << 20);
    const auto noHandler = qScopeGuard([] { std::set_new_handler(nullptr); });
    Model().CurrentGraph = 4;
    const QString pdf = folder.filePath(QStringLiteral("start.pdf"));
    // Where the job starts (the file chosen) and where it first draws (the graph page composed),
    // counted in allocations from Print.
    const RefuseAllocations* counting = nullptr;
    std::size_t chosenAt = 0;
    std::size_t drawnAt = 0;
    target.reset();
    target = std::make_unique<PdfPrintTarget>([&](QWidget*, const QString&) {
        if (counting != nullptr)
            chosenAt = counting->Asked();
        return pdf;
    });
    Window(4).compose = [&](Canvas&) {
        if (counting != nullptr && drawnAt == 0)
            drawnAt = counting->Asked();
    };
    {
        frmPRINT* d = Open(1);
        const RefuseAllocations count(1, std::numeric_limits<std::size_t>::max());
        counting = &count;
        d->cmdOK->click();
        counting = nullptr;
    }
    ASSERT_TRUE(IsWholePdf(FileBytes(pdf)));
    ASSERT_TRUE(QFile::remove(pdf));
    ASSERT_GT(drawnAt, chosenAt);
    QApplication::processEvents();
    QString unread;
    ReadLastFolderSetting(Model(), unread);
    const ModelState before = Model();

    std::size_t twice = 0;
    for (std::size_t n = chosenAt + 1; n <= drawnAt; ++n) {
        std::size_t refusedOnce = 0;
        for (std::size_t m = 0;; m = m == 0 ? n + 1 : m + 1) {
            SCOPED_TRACE(::testing::Message() << "allocations " << n << " and " << m << " refused");
            frmPRINT* d = Open(1);
            ASSERT_NE(d, nullptr);
            MessageAnswerer ok(QMessageBox::Ok);
            std::size_t refused = 0;
            {
                const RefuseAllocations shortage(1, n, m, ReserveNotTakenBack);
                d->cmdOK->click();
                refused = shortage.Refused();
            }
            if (m == 0) {
                refusedOnce = refused;
                ASSERT_GT(refusedOnce, 0u);
            } else if (refused == refusedOnce) {
                // The reserve was taken back before the mth allocation: no second shortage is left.
                break;
            } else {
                ++twice;
            }
            EXPECT_EQ(ok.Texts(), QStringList{QStringLiteral("There is not enough memory to print.")});
            EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("start*")}, QDir::Files | QDir::Hidden),
                      QStringList());
            EXPECT_TRUE(Model() == before);
            ASSERT_EQ(OpenGraphDialog<frmPRINT>(), d);
            EXPECT_TRUE(RenewMemoryReserve());
            MessageAnswerer none(QMessageBox::Ok);
            d->cmdOK->click();
            EXPECT_TRUE(none.Texts().isEmpty()) << none.Texts().join(u'|').toStdString();
            EXPECT_TRUE(IsWholePdf(FileBytes(pdf)));
            ASSERT_TRUE(QFile::remove(pdf));
            QApplication::processEvents();
        }
    }
    // Besides the job's own start, the second shortage met its end and the refusal.
    EXPECT_GT(twice, drawnAt - chosenAt);
}

// The PDF file dialog of the program, answered as a user answers it.
class PdfFileDialogTest : public PrintDialogTest {
protected:
    void SetUp() override
    {
        PrintDialogTest::SetUp();
        SetPdfFileChooser(nullptr);
    }
    static PdfFileForm* Asked() { return qobject_cast<PdfFileForm*>(QApplication::activeModalWidget()); }
    template <class Control> static Control* Part(QWidget* form, const char* name)
    {
        return form->findChild<Control*>(QString::fromLatin1(name));
    }
    // The text of every page of `pdf`.
    static QString Text(const QString& pdf)
    {
        QString text;
        for (int page = 1; page <= pdftools::Pages(pdf); ++page)
            text += pdftools::PageText(pdf, page);
        return text;
    }
};

TEST_F(PdfFileDialogTest, PrintAsksForTheFileOutsideTheCommandAndPrintsOnSave)
{
    SimulationResults();
    frmPRINT* d = Open(0);
    // A dialog that waited for the user inside the print command, its room for messages held,
    // would run this probe from its own loop.
    QString waitedInside;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            waitedInside = QString::fromLatin1(modal->metaObject()->className())
                           + (MessageHasTheRoom() ? QStringLiteral(", the room held") : QString());
            modal->close();
        }
    });
    probe.start(0);
    d->cmdOK->click();
    probe.stop();
    EXPECT_EQ(waitedInside, QString());
    EXPECT_FALSE(MessageHasTheRoom());

    PdfFileForm* asked = Asked();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->isVisible());
    EXPECT_EQ(asked->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(asked->windowTitle(), QStringLiteral("Print to PDF File"));
    EXPECT_EQ(Part<QLineEdit>(asked, "txtFile")->text(), QStringLiteral("PMSD001"));
    EXPECT_EQ(Part<QLabel>(asked, "lblFile")->text(), QStringLiteral(".pdf"));
    EXPECT_EQ(QDir(Part<FolderList>(asked, "Dir1")->Path()), QDir(UserFileStartFolder(Model())));

    // The name typed, in the folder shown: printed there, and the print dialog is done.
    ASSERT_TRUE(Part<FolderList>(asked, "Dir1")->SetPath(folder.path()));
    Part<QLineEdit>(asked, "txtFile")->setText(QStringLiteral("typed"));
    Part<QPushButton>(asked, "cmdSave")->click();
    const QString pdf = folder.filePath(QStringLiteral("typed.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(Text(pdf).contains(QStringLiteral("1.50000E+00")));
    QApplication::processEvents();
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
    EXPECT_EQ(Asked(), nullptr);
    // The folder is the next print's, and its PDF files are listed.
    Open(0)->cmdOK->click();
    ASSERT_NE(Asked(), nullptr);
    EXPECT_EQ(QDir(Part<FolderList>(Asked(), "Dir1")->Path()), QDir(folder.path()));
    EXPECT_TRUE(Part<FileList>(Asked(), "File1")->ClickFile(QStringLiteral("typed.pdf")));
    EXPECT_EQ(Part<QLineEdit>(Asked(), "txtFile")->text(), QStringLiteral("typed"));
    Part<QPushButton>(Asked(), "cmdCancel")->click();
}

// Printing a graph page asks for the file as printing a case does: the keyboard in the name box,
// its text selected; Escape brings the print dialog back; a refusal speaks of the PDF file and
// keeps the dialog; a name typed then Enter prints there, and only then is the folder remembered.
TEST_F(PdfFileDialogTest, FromAGraphWindowTheNameBoxHasTheKeyboardAndEscapeBringsThePrintDialogBack)
{
    Model().CurrentGraph = 4;
    QString unread;
    ReadLastFolderSetting(Model(), unread);
    const QString lastFolder = Model().LastFolder;
    const QPointer<frmPRINT> d = Open(1);
    ASSERT_EVENTUALLY(QApplication::activeWindow() == d);
    d->cmdOK->click();
    ASSERT_NE(Asked(), nullptr);
    auto* name = Part<QLineEdit>(Asked(), "txtFile");
    ASSERT_EVENTUALLY(QApplication::focusWidget() == name);
    EXPECT_EQ(name->selectedText(), QStringLiteral("PMSD001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(Asked() == nullptr && QApplication::activeWindow() == d);

    d->cmdOK->click();
    ASSERT_NE(Asked(), nullptr);
    ASSERT_TRUE(Part<FolderList>(Asked(), "Dir1")->SetPath(folder.path()));
    name = Part<QLineEdit>(Asked(), "txtFile");
    ASSERT_EVENTUALLY(QApplication::focusWidget() == name);
    {
        MessageAnswerer ok(QMessageBox::Ok);
        QTest::keyClicks(name, QStringLiteral("  "));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(ok.Texts(), QStringList{QStringLiteral("Nothing can be printed into \"  \".\n"
                                                         "A file name cannot be blanks only.")});
    }
    ASSERT_NE(Asked(), nullptr);
    EXPECT_EQ(Model().LastFolder, lastFolder);
    QTest::keyClicks(name, QStringLiteral("graph"));
    QTest::keyClick(name, Qt::Key_Return);
    // The name refused was given back selected: the name typed replaces it.
    const QString pdf = folder.filePath(QStringLiteral("graph.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(Window(4).calls, QStringList{QStringLiteral("compose")});
    ASSERT_EVENTUALLY(d.isNull() || !d->isVisible());
    ASSERT_TRUE(ReadLastFolderSetting(Model(), unread));
    EXPECT_EQ(QDir(Model().LastFolder), QDir(folder.path()));
}

TEST_F(PdfFileDialogTest, GivenUpOrNotOverwrittenPrintsNothingAndKeepsThePrintDialog)
{
    SimulationResults();
    const QString existing = folder.filePath(QStringLiteral("kept.pdf"));
    const struct Row {
        const char* name;
        std::function<void(PdfFileForm*)> answer;
        QMessageBox::StandardButton overwrite;  // the answer to "File already exists"
        bool printed;
    } rows[] = {
        {"Cancel", [](PdfFileForm* f) { Part<QPushButton>(f, "cmdCancel")->click(); }, QMessageBox::NoButton, false},
        {"Escape", [](PdfFileForm* f) { QTest::keyClick(f, Qt::Key_Escape); }, QMessageBox::NoButton, false},
        {"close request", [](PdfFileForm* f) { f->close(); }, QMessageBox::NoButton, false},
        {"an existing file, not overwritten",
         [](PdfFileForm* f) {
             Part<QLineEdit>(f, "txtFile")->setText(QStringLiteral("kept"));
             Part<QPushButton>(f, "cmdSave")->click();
         },
         QMessageBox::No, false},
        {"an existing file, overwritten",
         [](PdfFileForm* f) {
             Part<QLineEdit>(f, "txtFile")->setText(QStringLiteral("kept"));
             Part<QPushButton>(f, "cmdSave")->click();
         },
         QMessageBox::Yes, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        // Watched: a print dialog that printed is deleted.
        const QPointer<frmPRINT> d = Open(0);
        d->cmdOK->click();
        PdfFileForm* asked = Asked();
        ASSERT_NE(asked, nullptr);
        ASSERT_TRUE(Part<FolderList>(asked, "Dir1")->SetPath(folder.path()));
        MessageAnswerer answer(r.overwrite == QMessageBox::NoButton ? QMessageBox::Ok : r.overwrite);
        r.answer(asked);
        QApplication::processEvents();
        const QStringList asking = r.overwrite == QMessageBox::NoButton
                                       ? QStringList()
                                       : QStringList{QStringLiteral("kept.pdf\nFile already exists. Overwrite?")};
        EXPECT_EQ(answer.Texts(), asking);
        QFile again(existing);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll() != "kept", r.printed);
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
                  QStringList{QStringLiteral("kept.pdf")});
        if (r.printed) {
            EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
            continue;
        }
        // Not overwritten: the file dialog waits for another name; given up: the print dialog
        // waits, its choices as they were.
        EXPECT_EQ(OpenGraphDialog<frmPRINT>(), d);
        EXPECT_EQ(Asked() != nullptr, r.overwrite == QMessageBox::No);
        if (Asked() != nullptr)
            Part<QPushButton>(Asked(), "cmdCancel")->click();
        if (d != nullptr)
            d->close();
        QApplication::processEvents();
    }
}

}  // namespace
