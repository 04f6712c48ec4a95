// An engine library whose simulation returns at once as if it had finished, having appended
// nothing to the working model file.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int32_t dllCALC(int32_t (*)(int32_t), int32_t (*)(double)) { return 0; }

__attribute__((visibility("default"))) void dllCStop(const int16_t*) {}
}
