// Case names, case file copies and the questions and messages of the case commands.
#pragma once

#include "paths.h"

#include <QString>
#include <QtGlobal>

#include <utility>

class QWidget;

// Runs a service of another subsystem (a FrameHooks member) when it is installed.
template <class Hook, class... Args> void RunHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// @brief The hourglass pointer for the lifetime of the object.
class HourglassPointer {
public:
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

// The main window's caption for a case whose tab carries `tag` (a case file name or the
// path of the file opened into it): "PERM-SIM(R) Version 6.1 - " and the tag without ".txt".
QString CaseWindowCaption(const QString& tag);

// Serial of the case named `caption` (the digits after "PMSD"), or 0 for another text.
qint16 CaseSerialOfName(const QString& caption);

// True when more than one case is open (CaseCount above 1).
bool HasSeveralCases();

// Copies `from` onto `to` through the atomic save, so `to` is either the old file or a whole
// copy. False, with the reason in `message`, when either file fails.
bool CopyCaseFile(const QString& from, const QString& to, QString& message);

// Asks `text` in a "PERM-SIM" box with the information icon and Yes and No; true for Yes.
bool AskCaseQuestion(QWidget* parent, const QString& text);

// Tells `text` in a "PERM-SIM" box with the warning icon and OK.
void ShowCaseMessage(QWidget* parent, const QString& text);
