// How long a test waits for what the event loop or another process brings about, and the one
// way it waits.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Generous bound in milliseconds: a loaded machine may keep a test waiting, and only the
// condition waited for decides the outcome, never the time it took.
inline constexpr int kEventWaitMs = 60000;

// Runs the event loop (deferred deletions included) until `condition` holds, at most
// kEventWaitMs. When the bound passes first, the test fails, naming the condition and the
// bound, and the function it stands in returns: a helper that waits is called under
// ASSERT_NO_FATAL_FAILURE. Further text may be streamed into it as into ASSERT_TRUE.
#define ASSERT_EVENTUALLY(condition)                                                                                   \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return (condition); }, kEventWaitMs))                                  \
        << "waited " << kEventWaitMs << " ms in vain for: " #condition
