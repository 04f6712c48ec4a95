#include "modelstate.h"
