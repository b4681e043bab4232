// Every command of the main window and the attribute editor against every fault a save file can
// have after it was loaded. Whatever the pair, the program goes on, its boxes say what happened,
// no file appears, no byte changes unless a success message was shown, and no file stays open.
#include "ui/frm_vorbel.h"

#include "support/file_faults.h"
#include "support/save_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace vorbel {
namespace {

using testing::SaveBytes;
using testing::ScriptedDialogs;

// A save with a name, an attribute block and a record for every patch but the one whose key is
// `farKey`: the case places that one itself.
SaveBytes fixtureSave(std::uint8_t farKey = 0) {
    SaveBytes save(1800);
    save.name("Tester");
    std::int64_t at = 200;
    for (const std::uint8_t key :
         std::initializer_list<std::uint8_t>{0x29, 0x28, 4, 47, 84, 8, 29, 18, 31, 48, 109})
        if (key != farKey)
            save.record(key, at += 100);
    save.bytes(1450, {70, 80});
    for (std::uint32_t i = 0; i < 7; ++i)
        save.number(1501 + 4 * i, 5 + i % 3);
    return save;
}

// Where the save lies and what it held before the command, as far as a check can read it back.
struct Scene {
    QString path;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<testing::TinyDisk> disk;
    std::shared_ptr<void> fault;

    [[nodiscard]] QString folder() const { return QFileInfo(path).absolutePath(); }
};

constexpr std::int64_t HugeSize = std::int64_t{3} << 30;
constexpr std::int64_t FarKnife = (std::int64_t{5} << 29) + 1000;

// The first bytes, the size, and the bytes around the far record of the huge file.
QByteArray snapshot(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray("<no file>");
    QByteArray shot = QByteArray::number(file.size()) + ':' + file.read(64 * 1024);
    if (file.size() > FarKnife && file.seek(FarKnife - 200))
        shot += file.read(400);
    return shot;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

struct Fault {
    const char* name;
    // Lays the save down before the load; may refuse, with the reason, where it cannot be made.
    std::function<bool(Scene&, QString& why)> prepare;
    // Breaks it after the load.
    std::function<bool(Scene&, QString& why)> strike;
};

void saveInFreshFolder(Scene& scene, const QByteArray& contents) {
    scene.dir = std::make_unique<QTemporaryDir>();
    scene.path = scene.dir->filePath(QStringLiteral("save.dat"));
    writeFile(scene.path, contents);
}

bool plainSave(Scene& scene, QString&) {
    saveInFreshFolder(scene, fixtureSave());
    return true;
}

bool nothing(Scene&, QString&) {
    return true;
}

const Fault Faults[] = {
    {"removed", plainSave,
     [](Scene& s, QString&) {
         return QFile::remove(s.path);
     }},
    {"read-only", plainSave,
     [](Scene& s, QString& why) {
         s.fault = testing::ReadOnlyFile::make(s.path, why);
         return s.fault != nullptr;
     }},
    {"directory", plainSave,
     [](Scene& s, QString&) {
         testing::replaceWithDirectory(s.path);
         return true;
     }},
    {"fifo", plainSave,
     [](Scene& s, QString&) {
         testing::replaceWithFifo(s.path);
         return true;
     }},
    {"empty", plainSave,
     [](Scene& s, QString&) {
         writeFile(s.path, {});
         return true;
     }},
    {"3 GiB sparse",
     [](Scene& s, QString&) {
         saveInFreshFolder(s, fixtureSave(4));
         QFile file(s.path);
         const QByteArray knife("\0\0\0\x04\xFF\xFF\xFF\xFF", 8);
         return file.open(QIODevice::ReadWrite) && file.resize(HugeSize) &&
                file.seek(FarKnife - 4) && file.write(knife) == knife.size();
     },
     nothing},
    {"full disk",
     [](Scene& s, QString& why) {
         s.disk = testing::TinyDisk::mount(why);
         if (!s.disk)
             return false;
         s.path = s.disk->filePath(QStringLiteral("save.dat"));
         // The first aid kit ends the file's first page, so its image needs a page the disk
         // no longer has.
         writeFile(s.path, fixtureSave(47).data() + SaveBytes(2296).record(47, 2292).data());
         return true;
     },
     [](Scene& s, QString&) {
         s.disk->fill();
         return true;
     }},
    {"non-ASCII path with blanks",
     [](Scene& s, QString&) {
         s.dir = std::make_unique<QTemporaryDir>();
         const auto folder = s.dir->filePath(QStringLiteral(u"Spielst\u00E4nde \u00C4/slot 01"));
         QDir().mkpath(folder);
         s.path = folder + QStringLiteral("/save.dat");
         writeFile(s.path, fixtureSave());
         return true;
     },
     nothing},
};

QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

QWidget* attributeEditor() {
    for (auto* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("StatMod") && widget->isVisible())
            return widget;
    return nullptr;
}

struct Command {
    const char* name;
    // Runs before the fault strikes: the attribute editor's Save needs an open editor.
    std::function<void(FrmVorbel&)> before;
    std::function<void(FrmVorbel&, ScriptedDialogs&, const QString& path)> run;
};

std::function<void(FrmVorbel&, ScriptedDialogs&, const QString&)> click(const char* name) {
    return [name](FrmVorbel& window, ScriptedDialogs&, const QString&) {
        button(&window, name)->click();
    };
}

void noPreparation(FrmVorbel&) {}

const Command Commands[] = {
    {"Open File (load)", noPreparation,
     [](FrmVorbel& w, ScriptedDialogs&, const QString& path) {
         w.Load_File_For_Edit(path);
     }},
    {"Bottle Cap Mod", noPreparation, click("Command1")},
    {"StimPak Mod", noPreparation, click("Command2")},
    {"Knife to SuperSledge", noPreparation, click("Command3")},
    {"Pistol to Turbo Plasma Rifle", noPreparation, click("Command4")},
    {"Name Change", noPreparation,
     [](FrmVorbel& w, ScriptedDialogs& d, const QString&) {
         d.answer(Dialogs::Answer::Yes).type(QStringLiteral("Renamed"));
         button(&w, "Command5")->click();
     }},
    {"First Aid Kit to StealthBoy", noPreparation, click("Command6")},
    {"Desert Eagle to Alien Blaster", noPreparation, click("Command7")},
    {"Lockpick to Electronic Lockpick", noPreparation, click("Command8")},
    {"Modify Attributes", noPreparation, click("Command9")},
    {"StimPak to RadAway", noPreparation, click("Command10")},
    {"RadAway to Rad-X", noPreparation, click("Command11")},
    {"Rad-X to StimPak", noPreparation, click("Command12")},
    {"Save Modifications", [](FrmVorbel& w) { button(&w, "Command9")->click(); },
     [](FrmVorbel&, ScriptedDialogs&, const QString&) {
         if (auto* editor = attributeEditor())
             button(editor, "Command8")->click();
     }},
};

class FaultMatrix : public QObject {
    Q_OBJECT

private slots:
    void everyCommandAgainstEveryFault_data();
    void everyCommandAgainstEveryFault();
};

void FaultMatrix::everyCommandAgainstEveryFault_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("command");
    for (int f = 0; f < static_cast<int>(std::size(Faults)); ++f)
        for (int c = 0; c < static_cast<int>(std::size(Commands)); ++c)
            QTest::addRow("%s / %s", Faults[f].name, Commands[c].name) << f << c;
}

void FaultMatrix::everyCommandAgainstEveryFault() {
    QFETCH(int, fault);
    QFETCH(int, command);
    const auto& f = Faults[fault];
    const auto& c = Commands[command];

    Scene scene;
    QString why;
    if (!f.prepare(scene, why))
        QSKIP(qPrintable(why));
    ScriptedDialogs dialogs;
    FrmVorbel window(&dialogs);
    window.show();
    window.Load_File_For_Edit(scene.path);
    QCOMPARE(window.save().FileLoaded, 1);
    c.before(window);
    if (!f.strike(scene, why))
        QSKIP(qPrintable(why));

    const auto names = QDir(scene.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const auto bytes = snapshot(scene.path);
    const auto descriptors = testing::openDescriptorCount();
    const auto boxesBefore = dialogs.boxes().size();

    c.run(window, dialogs, scene.path);

    const std::vector<testing::Box> boxes(dialogs.boxes().begin() + static_cast<long>(boxesBefore),
                                          dialogs.boxes().end());
    // Only a load that succeeds says nothing: the window shows the file instead.
    const bool isLoad = command == 0;
    QVERIFY2(!boxes.empty() || isLoad, "the command said nothing");
    const auto last = boxes.empty() ? QStringLiteral("(loaded)") : boxes.back().text;
    qInfo("result: %s | %s | %s", f.name, c.name,
          qPrintable(QString(last).replace(QLatin1Char('\r'), QLatin1Char(' '))));

    QVERIFY(window.isVisible());
    QCOMPARE(testing::descriptorsOpenOn(scene.path), std::optional(0));
    QVERIFY(testing::openDescriptorCount() <= descriptors);
    QCOMPARE(QDir(scene.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), names);
    const bool success = std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
        return box.text.contains(QStringLiteral("successfully changed"));
    });
    if (!success)
        QCOMPARE(snapshot(scene.path), bytes);
    const bool broken = !QFileInfo(scene.path).isFile() || f.name == std::string_view("read-only");
    if (broken) {
        QVERIFY2(!success, "a success message for a file that cannot be written");
        QVERIFY2(last.contains(scene.path), qPrintable(last));
    }
}

} // namespace
} // namespace vorbel

QTEST_MAIN(vorbel::FaultMatrix)
#include "test_fault_matrix.moc"
