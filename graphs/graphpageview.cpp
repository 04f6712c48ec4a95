/*
 * Returns the open graph window of a kind as its page view, or null when the kind is out of range
 * or the window is not one.
 */
#include "graphpageview.h"

#include "modelstate.h"

GraphPageView* GraphPageOf(int kind)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return nullptr;
    return dynamic_cast<GraphPageView*>(Windows().GraphWindow[std::size_t(kind)].data());
}
