// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// What the system the tests run on lets them do, said once for every test: a case that Windows
// cannot have carries it as a property, and the table of cases leaves it out there.
namespace vorbel::testing {

#ifdef Q_OS_WIN
inline constexpr bool OnWindows = true;
#else
inline constexpr bool OnWindows = false;
#endif

// The rows of a table that this system can have: on Windows those not marked as Linux's alone.
template <class Row> [[nodiscard]] std::vector<Row> rowsHere(std::vector<Row> rows) {
    if (OnWindows)
        std::erase_if(rows, [](const Row& row) { return row.linuxOnly; });
    return rows;
}

} // namespace vorbel::testing
