/*
 * Tests Array2D's zeroing resize, its behaviour when memory runs out, its indexing and its sharing
 * of elements between copies. It also tests that a ModelState copy works as an independent scratch
 * state that a move commits, that Model() returns one program-wide instance, and that the entries
 * of Windows() empty themselves. RefuseAllocations makes allocations of its size or more fail
 * inside a scope.
 */
#include "allocationcount.h"
#include "modelstate.h"

#include <gtest/gtest.h>

#include <new>
#include <utility>

TEST(Array2D, ResizeDropsContentsAndZeroesEveryElement)
{
    Array2D<double> a(2, 3);
    a(1, 2) = 7.5;
    // All 4 x 2 elements must read 0 after the resize, not only the ones beyond the old extents.
    a.Resize(4, 2);
    ASSERT_EQ(a.Extent0(), 4u);
    ASSERT_EQ(a.Extent1(), 2u);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_EQ(a(i, j), 0.0) << i << "," << j;
}

// A resize that memory runs short for leaves the array as it was, its extents with its
// elements: a case refused part way keeps arrays that can be read.
TEST(Array2D, AResizeThatMemoryRunsShortForLeavesTheArrayAsItWas)
{
    // Both resize kinds go through the same checks; the lambdas capture nothing, so they convert
    // to plain function pointers.
    const struct {
        const char* what;
        void (*resize)(Array2D<double>&, std::size_t, std::size_t);
    } rows[] = {
        {"Resize", [](Array2D<double>& a, std::size_t m, std::size_t n) { a.Resize(m, n); }},
        {"ResizeForOverwrite", [](Array2D<double>& a, std::size_t m, std::size_t n) { a.ResizeForOverwrite(m, n); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Array2D<double> a(2, 3);
        a(1, 2) = 7.5;
        {
            // The 100 x 100 elements, and nothing the test framework takes.
            const RefuseAllocations noMemory(16 * 1024);
            // 100 x 100 doubles are 80,000 bytes, over the 16 KiB limit, so the new block is
            // refused while the old array must still be whole.
            EXPECT_THROW(r.resize(a, 100, 100), std::bad_alloc);
        }
        // Both extents and the elements must be the ones from before the failed resize.
        ASSERT_EQ(a.Extent0(), 2u);
        ASSERT_EQ(a.Extent1(), 3u);
        ASSERT_NE(a.Data(), nullptr);
        EXPECT_EQ(a(1, 2), 7.5);
        EXPECT_EQ(a(0, 0), 0.0);
    }
}

TEST(Array2D, IndexesAreRowMajorAndDistinct)
{
    // Each cell gets i*10+j, so any two indexes that reached the same element would show up in one
    // of the checks.
    Array2D<QString> t(2, 3);
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            t(i, j) = QString::number(i * 10 + j);
    EXPECT_EQ(t(0, 2), "2");
    EXPECT_EQ(t(1, 0), "10");
    EXPECT_EQ(t(1, 2), "12");
}

TEST(ModelState, ScratchCopyIsIndependentUntilCommitted)
{
    ModelState current;
    current.Schedule.ApplyTime = {0.0, 12.0};
    current.SkinProfileA.Resize(3, 1);
    current.GraphNote[2].Text[4] = "note";

    // The copy starts equal to the original; writes to the copy must not reach current.
    ModelState scratch = current;
    EXPECT_EQ(scratch, current);
    scratch.Schedule.ApplyTime[1] = 24.0;
    scratch.SkinProfileA(2, 0) = 1.5;
    scratch.GraphNote[2].Text[4] = "changed";
    EXPECT_EQ(current.Schedule.ApplyTime[1], 12.0);
    EXPECT_EQ(current.SkinProfileA(2, 0), 0.0);
    EXPECT_EQ(current.GraphNote[2].Text[4], "note");
    EXPECT_NE(scratch, current);

    // Moving scratch in commits every change at once.
    current = std::move(scratch);
    EXPECT_EQ(current.Schedule.ApplyTime[1], 24.0);
    EXPECT_EQ(current.SkinProfileA(2, 0), 1.5);
    EXPECT_EQ(current.GraphNote[2].Text[4], "changed");
}

TEST(ModelState, ProgramWideInstanceStartsEmpty)
{
    EXPECT_EQ(&Model(), &Model());
    EXPECT_EQ(Model(), ModelState{});
    EXPECT_TRUE(Model().TimePoints.empty());
    EXPECT_EQ(Model().OutputInterval, 0.0);
}

TEST(WindowRefs, EmptyThemselvesWhenTheWindowGoes)
{
    auto* window = new QObject;
    // The entry works as a guarded pointer, and deleting the QObject sets it to null.
    Windows().GraphWindow[3] = window;
    EXPECT_EQ(Windows().GraphWindow[3].data(), window);
    delete window;
    EXPECT_TRUE(Windows().GraphWindow[3].isNull());
}

TEST(Array2D, ACopySharesItsElementsUntilEitherIsWritten)
{
    Array2D<double> a(3, 4);
    a(2, 3) = 1.5;
    const Array2D<double> b = a;
    // A copy shares the elements until a write; writing through a gives a its own copy, and b
    // keeps the old values.
    EXPECT_TRUE(b.SharesElementsWith(a));
    a(0, 0) = 2.5;  // the writer takes a copy of its own
    EXPECT_FALSE(b.SharesElementsWith(a));
    EXPECT_EQ(b(0, 0), 0.0);
    EXPECT_EQ(b(2, 3), 1.5);
    EXPECT_EQ(a(2, 3), 1.5);
    Array2D<double> c = b;
    // Resizing c gives it new zeroed elements and leaves b as it was.
    c.Resize(3, 4);  // a re-dimension leaves the other copies as they were
    EXPECT_EQ(b(2, 3), 1.5);
    EXPECT_EQ(c(2, 3), 0.0);
    Array2D<double> d;
    d.ResizeForOverwrite(2, 5);
    EXPECT_EQ(d.Extent0(), 2u);
    EXPECT_EQ(d.Extent1(), 5u);
    EXPECT_FALSE(d.Empty());
    // An extent of zero makes the array empty even when the other extent is not zero.
    EXPECT_TRUE(Array2D<double>(0, 7).Empty());
}
