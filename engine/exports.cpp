// The library's exports: thin wrappers over the engine's internal API.
#include "pmsd600.h"

#include "stopword.h"

extern "C" {

void dllCStop(const int16_t* stopWord)
{
    if (stopWord)
        pmsd::engineStopFlag = *stopWord;
}

}
