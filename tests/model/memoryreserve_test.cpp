// The memory reserve: an allocation that fails lets it go and is tried again; once it is gone,
// a failure throws; it is taken again once memory allows.
#include "allocationcount.h"
#include "memoryreserve.h"

#include <gtest/gtest.h>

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

class MemoryReserveTest : public ::testing::Test {
protected:
    void SetUp() override { InstallMemoryReserve(kReserve); }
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

}  // namespace
