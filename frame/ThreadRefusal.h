// Threads the system refuses: those the program's own code goes on without, and all others.
#pragma once

// @brief While it lives, a thread that the system refuses to the code running on this thread is
// one that code goes on without (a copy done on this thread instead, a pool with fewer
// threads): its refusal is handled where it happens. Nests.
class RefusalHandledHere {
public:
    RefusalHandledHere();
    ~RefusalHandledHere();
    RefusalHandledHere(const RefusalHandledHere&) = delete;
    RefusalHandledHere& operator=(const RefusalHandledHere&) = delete;

    // True while a RefusalHandledHere lives on the calling thread.
    static bool Active();
};
