// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every GoogleTest program of the suite: GoogleTest's own, but for the exit code of a
// program whose cases passed only in part because the others skipped.
#include "support/runs/skipped_cases.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return vorbel::testing::exitCode(failed,
                                     ::testing::UnitTest::GetInstance()->skipped_test_count());
}
