// Loaded into a program ahead of the C library (LD_PRELOAD): the threads numbered
// PERMSIM_REFUSED_THREAD to PERMSIM_REFUSED_THROUGH (from 1, in the order the program asks for
// them; only the first when the second is not set) are refused, as the system refuses them when
// memory is short, and so is every thread asked for once the file PERMSIM_REFUSED_ONCE exists;
// every other thread is made.
#include "failingthreads.h"

#include <QtGlobal>

#include <cstdlib>

#include <unistd.h>

namespace {

bool FileThere()
{
    static const char* const path = std::getenv("PERMSIM_REFUSED_ONCE");
    return path != nullptr && ::access(path, F_OK) == 0;
}

int First() { return qEnvironmentVariableIntValue("PERMSIM_REFUSED_THREAD"); }

// Lives as long as the program: made when the library is loaded, before the program's main().
const FailingThreads g_refused(First(),
                               qEnvironmentVariableIsSet("PERMSIM_REFUSED_THROUGH")
                                   ? qEnvironmentVariableIntValue("PERMSIM_REFUSED_THROUGH")
                                   : First(),
                               FileThere);

}  // namespace
