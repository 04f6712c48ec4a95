/*
 * Makes the one ModelState and the one WindowRefs on their first call, and keeps them until the
 * program exits.
 */
#include "modelstate.h"

ModelState& Model()
{
    static ModelState state;
    return state;
}

WindowRefs& Windows()
{
    static WindowRefs refs;
    return refs;
}
