// Memory held back from the start, so that a command that finds memory short part way can still
// finish: when an allocation fails, the new-handler lets the reserve go and operator new tries
// the allocation again. The windows cannot take an allocation failure in the middle of their
// own work, so a failure must not reach them while the reserve can prevent it.
//
// The reserve serves operator new alone: the C library's allocator, which serves Qt's strings,
// pictures, fonts and windows, never calls the new-handler. A message that tells of a shortage
// is built by Qt, so a room of its own is held back for it apart from the reserve, and given
// back to the system while the message is built and shown (MessageRoom), where the C library
// finds it.
#pragma once

#include <cstddef>

/// The reserve: more than any command needs once its case has been read.
constexpr std::size_t kMemoryReserveBytes = std::size_t(64) * 1024 * 1024;
/// The room for a message: several times what the first message box of the program takes
/// from the C library to be built and shown on X11 (about a megabyte: the index of the icon
/// theme it reads, its pictures, the backing store of its window).
constexpr std::size_t kMessageRoomBytes = std::size_t(8) * 1024 * 1024;

/// @brief Takes a reserve of `bytes` and a room for messages of `roomBytes`, and installs the
/// new-handler that lets the reserve go. After the reserve is gone, the handler throws
/// std::bad_alloc, as operator new does without a handler.
void InstallMemoryReserve(std::size_t bytes = kMemoryReserveBytes, std::size_t roomBytes = kMessageRoomBytes);

/// True when the reserve is held.
bool MemoryReserveHeld();

/// Notes that memory, or the address space the program may use, ran short: an allocation failed
/// or the system refused a thread. The reserve's new-handler and the letting go of the reserve
/// note it themselves. Async-signal-safe, from any thread.
void NoteMemoryShort();

/// True once memory ran short since the program's load (NoteMemoryShort), so that a crash can
/// be told as one that memory ran short for. Async-signal-safe.
bool MemoryRanShort();

/// True when the room for messages is held: installed, not lent to a message, and taken.
bool MessageRoomHeld();

/// True while a MessageRoom lives: the room is the message's.
bool MessageHasTheRoom();

/// @brief Takes the room for messages and the reserve again, the room first, after a message or
/// an allocation let them go. True when both are held. Work that memory ran short for calls it
/// once it has given back what it took, before it tells why it stopped. While a message has the
/// room it takes nothing: the message may need all the memory there is. Does nothing before
/// InstallMemoryReserve.
bool RenewMemoryReserve();

/// @brief Lends the room held back for messages to the message built and shown while it lives:
/// its address space is given back to the system, where the C library's allocator finds it.
/// Made before the message is built and kept until it has closed; the last one to go takes
/// the room back, when memory allows (RenewMemoryReserve tries again later). UI thread.
class MessageRoom {
public:
    MessageRoom();
    /// @brief Lends the room, and makes sure that `bytes` of address space (the room's own
    /// among them) can be had while it lives: for a window of Qt's that takes more than a
    /// message, or starts a thread whose stack the system maps. When they cannot be had
    /// otherwise, the memory reserve is let go for them. Holds() tells whether they can be.
    explicit MessageRoom(std::size_t bytes);
    ~MessageRoom();
    MessageRoom(const MessageRoom&) = delete;
    MessageRoom& operator=(const MessageRoom&) = delete;
    /// False when the bytes asked for could not be had, not even with the reserve let go.
    bool Holds() const { return m_holds; }

private:
    bool m_holds = true;
};
