// Binding the engine's exports by name from the program's folder.
#include "EngineLibrary.h"

#include "modelstate.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Clears the library path when the test ends, even after a failed check, so a path set here never
// carries into the next test.
struct RestorePath {
    ~RestorePath() { EngineLibrary::SetLibraryPath(QString()); }
};

TEST(EngineLibrary, BindsTheLibraryBesideTheProgram)
{
    RestorePath restore;
    // An empty path selects the default, the library beside the program, which the next line
    // checks.
    EngineLibrary::SetLibraryPath(QString());
    EXPECT_EQ(EngineLibrary::LibraryPath(), Model().AppFolder + "libpmsd600.so");
    QString message;
    // Expects Stop to succeed and leave the message empty; if it fails, its message is printed.
    EXPECT_TRUE(EngineLibrary::Stop(0, message)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
}

TEST(EngineLibrary, AMissingLibraryOrExportIsNamed)
{
    RestorePath restore;
    struct Row {
        QString library;
        bool (*call)(QString&);
        QString named;
    };
    const QString folder = QCoreApplication::applicationDirPath() + "/";
    // Each row pairs a library and call with the name its failure message must hold: the missing
    // file's, or the absent export's.
    const Row rows[] = {
        {folder + "no-such-engine.so", EngineLibrary::CurveFit, "no-such-engine.so"},
        {QStringLiteral(WITHOUT_EXPORTS_LIBRARY), EngineLibrary::CurveFit, "dllCFIT"},
        {QStringLiteral(WITHOUT_EXPORTS_LIBRARY), EngineLibrary::Deconvolution, "dllDECNV"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named.toStdString());
        EngineLibrary::SetLibraryPath(row.library);
        QString message;
        EXPECT_FALSE(row.call(message));
        EXPECT_TRUE(message.contains(row.named)) << message.toStdString();
    }
}

}  // namespace
