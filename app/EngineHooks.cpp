// The window-system hooks the engine library looks up by name in this executable: a message
// box and a message pump it calls while a simulation runs on the user-interface thread.
#include "EngineLibrary.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

extern "C" {

// Modal box with an OK button, for the engine's own messages.
Q_DECL_EXPORT void permsimEngineMessage(const char* text, const char* caption)
{
    QMessageBox::warning(QApplication::activeWindow(), QString::fromUtf8(caption ? caption : ""),
                         QString::fromUtf8(text ? text : ""));
}

// Called once per sub-step.
Q_DECL_EXPORT void permsimEnginePump(void)
{
    EngineLibrary::PumpEvents();
}

}  // extern "C"
