// The window-system hooks the engine library looks up by name in this executable: a message
// box and a message pump it calls while a simulation runs on the user-interface thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QString>

extern "C" {

// Modal box with an OK button, for the engine's own messages.
Q_DECL_EXPORT void permsimEngineMessage(const char* text, const char* caption)
{
    QMessageBox::warning(QApplication::activeWindow(), QString::fromUtf8(caption ? caption : ""),
                         QString::fromUtf8(text ? text : ""));
}

// Called once per sub-step, millions of times in a long run. Reading the clock costs more
// than a sub-step, so it is read every 32nd call, and pending events are dispatched at most
// every 10 ms: the window stays responsive (Stop works) while the pump costs next to nothing.
Q_DECL_EXPORT void permsimEnginePump(void)
{
    static unsigned calls = 0;
    static QElapsedTimer sinceDispatch;
    if (++calls % 32 != 0)
        return;
    if (sinceDispatch.isValid() && sinceDispatch.elapsed() < 10)
        return;
    sinceDispatch.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // extern "C"
