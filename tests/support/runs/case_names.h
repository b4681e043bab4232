// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vorbel::testing {

// Names a case of a table after its description, `what`, in the letters and digits GoogleTest
// allows, so a failure says which row it was.
template <class Row> std::string caseNameOf(const ::testing::TestParamInfo<Row>& row) {
    std::string name;
    for (const char* c = row.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

} // namespace vorbel::testing
