// A limit on the address space of this process, as `prlimit --as` sets one on a running
// program: what the process holds now plus a headroom. Allocations beyond it fail as when
// memory has run out, in the C library's allocator as in operator new.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace testsupport {

// @brief Limits the address space (RLIMIT_AS) to what the process holds while it is made
// (VmSize) plus `headroom` bytes, and lifts the limit when it goes. Only the soft limit is
// lowered, so that it can be raised again.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t headroom)
    {
        if (getrlimit(RLIMIT_AS, &m_before) != 0)
            return;
        const rlim_t held = HeldBytes();
        if (held == 0)
            return;
        rlimit limit = m_before;
        limit.rlim_cur = held + headroom;
        m_set = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_AS, &m_before);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    // Whether the limit was set.
    bool Set() const { return m_set; }

private:
    // The address space the process holds, in bytes; 0 when it cannot be read.
    static rlim_t HeldBytes()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                return rlim_t(std::stoull(line.substr(7))) * 1024;
        return 0;
    }

    rlimit m_before{};
    bool m_set = false;
};

}  // namespace testsupport
