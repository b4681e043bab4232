// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

// QTRY_VERIFY and QTRY_COMPARE, but waiting in Qt's own code: from Qt 6.8 on, those macros narrow
// the timeout's 64-bit count to int in the code they expand into, which -Wconversion rejects. Each
// handles events for up to five seconds until the condition holds, then checks it once more.
#define VORBEL_QTRY_VERIFY(expr)                                                                   \
    do {                                                                                           \
        static_cast<void>(QTest::qWaitFor([&] { return static_cast<bool>(expr); }));               \
        QVERIFY(expr);                                                                             \
    } while (false)

#define VORBEL_QTRY_COMPARE(actual, expected)                                                      \
    do {                                                                                           \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }));                \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
