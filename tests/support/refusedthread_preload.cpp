// Loaded into a program ahead of the C library (LD_PRELOAD): the thread numbered
// PERMSIM_REFUSED_THREAD (from 1, in the order the program asks for them) is refused, as the
// system refuses one when memory is short; every other thread is made.
#include "failingthreads.h"

#include <QtGlobal>

namespace {

// Lives as long as the program: made when the library is loaded, before the program's main().
const FailingThreads g_refused(qEnvironmentVariableIntValue("PERMSIM_REFUSED_THREAD"), false);

}  // namespace
