/*
 * Hands out the one graph state, built on the first call and kept until the program ends.
 */
#include "graphstate.h"

GraphRunState& GraphRun()
{
    static GraphRunState state;
    return state;
}
