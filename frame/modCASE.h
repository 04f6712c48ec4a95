// The hourglass, case file copies and the questions and messages of the case commands.
#pragma once

#include "regularfile.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;
struct ModelState;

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

// Suffixes of the names beside a working file under which WorkingFiles makes its new content,
// and keeps the file it replaces until every file is in place (or, when that file cannot be put
// back, until the working file is next replaced).
inline constexpr const char* kWorkingPartSuffix = ".part";
inline constexpr const char* kWorkingKeptSuffix = ".kept";

// @brief New working files, each made under a temporary name beside the file it replaces and
// put in place, all of them, only once every one is made: a failure on the way leaves every
// working file as it was. For the files of the working folder: they are not synced to the
// disk. The files made and not put in place are removed when this goes.
class WorkingFiles {
public:
    WorkingFiles() = default;
    ~WorkingFiles();
    WorkingFiles(const WorkingFiles&) = delete;
    WorkingFiles& operator=(const WorkingFiles&) = delete;

    // Makes the new `to` as a copy of the case file `from`. False, with the reason in
    // `message`, when either file fails.
    bool Copy(const QString& from, const QString& to, QString& message);
    // Makes the new `to` from `head` followed by what the file `from` holds beyond its first
    // `skip` bytes: a file of its own, which this program has not read. False, with the reason
    // in `message`, when either file fails.
    bool CopyWithHead(std::string_view head, const QString& from, qint64 skip, const QString& to, QString& message);
    // Makes the new `to` from `bytes`, which hold the case file `from` as it was read: the copy
    // holds what was read and checked even when `from` changed since.
    bool Write(std::string_view bytes, const QString& from, const QString& to, QString& message);
    // Makes the new `to` from `bytes`, the file BuildModelFile made of `state` with its results,
    // which must stay as it is until the file is put in place.
    bool Write(std::string_view bytes, const ModelState& state, const QString& to, QString& message);
    // Makes the new `to`, a file that holds no case (graph settings), from `bytes`.
    bool WriteSettings(std::string_view bytes, const QString& to, QString& message);
    // Puts the files made in place, in the order they were made, all or nothing: when one
    // cannot be, those put in place before it are put back. False, with the reason in `message`,
    // when one could not be. A file that could not be put back either keeps its new content, and
    // what it held stays beside it under kWorkingKeptSuffix: both are named there too, and the
    // file is no longer taken to hold what it held (casememo.h), so the next save writes it anew.
    // No working file is ever missing, and nothing is allocated from the first file kept to the
    // last put back.
    bool PutInPlace(QString& message);
    // The error (an errno) with which the last file failed to be written or put in place; 0 while
    // none failed so, as where a file could not be begun (the temporary folder replaced, the case
    // file to copy unreadable).
    int Error() const { return m_error; }

private:
    struct Made {
        QString Part;                       // the file made, reached through the folder held
        QString Target;                     // the file it replaces, as the program names it
        QString Through;                    // the same, reached through the folder held
        QString CopyOf;                     // the case file it copies, or empty
        const ModelState* Holds = nullptr;  // the case it holds whole, or null
    };
    bool MakeFile(Made made, QString& message, const std::function<int(int fd)>& write);
    std::vector<Made> m_made;
    int m_error = 0;
};

// Copies `from` onto `to` under a temporary name that is then renamed over `to`, so `to` is
// either the old file or a whole copy (one WorkingFiles::Copy put in place). False, with the
// reason in `message`, when either file fails.
bool CopyCaseFile(const QString& from, const QString& to, QString& message);
// WorkingFiles::Copy of `from` to `to` into `files` on a thread of its own while `work` runs on
// this one: the outcomes of the copy and of `work`, in that order. `work` must not touch `from`
// or `to` for writing, nor `files`.
std::pair<bool, bool> CopyCaseFileWhile(WorkingFiles& files, const QString& from, const QString& to, QString& message,
                                        const std::function<bool()>& work);

// Asks `text` in a "PERM-SIM" box with the information icon and Yes and No; true for Yes.
bool AskCaseQuestion(QWidget* parent, const QString& text);

// Tells `text` in a "PERM-SIM" box with the warning icon and OK; while a HeldCaseMessages
// lives, once the last one has gone. An empty text tells nothing: a routine that has told the
// user itself leaves its message empty.
void ShowCaseMessage(QWidget* parent, const QString& text);

// Tells, as ShowCaseMessage does, that the command `command` was not done: `notDone` says what
// was not done and why, `stays` what is as it was, and the user is asked to choose the command
// again once `reason`, named below, is mended. An empty `reason` tells nothing: the user has been
// told already (a page told which value it could not read).
void ShowCommandNotDone(QWidget* parent, const QString& notDone, const QString& stays, const QString& command,
                        const QString& reason);

// Runs `command`, whose windows and work Qt builds from the C library's memory (a dialog, a print
// job), as a message is built: in the room held back for messages, with `bytes` of address space
// made sure of first (MessageRoom). When they cannot be had, or memory runs short for the command
// all the same (std::bad_alloc), the command is refused: the memory reserve is taken back and
// `refusal()` is told over `parent`. True when the command ran to its end.
bool RunInMessageRoom(QWidget* parent, std::size_t bytes, const std::function<void()>& command,
                      const std::function<QString()>& refusal);

// @brief Holds the messages ShowCaseMessage is given while a window is being changed, such as
// a page that analyses its data when it is shown: when the last holder goes, they are told in
// order once control is back in the event loop, over their window painted as it then is, so
// that they stand over the page they speak of and not over the page before. Questions are
// asked at once: they need their answer.
class HeldCaseMessages {
public:
    HeldCaseMessages();
    ~HeldCaseMessages();
    HeldCaseMessages(const HeldCaseMessages&) = delete;
    HeldCaseMessages& operator=(const HeldCaseMessages&) = delete;
};
