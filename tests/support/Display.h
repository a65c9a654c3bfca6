#pragma once
#include <cstdlib>

#include <gtest/gtest.h>

namespace br::test {

// Whether a window can be opened (an X or Wayland display is set).
inline bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Set by scripts/test, which runs every test under a virtual display: a picture test that finds
// no display there fails instead of skipping.
inline bool DisplayRequired() {
    return std::getenv("BLADERAIL_REQUIRE_DISPLAY") != nullptr;
}

} // namespace br::test

// The first line of a picture test (or its fixture's SetUp): skips the test without a display,
// or fails it when a display is required.
#define BR_NEEDS_DISPLAY()                                                                                   \
    do {                                                                                                     \
        if (!::br::test::HasDisplay()) {                                                                     \
            if (::br::test::DisplayRequired()) FAIL() << "no display, and BLADERAIL_REQUIRE_DISPLAY is set"; \
            GTEST_SKIP() << "no display (run under xvfb-run)";                                               \
        }                                                                                                    \
    } while (0)
