// Outcome of a file operation: the windows show the message, this folder never does.
#pragma once

#include <QString>

/// @brief Whether a read or save worked and, when not, why (for the user).
struct FileResult {
    bool ok = true;
    QString message;
    /// The failure was memory running out, not a fault of the file: what is kept of the file
    /// elsewhere stays good.
    bool outOfMemory = false;

    static FileResult Failure(const QString& why) { return {false, why}; }
    /// A read that ran out of memory, with the reason the user is given.
    static FileResult NoMemoryToRead()
    {
        return {false, QStringLiteral("there is not enough memory to read it"), true};
    }
    /// The same for the file named `fileName`, named in the message.
    static FileResult NoMemoryToRead(const QString& fileName)
    {
        FileResult noMemory = NoMemoryToRead();
        noMemory.message = QStringLiteral("\"%1\" could not be read: %2").arg(fileName, noMemory.message);
        return noMemory;
    }
};
