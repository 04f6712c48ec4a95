/*
 * Keeps the program's single hook set in a function-local static.
 */
#include "FrameHooks.h"

FrameHooks& Hooks()
{
    static FrameHooks hooks;
    return hooks;
}
