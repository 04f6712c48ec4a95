// Case names, case file copies and the questions and messages of the case commands.
#pragma once

#include "paths.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class QWidget;
struct ModelState;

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

// Copies `from` onto `to` under a temporary name that is then renamed over `to`, so `to` is
// either the old file or a whole copy. For the files of the working folder: the copy is not
// synced to the disk. False, with the reason in `message`, when either file fails.
bool CopyCaseFile(const QString& from, const QString& to, QString& message);
// CopyCaseFile on a thread of its own while `work` runs on this one: the outcomes of the copy
// and of `work`, in that order. `work` must not touch `from` or `to`'s files for writing.
std::pair<bool, bool> CopyCaseFileWhile(const QString& from, const QString& to, QString& message,
                                        const std::function<bool()>& work);

// Asks `text` in a "PERM-SIM" box with the information icon and Yes and No; true for Yes.
bool AskCaseQuestion(QWidget* parent, const QString& text);

// Tells `text` in a "PERM-SIM" box with the warning icon and OK.
void ShowCaseMessage(QWidget* parent, const QString& text);

// @brief What leaving the program compares of a case: digests of the file that saving it
// would write, whole and with its results emptied. Both empty when it cannot be saved.
struct CaseDigest {
    QByteArray inputs;  // parameters, choices, comment and observed data
    QByteArray whole;   // the same with the results
};
CaseDigest DigestCase(const ModelState& state);

// @brief A case when it matched a file of the user's: as it was, and as the parameter pages
// give it back once shown and left without an edit (they empty the parts of the model that
// are not in use), so that looking at the pages changes nothing.
struct SavedCase {
    CaseDigest asSaved;
    CaseDigest asPagesGiveItBack;
};
SavedCase DigestSavedCase(const ModelState& state);

// True when a case of digest `now` holds work that the file of digest `saved` lacks: other
// inputs, or results that differ. A case whose results were emptied since has lost nothing
// that the file lacks. A digest that could not be made counts as changed.
bool CaseChangedSince(const CaseDigest& now, const CaseDigest& saved);
bool CaseChangedSince(const CaseDigest& now, const SavedCase& saved);
