#include "ProgramMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    switch (Main()) {
    case StartResult::Started:
        return app.exec();
    case StartResult::AlreadyRunning:
        return 0;
    case StartResult::CannotRun:
        break;
    }
    return 1;
}
