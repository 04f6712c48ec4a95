// Every reader of the working files in the temporary folder, once another user allowed to change
// the program folder put a link to a folder of their own in the folder's place: none reads what
// lies there into the case, and each says why.
#include "TempFolderFixture.h"
#include "defaults.h"
#include "exchangefiles.h"
#include "graphsettings.h"
#include "modelfile.h"
#include "modelheader.h"
#include "runsteps.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kReplaced = QStringLiteral("the temporary folder was removed or replaced while PERM-SIM ran");

// Points the working files of `state` into `folder`, as the start does for "ps6tmp".
void WorkIn(ModelState& state, const QString& folder)
{
    state.TempFolder = folder;
    state.TempModelFile = folder + QStringLiteral("/pmsdtemp.txt");
    state.TempGraphFile = folder + QStringLiteral("/pmsdgtmp.txt");
}

// A case working in the temporary folder made and noted as the start makes it, and the same
// working files, each one its reader takes, planted in the folder elsewhere.
class WorkingFileReaders : public testsupport::TempFolderFixture {
protected:
    void SetUp() override
    {
        TempFolderFixture::SetUp();
        SetModelDefaults(m_state, PrinterPage{});
        m_state.LastTimeIndex = 3;
        m_state.TimePoints = {0, 1, 2, 3};
        m_state.BloodConcA = {0, 2, 1, 0.5};
        m_state.EstimationData.FluxIntact = 2.5;
        m_state.EstimationData.LagIntact = 1;
        m_state.EstimationData.MolecularWeight = 227.09;
        WorkIn(m_state, Temp());

        // Another case: read into this one, it would change it.
        m_planted = m_state;
        WorkIn(m_planted, Elsewhere());
        m_planted.Schedule.CalcLength = 99;
        m_planted.GraphNote[0].Text[0] = QStringLiteral("planted");
        ASSERT_TRUE(WriteModelFile(m_planted, m_planted.TempModelFile, false).ok);
        ASSERT_TRUE(WriteGraphSettingsFile(m_planted.TempGraphFile, m_planted));
        ASSERT_TRUE(WritePkAucExchange(m_planted).ok);
        Append(kPkAucExchangeFile, "0\n1\n2.5\n3.25\n");
        ASSERT_TRUE(WriteInVitroExchange(m_planted, 1).ok);
        Append(kInVitroExchangeFile, "1.23457e-005,2e-008,3.5,1000\n");
    }

    // Appends the engine's part of an exchange file planted elsewhere.
    void Append(const char* name, const QByteArray& engine) const
    {
        QFile file(ExchangeFilePath(m_planted, name));
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(engine), engine.size());
    }

    ModelState m_state;
    ModelState m_planted;
};

struct Reader {
    const char* name;
    std::function<FileResult(ModelState&)> read;
};

FileResult GraphSettings(ModelState& s)
{
    QString why;
    return ReadGraphSettingsFile(s.TempGraphFile, s, &why) ? FileResult{} : FileResult::Failure(why);
}

const Reader kReaders[] = {
    {"ReadModelFile",
     [](ModelState& s) {
         qint16 dataType = 0;
         return ReadModelFile(s, s.TempModelFile, dataType, false);
     }},
    {"ReadModelFileHeader",
     [](ModelState& s) {
         qint16 dataType = 0;
         return ReadModelFileHeader(s, s.TempModelFile, dataType);
     }},
    {"ReadRunResults", [](ModelState& s) { return ReadRunResults(s); }},
    {"ReadPkAucExchange", [](ModelState& s) { return ReadPkAucExchange(s); }},
    {"ReadInVitroExchange", [](ModelState& s) { return ReadInVitroExchange(s); }},
    {"ReadGraphSettingsFile", &GraphSettings},
};

}  // namespace

TEST_F(WorkingFileReaders, NoneReadsWhatLiesInAFolderPutInThePlaceOfTheTemporaryFolder)
{
    ReplaceByALink();
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.name);
        // What was planted is what the reader takes from a folder of the program's own.
        ModelState planted = m_planted;
        const FileResult taken = r.read(planted);
        EXPECT_TRUE(taken.ok) << taken.message.toStdString();

        const ModelState before = m_state;
        const FileResult read = r.read(m_state);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.message.contains(kReplaced)) << read.message.toStdString();
        EXPECT_TRUE(m_state == before);
    }
    // The size the engine's run left is not taken from the planted file either.
    EXPECT_TRUE(EngineAppended(m_planted.TempModelFile, 0));
    EXPECT_FALSE(EngineAppended(m_state.TempModelFile, 0));
}
