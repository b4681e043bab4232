// SPDX-License-Identifier: GPL-3.0-or-later
// A save can be huge and almost all holes, as a sparse file or a damaged copy is: the scans read
// it through one small buffer, so they take no more memory for it than for a small one, and they
// only read, so the file takes no more disk space afterwards than before.
#include "attributes/attribute_scan.h"
#include "core/record_search.h"
#include "core/save_file.h"

#include "support/faults/file_faults.h"
#include "support/fixtures/saved_search.h"
#include "support/runs/case_names.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace vorbel {
namespace {

constexpr std::int64_t GiB = std::int64_t{1} << 30;
constexpr std::int64_t MiB = std::int64_t{1} << 20;

// The process's memory and a file's disk space as Linux reports them, in /proc and st_blocks.

// A field of /proc/self/status in bytes, or nothing.
std::optional<std::int64_t> statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return std::nullopt;
}

// Starts the peak resident memory afresh from what the process holds now.
bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

std::int64_t allocatedBytes(const QString& path) {
    struct stat status = {};
    return stat(QFile::encodeName(path).constData(), &status) == 0
               ? static_cast<std::int64_t>(status.st_blocks) * 512
               : -1;
}

struct LargeSave {
    const char* what;
    std::int64_t size;
    // The size of a tmpfs of its own to lie on, or nothing for the temporary folder.
    const char* tmpfs;
};

class LargeSparseSave : public ::testing::TestWithParam<LargeSave> {};

TEST_P(LargeSparseSave, IsScannedWithoutMemoryOrDiskSpaceGrowing) {
    const auto& c = GetParam();
    QString why;
    std::unique_ptr<testing::TinyDisk> disk;
    QTemporaryDir dir;
    if (c.tmpfs && !(disk = testing::TinyDisk::mount(why, QString::fromLatin1(c.tmpfs))))
        GTEST_SKIP() << why.toStdString();
    const auto path = disk ? disk->filePath(QStringLiteral("save.dat"))
                           : dir.filePath(QStringLiteral("save.dat"));
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(c.size));
    }
    const auto allocated = allocatedBytes(path);
    if (allocated > MiB)
        GTEST_SKIP() << "the file system here does not keep files sparse";
    if (!resetPeakMemory())
        GTEST_SKIP() << "this system cannot start the peak memory afresh";
    const auto idle = statusBytes("VmRSS");
    ASSERT_TRUE(idle);

    std::int64_t start = 1;
    const auto record = testing::searchSaved(path, QByteArrayView("\x28", 1), start);
    ASSERT_TRUE(record.ok()) << record.error().message().toStdString();
    EXPECT_EQ(record.value(), 0);
    const auto file = SaveFile::open(path);
    ASSERT_TRUE(file.ok());
    const auto block = findAttributeBlock(file.value());
    ASSERT_TRUE(block.ok()) << block.error().message().toStdString();
    EXPECT_EQ(block.value(), std::nullopt);

    const auto peak = statusBytes("VmHWM");
    ASSERT_TRUE(peak);
    EXPECT_LE(*peak - *idle, 4 * MiB);
    EXPECT_EQ(allocatedBytes(path), allocated);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeSparseSave,
                         ::testing::Values(LargeSave{"EightGibibytes", 8 * GiB, nullptr},
                                           LargeSave{"ThreeGibibytesOnAOneGibibyteTmpfs", 3 * GiB,
                                                     "1g"}),
                         testing::caseNameOf<LargeSave>);

} // namespace
} // namespace vorbel
