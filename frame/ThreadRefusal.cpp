/*
 * Keeps a per-thread count of live RefusalHandledHere objects, so nested scopes stay active until
 * the outermost ends.
 */
#include "ThreadRefusal.h"

namespace {
thread_local int t_handledDepth = 0;
}

RefusalHandledHere::RefusalHandledHere() { ++t_handledDepth; }

RefusalHandledHere::~RefusalHandledHere() { --t_handledDepth; }

bool RefusalHandledHere::Active() { return t_handledDepth > 0; }
