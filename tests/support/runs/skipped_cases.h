// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A test program whose cases all passed but some of which could not provoke their fault ends with
// SkippedExitCode, which CTest reports as skipped rather than passed; one with a failure ends as
// a failure, whatever else skipped.
namespace vorbel::testing {

inline constexpr int SkippedExitCode = 77;

// How a test program ends, from how many of its cases failed and how many skipped.
[[nodiscard]] constexpr int exitCode(int failed, int skipped) {
    return failed != 0 ? 1 : skipped != 0 ? SkippedExitCode : 0;
}

} // namespace vorbel::testing
