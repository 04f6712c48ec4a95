// The memory reserve: an allocation that fails lets it go and is tried again; once it is gone,
// a failure throws; it is taken again once memory allows. The room for messages: lent to a
// message, it is memory the C library's allocator gets under an address-space limit.
#include "AddressSpaceLimit.h"
#include "allocationcount.h"
#include "memoryreserve.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

namespace {

constexpr std::size_t kReserve = 1024 * 1024;
// Allocations of this size or more are refused: more than the test framework's own.
constexpr std::size_t kRefused = 64 * 1024;

// Allocates a block of kRefused bytes and writes to it, so that the allocation is made.
std::unique_ptr<char[]> Block()
{
    auto block = std::make_unique<char[]>(kRefused);
    block[kRefused - 1] = 1;
    return block;
}

constexpr std::size_t kRoom = 16 * 1024 * 1024;

class MemoryReserveTest : public ::testing::Test {
protected:
    void SetUp() override { InstallMemoryReserve(kReserve, kRoom); }
    void TearDown() override { std::set_new_handler(nullptr); }
};

TEST_F(MemoryReserveTest, AFailureLetsTheReserveGoAndTheAllocationIsMade)
{
    ASSERT_TRUE(MemoryReserveHeld());
    std::unique_ptr<char[]> made;
    {
        const RefuseAllocations once(kRefused, 1, RefuseAllocations::Retries::Granted);
        made = Block();
        EXPECT_EQ(once.Refused(), 1u);
    }
    EXPECT_NE(made, nullptr);
    EXPECT_FALSE(MemoryReserveHeld());
    EXPECT_TRUE(RenewMemoryReserve());
    EXPECT_TRUE(MemoryReserveHeld());
}

TEST_F(MemoryReserveTest, AFailureThrowsOnceTheReserveIsGoneAndTheReserveComesBackWhenMemoryAllows)
{
    {
        // More than the reserve frees: the failure reaches the caller, without the reserve.
        const RefuseAllocations none(kRefused);
        EXPECT_THROW(Block(), std::bad_alloc);
        EXPECT_FALSE(MemoryReserveHeld());
        // While memory stays short, the reserve cannot be taken again, and a failure on another
        // thread throws there too.
        EXPECT_FALSE(RenewMemoryReserve());
        bool thrown = false;
        std::unique_ptr<char[]> made;
        std::thread([&] {
            try {
                made = Block();
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        }).join();
        EXPECT_TRUE(thrown);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_TRUE(RenewMemoryReserve());
    EXPECT_TRUE(MemoryReserveHeld());
}

TEST_F(MemoryReserveTest, AFailureThatFindsTheReserveLetGoForAnotherThreadIsTriedAgain)
{
    // Two threads fail at once: the other one's failure lets the reserve go first.
    std::thread([] { std::get_new_handler()(); }).join();
    ASSERT_FALSE(MemoryReserveHeld());
    std::unique_ptr<char[]> made;
    {
        // Room again once the reserve is gone: this thread's allocation, refused before, fits.
        const RefuseAllocations once(kRefused, 1, RefuseAllocations::Retries::Granted);
        EXPECT_NO_THROW(made = Block());
        EXPECT_EQ(once.Refused(), 1u);
    }
    EXPECT_NE(made, nullptr);
    {
        // Nothing let go since: a failure throws at once.
        const RefuseAllocations none(kRefused);
        EXPECT_THROW(Block(), std::bad_alloc);
        EXPECT_EQ(none.Refused(), 1u);
    }
    EXPECT_TRUE(RenewMemoryReserve());
}

TEST_F(MemoryReserveTest, WhileAMessageHasTheRoomNothingIsTakenBackAndAfterItTheRoomIs)
{
    ASSERT_TRUE(MessageRoomHeld());
    // An allocation failed: the reserve is let go.
    std::get_new_handler()();
    ASSERT_FALSE(MemoryReserveHeld());
    {
        const MessageRoom room;
        EXPECT_TRUE(MessageHasTheRoom());
        EXPECT_FALSE(MessageRoomHeld());
        {
            // A message over the message.
            const MessageRoom over;
        }
        EXPECT_FALSE(MessageRoomHeld());
        // As the message's own event loop does when it waits.
        EXPECT_FALSE(RenewMemoryReserve());
        EXPECT_FALSE(MemoryReserveHeld());
        EXPECT_FALSE(MessageRoomHeld());
    }
    EXPECT_FALSE(MessageHasTheRoom());
    EXPECT_TRUE(MessageRoomHeld());
    EXPECT_TRUE(RenewMemoryReserve());
    EXPECT_TRUE(MemoryReserveHeld());
}

// What the process checks under its address-space limit: told on the standard error without
// allocating, as allocations may fail there.
bool Check(bool holds, const char* what)
{
    if (!holds)
        std::fputs(what, stderr);
    return holds;
}

// Blocks of the C library's allocator, together most of the room: each a mapping of its own, far
// over its mmap threshold, which no free space of its heap serves.
constexpr std::size_t kBlock = 4 * 1024 * 1024;
// The headroom of the limit: less than a block.
constexpr std::size_t kHeadroom = 1024 * 1024;
using Blocks = std::array<void*, 3>;

bool MallocBlocks(Blocks& blocks)
{
    bool all = true;
    for (void*& block : blocks) {
        block = std::malloc(kBlock);
        all = all && block != nullptr;
    }
    return all;
}

void FreeBlocks(Blocks& blocks)
{
    for (void*& block : blocks) {
        std::free(block);
        block = nullptr;
    }
}

// Under a limit just above what the process holds: what a message takes from the C library,
// which the reserve does not serve, it gets from the room lent to it; the room is taken back,
// before the reserve, once the message has given its memory back.
bool LendTheRoomUnderALimit()
{
    const testsupport::AddressSpaceLimit limit(kHeadroom);
    bool ok = Check(limit.Set(), "the limit could not be set\n");
    Blocks blocks{};
    ok = Check(!MallocBlocks(blocks), "the C library got its blocks without the room\n") && ok;
    FreeBlocks(blocks);
    {
        const MessageRoom room;
        ok = Check(MallocBlocks(blocks), "the C library did not get its blocks from the room\n") && ok;
    }
    // The message keeps its memory: the room cannot come back, and the reserve, which a
    // failure let go, is not taken in its place.
    ok = Check(!MessageRoomHeld(), "the room came back while its memory was taken\n") && ok;
    std::get_new_handler()();
    ok = Check(!RenewMemoryReserve() && !MemoryReserveHeld(), "the reserve was taken before the room\n") && ok;
    FreeBlocks(blocks);
    ok = Check(RenewMemoryReserve() && MessageRoomHeld() && MemoryReserveHeld(),
               "the room and the reserve did not come back\n")
         && ok;
    return ok;
}

TEST_F(MemoryReserveTest, TheRoomLentToAMessageServesTheCLibraryUnderAnAddressSpaceLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer's allocator ends the process when an allocation fails.";
#endif
    // In a process of its own, which the limit ends with, started afresh: a forked one keeps
    // the C library's arenas of the threads of the tests before, whose reserved space serves
    // an allocation that finds no room in the process's own arena.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(LendTheRoomUnderALimit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A reserve larger than the headroom of the limit, so that what it frees is told from the room
// and the headroom.
constexpr std::size_t kLargeReserve = 8 * 1024 * 1024;

// Under a limit just above what the process holds: a room asked for more address space than
// the room and the headroom hold, as a dialog that starts a thread asks for, gets it by letting
// the reserve go, and the C library gets it while the room lives; more than the reserve adds
// cannot be had. The room and the reserve come back once it has gone.
bool AskMoreThanTheRoomUnderALimit()
{
    // The fixture's reserve goes, and the larger one is taken in its place.
    std::get_new_handler()();
    InstallMemoryReserve(kLargeReserve, kRoom);
    const testsupport::AddressSpaceLimit limit(kHeadroom);
    bool ok = Check(limit.Set(), "the limit could not be set\n");
    {
        const MessageRoom room(kRoom);
        ok = Check(room.Holds() && MemoryReserveHeld(), "the room did not hold its own size by itself\n") && ok;
    }
    const std::size_t beyondTheRoom = kRoom + kHeadroom + kLargeReserve / 2;
    {
        const MessageRoom room(beyondTheRoom);
        ok = Check(room.Holds() && !MemoryReserveHeld(), "the reserve was not let go for the room\n") && ok;
        void* block = std::malloc(beyondTheRoom - kHeadroom);
        ok = Check(block != nullptr, "the C library did not get what the room holds\n") && ok;
        std::free(block);
        ok = Check(!RenewMemoryReserve() && !MemoryReserveHeld(), "the reserve came back while the room was lent\n")
             && ok;
    }
    ok = Check(RenewMemoryReserve() && MessageRoomHeld() && MemoryReserveHeld(),
               "the room and the reserve did not come back\n")
         && ok;
    {
        const MessageRoom room(kRoom + kHeadroom + 2 * kLargeReserve);
        ok = Check(!room.Holds(), "more than there is was held\n") && ok;
    }
    ok = Check(RenewMemoryReserve() && MessageRoomHeld() && MemoryReserveHeld(),
               "the room and the reserve did not come back after a room that could not be had\n")
         && ok;
    return ok;
}

TEST_F(MemoryReserveTest, ARoomAskedForMoreThanItHoldsLetsTheReserveGoForItUnderAnAddressSpaceLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer's allocator ends the process when an allocation fails.";
#endif
    // In a process of its own, as the test above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(AskMoreThanTheRoomUnderALimit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Each way the reserve is let go notes that memory ran short, and nothing before it does: an
// allocation that fails, and a room asked for more address space than there is without the
// reserve. Each in a process of its own, where nothing ran short before.
bool LetGoByAFailedAllocation()
{
    bool ok = Check(!MemoryRanShort(), "memory was noted short before anything ran short\n");
    {
        const RefuseAllocations once(kRefused, 1, RefuseAllocations::Retries::Granted);
        ok = Check(Block() != nullptr, "the allocation was not made\n") && ok;
    }
    return Check(MemoryRanShort(), "the failed allocation was not noted\n") && ok;
}

bool LetGoForARoom()
{
    bool ok = Check(!MemoryRanShort(), "memory was noted short before anything ran short\n");
    InstallMemoryReserve(kLargeReserve, kRoom);
    const testsupport::AddressSpaceLimit limit(kHeadroom);
    ok = Check(limit.Set(), "the limit could not be set\n") && ok;
    {
        const MessageRoom room(kRoom);
        ok = Check(!MemoryRanShort(), "a room that the address space holds was noted as a shortage\n") && ok;
    }
    {
        const MessageRoom room(kRoom + kHeadroom + kLargeReserve / 2);
        ok = Check(!MemoryReserveHeld(), "the reserve was not let go for the room\n") && ok;
    }
    return Check(MemoryRanShort(), "the reserve let go for the room was not noted\n") && ok;
}

TEST_F(MemoryReserveTest, LettingTheReserveGoNotesThatMemoryRanShort)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer's allocator ends the process when an allocation fails.";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(LetGoByAFailedAllocation() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(_exit(LetGoForARoom() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
