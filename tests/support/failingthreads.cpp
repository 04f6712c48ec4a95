/*
 * Stands in for pthread_create: while a FailingThreads is armed, it numbers each thread asked for
 * and returns EAGAIN without making the chosen ones; every other request goes to the next
 * pthread_create, found through dlsym. All the state is atomic and needs no lock.
 */
#include "failingthreads.h"

#include <atomic>
#include <cerrno>
#include <limits>

#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<int> g_first{0};
std::atomic<int> g_last{0};
std::atomic<bool (*)()> g_alsoWhen{nullptr};
std::atomic<int> g_asked{0};

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

// Found by the dynamic linker before the C library's, for Qt's threads as for the test's own.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    static const auto create = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    if (g_armed.load()) {
        // Counting happens only while armed, from 0 as the constructor reset it.
        const int number = ++g_asked;
        const int first = g_first.load();
        bool (* const alsoWhen)() = g_alsoWhen.load();
        // With first 2 and last 4, threads 2, 3 and 4 are refused; a first of 0 refuses none by
        // number, though alsoWhen still applies.
        if ((first != 0 && number >= first && number <= g_last.load()) || (alsoWhen != nullptr && alsoWhen()))
            return EAGAIN;
    }
    return create(thread, attributes, start, argument);
}

FailingThreads::FailingThreads(int first, bool onward)
    : FailingThreads(first, onward ? std::numeric_limits<int>::max() : first, nullptr)
{
}

FailingThreads::FailingThreads(int first, int last, bool (*alsoWhen)())
{
    g_first = first;
    g_last = last;
    g_alsoWhen = alsoWhen;
    g_asked = 0;
    // Set last, so a thread asked for sees the new range.
    g_armed = true;
}

FailingThreads::~FailingThreads() { g_armed = false; }

int FailingThreads::Asked() const { return g_asked.load(); }
