#include "stopword.h"

namespace pmsd {

std::int32_t engineStopFlag = 0;

}  // namespace pmsd
