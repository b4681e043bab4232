#include "core/record_search.h"

#include "support/save_fixture.h"

#include <gtest/gtest.h>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::TempSave;

TEST(SearchFile, FindsFirstRecord) {
    const TempSave save(SaveBytes(400).record(0x29, 200).record(0x29, 300));
    std::int64_t start = 1;
    const auto found = SearchFile(save.path(), "\x29", start);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.value(), 200);
}

} // namespace
} // namespace vorbel
