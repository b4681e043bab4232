// SPDX-License-Identifier: GPL-3.0-or-later
// What others put beside a save, and saves in odd places, stop no writing command. A directory, a
// FIFO, a link to another user's file, another user's file in a sticky folder and a second name of
// a file, each at the name of the new file of older runs and at a name a new file may have now:
// every command succeeds, the thing in the way keeps its inode, type, owner and bytes, and nothing
// else is left beside the save. So too in an append-only folder, for a save whose name is as long
// as a name can be, and in a user namespace in which the save's owner has no id. What a killed run
// truly left (a file of such a name, of one link, whose owner the run could have given it) is
// removed.
#include "support/faults/odd_places.h"
#include "support/faults/other_users.h"
#include "support/fixtures/every_record_save.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/case_names.h"

#include "command_results.h"
#include "writing_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vorbel {
namespace {

using testing::TempSave;

const QByteArray Old = testing::everyRecordSave().data();

// What every writing command makes of the old save, in its order.
const std::vector<QByteArray>& newSaves() {
    static const auto saves = [] {
        std::vector<QByteArray> made;
        for (const auto& command : testing::writingCommands())
            made.push_back(testing::madeOf(command, Old));
        return made;
    }();
    return saves;
}

// A row of a table, by its name, where a failure or a list of cases shows it.
template <class Row>
concept Named = requires(const Row& row) {
    { row.what } -> std::convertible_to<const char*>;
};

template <Named Row> void PrintTo(const Row& row, std::ostream* out) {
    *out << row.what;
}

// The names beside the save, in one line a failure can show.
std::string besideSave(const QString& path) {
    return testing::namesBeside(path).join(QLatin1Char(' ')).toStdString();
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

void must(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

void giveTo(const QString& path, uid_t owner) {
    must(::lchown(encoded(path).constData(), owner, owner) == 0, "cannot give a file away");
}

// What lies at a path, taken without following it, opening it only where it is a regular file.
struct Lying {
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    nlink_t links = 0;
    // A file's bytes, a link's target, a directory's names.
    QByteArray content;

    bool operator==(const Lying&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Lying& lying) {
    return out << "inode " << lying.inode << ", mode " << std::oct << lying.mode << std::dec
               << ", owner " << lying.owner << ", links " << lying.links << ", \""
               << lying.content.toStdString() << '"';
}

Lying lyingAt(const QString& path) {
    struct stat status = {};
    if (::lstat(encoded(path).constData(), &status) != 0)
        return {};
    Lying lying{status.st_ino, status.st_mode, status.st_uid, status.st_nlink, {}};
    if (S_ISREG(status.st_mode))
        lying.content = TempSave::read(path);
    else if (S_ISLNK(status.st_mode))
        lying.content = encoded(QFile::symLinkTarget(path));
    else if (S_ISDIR(status.st_mode))
        lying.content =
            QDir(path)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .join(QLatin1Char(' '))
                .toUtf8();
    return lying;
}

// The name of the new file of older runs, and one of the names the new file may have now.
struct NameInTheWay {
    const char* what;
    const char* name;
};

const NameInTheWay NamesInTheWay[] = {{"AtTheOldName", ".save.dat.vorbel"},
                                      {"AtANewFilesName", ".vorbel-0123456789abcdef.new"}};

// Something another user or program put at a name beside the save.
struct ThingInTheWay {
    const char* what;
    // Puts it at `path`, what it leads to in `elsewhere`; returns the paths that must stay as they
    // are: the thing itself and what it leads to.
    QStringList (*put)(const QString& path, const QString& elsewhere);
    // It lies in a sticky folder where everyone may make names, as /tmp; it needs other users.
    bool sticky = false;
    bool needsRoot = false;
};

const ThingInTheWay ThingsInTheWay[] = {
    {"ADirectory",
     [](const QString& path, const QString&) {
         must(QDir().mkdir(path), "cannot make the directory");
         TempSave::write(path + QStringLiteral("/inside"), "kept");
         return QStringList{path, path + QStringLiteral("/inside")};
     }},
    {"AFifo",
     [](const QString& path, const QString&) {
         must(::mkfifo(encoded(path).constData(), 0644) == 0, "cannot make the FIFO");
         return QStringList{path};
     }},
    {"ALinkToAnotherUsersFile",
     [](const QString& path, const QString& elsewhere) {
         const auto target = elsewhere + QStringLiteral("/bobs.dat");
         TempSave::write(target, "Bob's own");
         giveTo(target, testing::Bob);
         must(QFile::link(target, path), "cannot make the link");
         giveTo(path, testing::Bob);
         return QStringList{path, target};
     },
     false, true},
    {"AnotherUsersFileInAStickyFolder",
     [](const QString& path, const QString&) {
         TempSave::write(path, "Bob's own");
         giveTo(path, testing::Bob);
         return QStringList{path};
     },
     true, true},
    {"ASecondNameOfAFile",
     [](const QString& path, const QString& elsewhere) {
         const auto first = elsewhere + QStringLiteral("/first.dat");
         TempSave::write(first, "linked");
         must(::link(encoded(first).constData(), encoded(path).constData()) == 0,
              "cannot make the hard link");
         return QStringList{path, first};
     }},
};

using ThingAtName = std::tuple<ThingInTheWay, NameInTheWay>;

class InTheWay : public ::testing::TestWithParam<ThingAtName> {};

TEST_P(InTheWay, StopsNoCommandAndStays) {
    const auto& [thing, at] = GetParam();
    const auto name = QLatin1String(at.name);
    if (thing.needsRoot && !testing::canBeOtherUsers())
        GTEST_SKIP() << "not running as root, so there is no other user's file to put there";
    const TempSave save;
    const QTemporaryDir elsewhere;
    if (thing.sticky)
        must(::chmod(encoded(save.dir()).constData(), 01777) == 0, "cannot make it sticky");
    const auto path = save.dir() + QLatin1Char('/') + name;
    const auto kept = thing.put(path, elsewhere.path());
    std::vector<Lying> before;
    for (const auto& keptPath : kept)
        before.push_back(lyingAt(keptPath));

    const auto commands = testing::writingCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].what);
        save.write(Old);
        const auto box = commands[i].run(save.path());
        EXPECT_TRUE(testing::toldSuccess(box)) << box.toStdString();
        EXPECT_TRUE(save.contents() == newSaves()[i]) << "the save holds other bytes";
        for (qsizetype k = 0; k < kept.size(); ++k)
            EXPECT_EQ(lyingAt(kept[k]), before[static_cast<std::size_t>(k)])
                << kept[k].toStdString();
        EXPECT_EQ(besideSave(save.path()), std::string(at.name));
    }
}

std::string thingAtNameCase(const ::testing::TestParamInfo<ThingAtName>& row) {
    return std::string(std::get<0>(row.param).what) + std::get<1>(row.param).what;
}

INSTANTIATE_TEST_SUITE_P(Things, InTheWay,
                         ::testing::Combine(::testing::ValuesIn(ThingsInTheWay),
                                            ::testing::ValuesIn(NamesInTheWay)),
                         thingAtNameCase);

// A place where a save may lie that takes a new file otherwise than a folder on the system's
// disk does.
struct OddPlace {
    const char* what;
    // Lays the place down; `path` is where its save goes. Nothing, with the reason in `why`,
    // where it cannot be made here.
    std::shared_ptr<void> (*arrange)(QString& path, QString& why);
};

struct Folder {
    QTemporaryDir dir;
};

struct AppendOnly {
    QTemporaryDir dir;
    std::unique_ptr<testing::AppendOnlyFolder> flag;
};

const OddPlace OddPlaces[] = {
    {"AnAppendOnlyFolder",
     [](QString& path, QString& why) -> std::shared_ptr<void> {
         auto place = std::make_shared<AppendOnly>();
         path = place->dir.filePath(QStringLiteral("save.dat"));
         TempSave::write(path, Old);
         place->flag = testing::AppendOnlyFolder::make(place->dir.path(), why);
         return place->flag ? place : nullptr;
     }},
    {"ANameOf255Bytes",
     [](QString& path, QString&) -> std::shared_ptr<void> {
         auto place = std::make_shared<Folder>();
         path = place->dir.filePath(QString(251, QLatin1Char('s')) + QStringLiteral(".dat"));
         return place;
     }},
};

// Gives the save at `path` the bytes `contents` again.
void rewriteInPlace(const QString& path, const QByteArray& contents) {
    QFile file(path);
    must(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size(),
         "cannot write the save again");
}

class InAnOddPlace : public ::testing::TestWithParam<OddPlace> {};

TEST_P(InAnOddPlace, EveryCommandWritesAndLeavesNothing) {
    QString path;
    QString why;
    const auto place = GetParam().arrange(path, why);
    if (!place)
        GTEST_SKIP() << why.toStdString();

    const auto commands = testing::writingCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].what);
        rewriteInPlace(path, Old);
        const auto box = commands[i].run(path);
        EXPECT_TRUE(testing::toldSuccess(box)) << box.toStdString();
        EXPECT_TRUE(TempSave::read(path) == newSaves()[i]) << "the save holds other bytes";
        EXPECT_EQ(besideSave(path), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Places, InAnOddPlace, ::testing::ValuesIn(OddPlaces),
                         testing::caseNameOf<OddPlace>);

// Writes `text` into the file at `path`, as into a file of /proc; whether all of it went.
bool writeText(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const auto length = static_cast<ssize_t>(std::strlen(text));
    const bool written = fd >= 0 && ::write(fd, text, static_cast<std::size_t>(length)) == length;
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Makes this single-threaded process root of a user namespace of its own in which root is root
// and no other id is mapped; whether it could.
bool intoUserNamespaceOfRootAlone() {
    return unshare(CLONE_NEWUSER) == 0 && writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 0 1") && writeText("/proc/self/gid_map", "0 0 1");
}

TEST(UnmappedOwner, EveryCommandWritesInAUserNamespace) {
    if (!testing::canBeOtherUsers())
        GTEST_SKIP() << "not running as root, so there is no save of another owner to write";
    const TempSave save;
    must(::chmod(encoded(save.dir()).constData(), 0755) == 0, "cannot open the folder to all");
    const auto commands = testing::writingCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].what);
        save.write(Old);
        giveTo(save.path(), testing::Alice);
        must(::chmod(encoded(save.path()).constData(), 0666) == 0, "cannot open the save to all");
        constexpr int NoNamespace = 77;
        const int ended = testing::runInChild([&] {
            if (!intoUserNamespaceOfRootAlone() || lyingAt(save.path()).owner == testing::Alice)
                return NoNamespace;
            const auto box = commands[i].run(save.path());
            if (testing::toldSuccess(box))
                return 0;
            // The child's failure can say no more than its code: the box goes to the test's log.
            std::fprintf(stderr, "%s told: %s\n", commands[i].what, box.toUtf8().constData());
            return 1;
        });
        if (ended == NoNamespace)
            GTEST_SKIP() << "no user namespace without the save's owner can be made here";
        EXPECT_EQ(ended, 0) << "the command told of a failure";
        EXPECT_TRUE(save.contents() == newSaves()[i]) << "the save holds other bytes";
        EXPECT_EQ(lyingAt(save.path()).owner, testing::Alice);
        EXPECT_EQ(besideSave(save.path()), "");
    }
}

// What a run killed after it made its new file left: whose the file is.
struct Leftover {
    const char* what;
    // The save is another user's, and so is what was left.
    bool savesOwner;
};

const Leftover Leftovers[] = {{"OfThisUser", false}, {"OfTheSavesOwner", true}};

class KilledRunsLeftover : public ::testing::TestWithParam<Leftover> {};

TEST_P(KilledRunsLeftover, IsRemovedByTheNextCommand) {
    if (GetParam().savesOwner && !testing::canBeOtherUsers())
        GTEST_SKIP() << "not running as root, so there is no save of another owner";
    const TempSave save;
    const auto leftover = save.dir() + QStringLiteral("/.vorbel-0123456789abcdef.new");
    const auto commands = testing::writingCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].what);
        save.write(Old);
        TempSave::write(leftover, newSaves()[i].left(700));
        must(::chmod(encoded(leftover).constData(), 0600) == 0, "cannot set the leftover's mode");
        if (GetParam().savesOwner) {
            giveTo(save.path(), testing::Alice);
            giveTo(leftover, testing::Alice);
        }
        const auto box = commands[i].run(save.path());
        EXPECT_TRUE(testing::toldSuccess(box)) << box.toStdString();
        EXPECT_TRUE(save.contents() == newSaves()[i]) << "the save holds other bytes";
        EXPECT_EQ(besideSave(save.path()), "");
        QFile::remove(leftover);
    }
}

INSTANTIATE_TEST_SUITE_P(Leftovers, KilledRunsLeftover, ::testing::ValuesIn(Leftovers),
                         testing::caseNameOf<Leftover>);

} // namespace
} // namespace vorbel
