#include "memoryreserve.h"

#include <sys/mman.h>

#include <atomic>
#include <mutex>
#include <new>

namespace {

std::atomic<char*> g_reserve{nullptr};
// Set for good once memory ran short; read by a handler of a fatal signal.
std::atomic<bool> g_ranShort{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");
std::atomic<std::size_t> g_reserveBytes{0};
// Held while the reserve is let go, and while a failure looks whether it has been: a failure
// that finds it gone then knows that its memory is free again.
std::mutex g_lettingGo;
// How many times the reserve has been let go, and the count this thread last tried an
// allocation again after.
std::size_t g_letGo = 0;
thread_local std::size_t t_letGoSeen = 0;

// Called by operator new, on any thread, when an allocation fails.
void LetReserveGo()
{
    NoteMemoryShort();
    const std::lock_guard lock(g_lettingGo);
    if (char* reserve = g_reserve.exchange(nullptr)) {
        delete[] reserve;
        t_letGoSeen = ++g_letGo;
        return;
    }
    // Two threads can fail at once: the one that comes second finds the reserve gone, let go for
    // the first, and its allocation may fit now too. It is tried once more after each time the
    // reserve was let go; only a failure with nothing let go since reaches the caller.
    if (g_letGo != t_letGoSeen) {
        t_letGoSeen = g_letGo;
        return;
    }
    throw std::bad_alloc();
}

// The room for messages: address space mapped for reading and writing and never touched, so
// that it holds no pages but counts against the process's address-space limit (and against
// the system's commit limit, where that is kept strictly) as the C library's own blocks do.
// Guarded by g_roomLock, as reads on other threads may take the reserve again meanwhile.
std::mutex g_roomLock;
void* g_room = nullptr;
std::size_t g_roomBytes = 0;
int g_messagesWithRoom = 0;

// Takes the room when it is not held; true when it is held. Under g_roomLock, with a size.
bool TakeRoom()
{
    if (g_room == nullptr) {
        void* room = mmap(nullptr, g_roomBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room != MAP_FAILED)
            g_room = room;
    }
    return g_room != nullptr;
}

// True when `bytes` of address space can be had from the system now: they are mapped as the room
// is, and given back at once, where the C library's allocator finds them.
bool AddressSpaceFor(std::size_t bytes)
{
    void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    munmap(probe, bytes);
    return true;
}

// Takes the reserve when it is not held; true when it is held.
bool TakeReserve()
{
    if (MemoryReserveHeld())
        return true;
    // Work that memory ran short for takes the reserve back, installed or not: none is taken
    // before one is installed.
    if (g_reserveBytes.load() == 0)
        return false;
    // Never touched, so it takes address space and no pages until it is let go.
    char* reserve = new (std::nothrow) char[g_reserveBytes.load()];
    if (reserve == nullptr)
        return false;
    char* none = nullptr;
    if (!g_reserve.compare_exchange_strong(none, reserve))
        delete[] reserve;
    return true;
}

}  // namespace

void InstallMemoryReserve(std::size_t bytes, std::size_t roomBytes)
{
    {
        const std::lock_guard lock(g_roomLock);
        if (g_room != nullptr && roomBytes != g_roomBytes) {
            munmap(g_room, g_roomBytes);
            g_room = nullptr;
        }
        g_roomBytes = roomBytes;
    }
    g_reserveBytes = bytes;
    std::set_new_handler(LetReserveGo);
    RenewMemoryReserve();
}

bool MemoryReserveHeld() { return g_reserve.load() != nullptr; }

void NoteMemoryShort() { g_ranShort.store(true); }

bool MemoryRanShort() { return g_ranShort.load(); }

bool MessageRoomHeld()
{
    const std::lock_guard lock(g_roomLock);
    return g_room != nullptr;
}

bool MessageHasTheRoom()
{
    const std::lock_guard lock(g_roomLock);
    return g_messagesWithRoom > 0;
}

bool RenewMemoryReserve()
{
    {
        const std::lock_guard lock(g_roomLock);
        if (g_messagesWithRoom > 0)
            return false;
        // The room comes first: without it a message that tells of a shortage can end the
        // program, without the reserve a command is only refused sooner.
        if (g_roomBytes != 0 && !TakeRoom())
            return false;
    }
    return TakeReserve();
}

MessageRoom::MessageRoom()
{
    const std::lock_guard lock(g_roomLock);
    if (g_messagesWithRoom++ == 0 && g_room != nullptr) {
        munmap(g_room, g_roomBytes);
        g_room = nullptr;
    }
}

MessageRoom::MessageRoom(std::size_t bytes) : MessageRoom()
{
    if (bytes == 0 || AddressSpaceFor(bytes))
        return;
    // The reserve serves a command that finds memory short part way; here the shortage is known
    // before the command starts, in the C library's memory, which the reserve cannot serve
    // unless it is let go. While the room is lent, nothing takes the reserve again.
    {
        const std::lock_guard lock(g_lettingGo);
        if (char* reserve = g_reserve.exchange(nullptr)) {
            NoteMemoryShort();
            delete[] reserve;
            ++g_letGo;
        }
    }
    m_holds = AddressSpaceFor(bytes);
}

MessageRoom::~MessageRoom()
{
    const std::lock_guard lock(g_roomLock);
    if (--g_messagesWithRoom == 0 && g_roomBytes != 0)
        TakeRoom();
}
