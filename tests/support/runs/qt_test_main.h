// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/runs/skipped_cases.h"

#include <QTest>

// QtTest counts skipped cases only for its report, so a case that cannot provoke its fault says
// so through VORBEL_QSKIP, which counts it too, and the program ends through VORBEL_QTEST_MAIN,
// which QTEST_MAIN is but for the exit code.
namespace vorbel::testing {

inline int& skippedQtCases() {
    static int count = 0;
    return count;
}

} // namespace vorbel::testing

#define VORBEL_QSKIP(why)                                                                          \
    do {                                                                                           \
        ++vorbel::testing::skippedQtCases();                                                       \
        QSKIP(why);                                                                                \
    } while (false)

#define VORBEL_QTEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[]) {                                                             \
        QTest::Internal::callInitMain<TestObject>();                                               \
        QTEST_MAIN_SETUP()                                                                         \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        const int failed = QTest::qExec(&tc, argc, argv);                                          \
        return vorbel::testing::exitCode(failed, vorbel::testing::skippedQtCases());               \
    }
