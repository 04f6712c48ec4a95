// Long cases read while memory runs short: an Open, a tab switch, the reading of a run's results
// and the graph button each refuse the read with the reason and leave every case, in the window
// and in its files, as it was; the program goes on.
#include "DuringRun.h"
#include "RoadFixture.h"

#include "GraphButtons.h"
#include "allocationcount.h"
#include "frmGRAPH.h"

#include "casememo.h"
#include "modelfile.h"
#include "paths.h"

#include <functional>
#include <map>
#include <optional>

namespace {

// Allocations of this size or more are refused: more than the engine's output buffer (a
// megabyte), less than one depth profile of the long cases below (13 nodes x 24,001 times).
constexpr std::size_t kRefusedBytes = 2 * 1024 * 1024;
constexpr int kLongLastTime = 24000;
const QString kNoMemory = QStringLiteral("could not be read: there is not enough memory to read it");

class ShortMemoryRoadTest : public RoadTest {
protected:
    // The case shown, with the results of a run of kLongLastTime output intervals (all zero),
    // written to "long.pmsd" in the files folder.
    void WriteLongCase()
    {
        ModelState s = Model();
        s.LastTimeIndex = kLongLastTime;
        NormaliseCaseForFile(s, true);
        ASSERT_TRUE(WriteModelFile(s, FilePath(QStringLiteral("long.pmsd")), true).ok);
    }

    // Opens "long.pmsd" into a second case and goes back to the first, on its result step.
    void OpenLongCaseInSecondTab()
    {
        WriteLongCase();
        Click(QStringLiteral("cmdNext"));
        Click(QStringLiteral("cmdNext"));
        Click(QStringLiteral("cmdAdd"));
        Click(QStringLiteral("cmdOpen(0)"));
        OpenInDialog(QStringLiteral("long.pmsd"));
        ASSERT_EQ(Model().LastTimeIndex, kLongLastTime);
        Tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        ASSERT_EQ(Model().CurrentCase, 1);
    }

    // The case file of tab `index`, found without touching the case shown.
    QString CaseFileOfTab(int index)
    {
        ModelState folder;
        folder.TempFolder = Model().TempFolder;
        return MakeTabFilePaths(folder, Tabs()->tabText(index)).ModelPath;
    }
    QString SecondCaseFile() { return CaseFileOfTab(1); }

    // The bytes of the working file and of every tab's case file.
    std::map<QString, QByteArray> CaseFiles()
    {
        std::map<QString, QByteArray> files{{Model().TempModelFile, {}}};
        for (int i = 0; i < Tabs()->count(); ++i)
            files[CaseFileOfTab(i)] = {};
        for (auto& [path, bytes] : files) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            bytes = file.readAll();
        }
        return files;
    }
};

TEST_F(ShortMemoryRoadTest, EveryReadOfALongCaseRefusesAndLeavesTheCasesAsTheyWere)
{
    std::optional<RefuseAllocations> noMemory;
    const auto refuse = [&] { noMemory.emplace(kRefusedBytes); };
    QPointer<frmFOPEN> open;
    struct Row {
        const char* road;
        std::function<void()> prepare;
        std::function<void()> act;  // calls refuse() right before the read
        std::function<QString()> message;
    };
    const Row rows[] = {
        {"Open",
         [&] {
             WriteLongCase();
             Click(QStringLiteral("cmdOpen(0)"));
             open = FileOpenForm();
             ASSERT_TRUE(open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(m_files.path()));
             ASSERT_TRUE(open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(QStringLiteral("long.pmsd")));
         },
         [&] {
             refuse();
             open->cmdOpen_Click();
         },
         [] { return "\"long.pmsd\" " + kNoMemory; }},
        {"tab switch", [&] { OpenLongCaseInSecondTab(); },
         [&] {
             refuse();
             Tabs()->setCurrentIndex(1);
             QApplication::processEvents();
         },
         [&] { return '"' + QFileInfo(SecondCaseFile()).fileName() + "\" " + kNoMemory; }},
        {"graph button",
         [&] {
             OpenLongCaseInSecondTab();
             // The graphs must read the case from its file, as after the options changed.
             ForgetCaseFile(SecondCaseFile());
         },
         [&] {
             refuse();
             cmdG_Click(0);
         },
         [&] {
             return "A case could not be read, so no graph is drawn.\n\"" + QFileInfo(SecondCaseFile()).fileName()
                    + "\" " + kNoMemory;
         }},
        {"results of a run",
         [&] {
             Model().CalcOptions.IntervalIndex = 5;  // every minute
             Click(QStringLiteral("cmdNext"));
             Type(QStringLiteral("txt0P"), QString::number(kLongLastTime / 60));
             Click(QStringLiteral("cmdNext"));
             ASSERT_EQ(Step(), 2);
         },
         [&] {
             // The engine keeps every depth profile of the run at once, far more than the reader
             // takes at a time: memory runs short once it has computed them all.
             const DuringRun run([&](frmCPGRS&, int percent) {
                 if (percent == 100 && !noMemory)
                     refuse();
             });
             Click(QStringLiteral("cmdCalc"));
         },
         [] {
             return "Calculation Error!\nThe results of the calculation could not be read: \"pmsdtemp.txt\" "
                    + kNoMemory;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        {
            MessageAnswerer yes(QMessageBox::Yes);
            m_form->ResetCommand();
            QApplication::processEvents();
        }
        r.prepare();
        // The case shown as its files hold it: a tab switch saves it before it reads the other.
        QString unsaved;
        ASSERT_TRUE(m_form->SaveCurrentCase(unsaved)) << unsaved.toStdString();
        const ModelState before = Model();
        const int tab = Tabs()->currentIndex();
        const std::map<QString, QByteArray> files = CaseFiles();
        MessageAnswerer ok(QMessageBox::Ok);
        r.act();
        ASSERT_TRUE(noMemory.has_value());
        EXPECT_GT(noMemory->Refused(), 0u);
        noMemory.reset();
        QStringList shown;
        for (int i = 0; i < ok.Texts().size(); ++i)
            shown.append(ok.InformativeTexts()[i].isEmpty() ? ok.Texts()[i]
                                                            : ok.Texts()[i] + '\n' + ok.InformativeTexts()[i]);
        EXPECT_EQ(shown, QStringList{r.message()});
        EXPECT_TRUE(Model() == before);
        EXPECT_EQ(Tabs()->currentIndex(), tab);
        EXPECT_TRUE(CaseFiles() == files);
        EXPECT_EQ(GraphWindowOf(0), nullptr);
        if (open != nullptr)
            open->cmdCancel_Click();
        open = nullptr;
    }
}

}  // namespace
