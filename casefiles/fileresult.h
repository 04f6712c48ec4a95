// Outcome of a file operation: the windows show the message, this folder never does.
#pragma once

#include <QString>

/// @brief Whether a read or save worked and, when not, why (for the user).
struct FileResult {
    bool ok = true;
    QString message;

    static FileResult Failure(const QString& why) { return {false, why}; }
};
