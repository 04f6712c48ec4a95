// main() of the window tests that run the engine or read the program's folders: each test
// program runs from a fresh folder of its own (FreshFolder.h), inside one QApplication on the
// offscreen platform, with AppFolder set to that folder. A lookup of a control name the main
// window lacks fails the running test.
#include "ControlNameCheck.h"
#include "FreshFolder.h"

#include "modelstate.h"
#include "paths.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const int launched = testsupport::RunInFreshFolder(argv);
    if (launched >= 0)
        return launched;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::FailOnMissingControlNames();
    Model().AppFolder = AddTrailingBackslash(QDir(QCoreApplication::applicationDirPath()).absolutePath());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
