#include "ProgramMain.h"
#include "QuitSignals.h"
#include "StartCrashes.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // A crash of the start ends it with the reason told, leaving neither lock nor working folder.
    CatchStartCrashes();
    SetUpMemoryAllocator();
    QApplication app(argc, argv);
    // Logout, Ctrl+C and a closed terminal end the program as its Exit command does, leaving no
    // working folder.
    InstallQuitSignalHandler(&app, QuitFromSignal);
    const int code = RunProgram();
    // Everything the program keeps is written and its folder given up by now; only the end of
    // the application is left, which would wait for the refused thread.
    if (PoolThreadRefused()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
