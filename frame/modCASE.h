// The hourglass, case file copies and the questions and messages of the case commands.
#pragma once

#include "regularfile.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class QWidget;

// @brief The hourglass pointer for the lifetime of the object.
class HourglassPointer {
public:
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

// True when more than one case is open (CaseCount above 1).
bool HasSeveralCases();

// Copies `from` onto `to` under a temporary name that is then renamed over `to`, so `to` is
// either the old file or a whole copy. For the files of the working folder: the copy is not
// synced to the disk. False, with the reason in `message`, when either file fails.
bool CopyCaseFile(const QString& from, const QString& to, QString& message);
// CopyCaseFile of the file `from` as it was read into `bytes`, which are let go once written: the
// copy holds what was read and checked even when `from` changed since.
bool WriteCaseFileCopy(FileBytes bytes, const QString& from, const QString& to, QString& message);
// CopyCaseFile on a thread of its own while `work` runs on this one: the outcomes of the copy
// and of `work`, in that order. `work` must not touch `from` or `to`'s files for writing.
std::pair<bool, bool> CopyCaseFileWhile(const QString& from, const QString& to, QString& message,
                                        const std::function<bool()>& work);

// Asks `text` in a "PERM-SIM" box with the information icon and Yes and No; true for Yes.
bool AskCaseQuestion(QWidget* parent, const QString& text);

// Tells `text` in a "PERM-SIM" box with the warning icon and OK.
void ShowCaseMessage(QWidget* parent, const QString& text);
