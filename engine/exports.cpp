#include "pmsd600.h"
