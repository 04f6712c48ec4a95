// The program's own pthread_create: the executable exports it, so the dynamic linker binds Qt's
// and the C++ library's calls to it ahead of the C library's. It makes every thread as the next
// definition does and hands each refusal to ThreadRefused, which ends a start that cannot go on
// without the thread; Qt itself only warns and goes on. A refusal for want of resources (the
// stack's memory or address space) is noted as memory run short, which a later crash of the start
// then tells. A thread made during the start is given an alternate stack for the handler of a
// crash (WithAlternateStack).
#include "ProgramMain.h"
#include "StartCrashes.h"
#include "memoryreserve.h"

#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace {
using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    static const auto next = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    const ThreadRoutine routine = WithAlternateStack({start, argument});
    const int error = next(thread, attributes, routine.Start, routine.Argument);
    if (error == EAGAIN)
        NoteMemoryShort();
    if (error != 0)
        ThreadRefused(error);
    return error;
}
