#include "ProgramMain.h"
#include "QuitSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    KeepLargeBuffersApart();
    QApplication app(argc, argv);
    // Logout and Ctrl+C end the program as its Exit command does, leaving no working folder.
    InstallQuitSignalHandler(&app, QuitFromSignal);
    return RunProgram();
}
