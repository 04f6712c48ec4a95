// The memory a step of a test takes at its peak, from the kernel's counters of this process:
// the resident size now, and the high-water mark since the last reset. Each test runs in a
// process of its own, so other tests never count.
#pragma once

#include <fstream>
#include <string>

namespace peakmemory {

// A field of /proc/self/status in bytes, or -1 when it cannot be read.
inline long long StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size())) * 1024;
    }
    return -1;
}

// Resets the high-water mark to the resident size now; false when the kernel does not allow it.
inline bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// @brief Measures from its making how far the resident size rose at its peak.
class PeakRise {
public:
    PeakRise() : m_valid(ResetPeak()), m_start(StatusBytes("VmRSS")) {}
    // False when the counters cannot be reset or read: the caller then asserts nothing.
    bool Valid() const { return m_valid && m_start >= 0 && StatusBytes("VmHWM") >= 0; }
    long long Bytes() const { return StatusBytes("VmHWM") - m_start; }

private:
    bool m_valid;
    long long m_start;
};

}  // namespace peakmemory
