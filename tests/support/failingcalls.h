// System calls that fail on demand, for the files of one folder: this test program's own open(2),
// fstat(2), flock(2), rename(2), link(2) and mkdir(2) stand in for the system's (as its write does in
// fillingdisk.h) and, while a FailingCalls lives, number the calls of the chosen kinds on files in
// that folder and make the chosen ones fail, or run something just before one of them. Every other
// call goes to the system unchanged.
#pragma once

#include <QString>

#include <functional>
#include <vector>

/// @brief While it lives, the calls of the kinds in `calls` on files in `folder` (a path in it,
/// or an open file of it) are numbered from 1 in the order they are made: the call numbered
/// `first` fails with `error`, and with `onward` so does every one after it. A `first` of 0 fails
/// none: the calls are only counted.
class FailingCalls {
public:
    enum Call : unsigned { Open = 1, Fstat = 2, Flock = 4, Rename = 8, Link = 16, Mkdir = 32 };

    FailingCalls(const QString& folder, unsigned calls, int first, bool onward, int error);
    /// The same, with the calls numbered in `failing` failing, and no other.
    FailingCalls(const QString& folder, unsigned calls, std::vector<int> failing, int error);
    /// From now on, `seen` is told the number of each call numbered, on the thread of the call,
    /// before the call is made or fails. It must not make such a call itself.
    void OnEachCall(std::function<void(int number)> seen);
    /// From now on, every call of the kinds in `calls` (none of those numbered) on files in the
    /// folder fails with `error`, as where the file system lacks what they do.
    void Refuse(unsigned calls, int error);
    ~FailingCalls();
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;
    /// Runs `action` just before the call numbered `number` is made (or fails), as another process
    /// could act between two steps; the calls `action` makes itself are neither numbered nor failed.
    void RunBefore(int number, std::function<void()> action);
    /// Calls numbered so far.
    int Seen() const;
    /// Calls failed so far.
    int Failed() const;

private:
    std::function<void(int)> m_seen;
};
