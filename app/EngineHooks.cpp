// The window-system hooks the engine library looks up by name in this executable: a message
// box and a message pump it calls while a simulation runs on the user-interface thread.
#include "EngineLibrary.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

extern "C" {

// Modal box with an OK button, for the engine's own messages. What a simulation says goes
// into the program's report of how the run ended instead.
Q_DECL_EXPORT void permsimEngineMessage(const char* text, const char* caption)
{
    const QString said = QString::fromUtf8(text ? text : "");
    if (EngineLibrary::CollectEngineMessage(said))
        return;
    QMessageBox::warning(QApplication::activeWindow(), QString::fromUtf8(caption ? caption : ""), said);
}

// Called once per sub-step.
Q_DECL_EXPORT void permsimEnginePump(void) { EngineLibrary::PumpEvents(); }

}  // extern "C"
