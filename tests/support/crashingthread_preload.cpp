// Loaded into a program ahead of the C library (LD_PRELOAD): as the program asks for the thread
// numbered PERMSIM_CRASH_THREAD (from 1, in the order asked for), it crashes as PERMSIM_CRASH_HOW
// says, as a library does whose allocation failed:
//   "SIGSEGV"  the asking thread writes through a null pointer;
//   "SIGBUS", "SIGABRT", "SIGFPE", "SIGILL"  the asking thread receives that signal;
//   "stack"    the asking thread overflows its stack;
//   "thread"   the thread is made, and an exception leaves it (std::terminate).
// Every other thread is made as usual.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include <dlfcn.h>
#include <pthread.h>

namespace {

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

int g_asked = 0;

// Takes ever more stack until the system has none to give.
int Overflow(int depth)
{
    volatile char page[4096];
    page[0] = char(depth);
    if (depth < 0)  // never: only the stack's end stops it
        return 0;
    return Overflow(depth + 1) + page[0];
}

void* Throw(void*) { throw std::bad_alloc(); }

int SignalNamed(const char* name)
{
    for (const auto& [text, signal] : {std::pair{"SIGBUS", SIGBUS}, std::pair{"SIGABRT", SIGABRT},
                                       std::pair{"SIGFPE", SIGFPE}, std::pair{"SIGILL", SIGILL}})
        if (std::strcmp(name, text) == 0)
            return signal;
    return 0;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    static const auto create = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    static const char* const chosen = std::getenv("PERMSIM_CRASH_THREAD");
    static const char* const how = std::getenv("PERMSIM_CRASH_HOW");
    if (chosen == nullptr || how == nullptr || ++g_asked != std::atoi(chosen))
        return create(thread, attributes, start, argument);
    if (std::strcmp(how, "SIGSEGV") == 0)
        *static_cast<volatile int*>(nullptr) = 0;
    else if (std::strcmp(how, "stack") == 0)
        return Overflow(0);
    else if (std::strcmp(how, "thread") == 0)
        return create(thread, attributes, Throw, nullptr);
    else if (const int signal = SignalNamed(how); signal != 0)
        std::raise(signal);
    return create(thread, attributes, start, argument);
}
