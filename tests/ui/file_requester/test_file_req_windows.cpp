// SPDX-License-Identifier: GPL-3.0-or-later
// The file requester as Windows has it: it starts at "C:\", lists every drive letter, and says
// "Drive Error!" for a drive that is not ready. The rest of its behaviour is the same on every
// system and is tested in test_file_req, which presents drives as Linux has them.
#include "requester_window.h"
#include "support/fakes/scripted_dialogs.h"
#include "support/fixtures/save_fixture.h"
#include "support/runs/qt_test_main.h"
#include "support/runs/qt_waits.h"
#include "ui/file_requester/file_req.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <windows.h>

using vorbel::Dialogs;
using vorbel::FileReq;
using vorbel::testing::Box;
using vorbel::testing::SaveBytes;
using vorbel::testing::ScriptedDialogs;

namespace {

// The requester with what Windows shows of its drives and files.
struct Requester : vorbel::testing::RequesterWindow {
    // Reads the item data of each entry, not the shown text, since driveNotReadySaysDriveError
    // finds its drive by the same data.
    QStringList driveEntries() const {
        QStringList entries;
        for (int row = 0; row < drives()->count(); ++row)
            entries << drives()->itemData(row).toString();
        return entries;
    }
    // Counts rows under the view's root index, because the model can hold more than the folder on
    // show.
    QStringList listedFiles() const {
        QStringList names;
        const auto* model = files()->model();
        for (int row = 0; row < model->rowCount(files()->rootIndex()); ++row)
            names << model->index(row, 0, files()->rootIndex()).data().toString();
        return names;
    }
};

// While it lives, the drive letter names a folder that is not there: a drive that is not ready.
class DriveNotReady {
public:
    // DefineDosDeviceW returns zero on failure, so m_defined records whether the letter was taken.
    // The pointer is kept for the destructor, so the string must outlive the object, as a literal
    // does.
    explicit DriveNotReady(const wchar_t* letter)
        : m_letter(letter)
        , m_defined(DefineDosDeviceW(0, letter, L"C:\\Vorbel test drive that is not there")) {}
    // A failed definition leaves nothing to undo, and removing the letter then could take away a
    // mapping made elsewhere.
    ~DriveNotReady() {
        if (m_defined)
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, m_letter, nullptr);
    }
    // A copy would remove the same definition a second time.
    DriveNotReady(const DriveNotReady&) = delete;
    DriveNotReady& operator=(const DriveNotReady&) = delete;

    [[nodiscard]] bool defined() const { return m_defined; }

private:
    const wchar_t* m_letter;
    bool m_defined;
};

} // namespace

// Q_OBJECT in a source file needs the .moc include at the end; without it the class does not link.
class TestFileReqWindows : public QObject {
    Q_OBJECT

private slots:
    void startsAtCWithEveryDriveLetter();
    void saveInTheRootIsHandedOverWithOneBackslash();
    void driveNotReadySaysDriveError();
};

void TestFileReqWindows::startsAtCWithEveryDriveLetter() {
    Requester requester;
    QCOMPARE(requester.directory()->text(), QStringLiteral("C:\\"));
    QCOMPARE(requester.directories()->currentIndex().data(QFileSystemModel::FilePathRole),
             QStringLiteral("C:/"));
    // QDir gives "C:/" and the requester shows "C:\", so the expected letters are converted before
    // comparing. The check for "C:\" keeps two empty lists from passing as equal.
    QStringList letters;
    for (const auto& drive : QDir::drives())
        letters << QDir::toNativeSeparators(drive.filePath());
    QVERIFY(letters.contains(QStringLiteral("C:\\")));
    QCOMPARE(requester.driveEntries(), letters);
    QCOMPARE(requester.drives()->currentText(), QStringLiteral("C:\\"));
}

void TestFileReqWindows::saveInTheRootIsHandedOverWithOneBackslash() {
    const auto path = QStringLiteral("C:/save.dat");
    if (QFile::exists(path))
        VORBEL_QSKIP("C:\\save.dat is there already, and is not this test's to replace");
    // WriteOnly truncates, which is why an existing file has been ruled out first.
    QFile save(path);
    if (!save.open(QIODevice::WriteOnly))
        VORBEL_QSKIP("this user may not write into C:\\");
    save.write(SaveBytes(64).name("Ada"));
    save.close();
    {
        // The block destroys the requester before the file is removed.
        Requester requester;
        // The listing may fill in after the window is built, so the comparison is retried.
        VORBEL_QTRY_COMPARE(requester.listedFiles(), QStringList{QStringLiteral("save.dat")});
        auto* list = requester.files();
        const auto entry = list->model()->index(0, 0, list->rootIndex());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
        QTest::mouseClick(requester.get<QPushButton>("Btn_Load"), Qt::LeftButton);
        // The root already ends in a backslash; adding another before the name would give
        // "C:\\save.dat" with two.
        QCOMPARE(requester.chosen, QStringList{QStringLiteral("C:\\save.dat")});
    }
    QVERIFY(QFile::remove(path));
}

void TestFileReqWindows::driveNotReadySaysDriveError() {
    // Declared before the requester, so the letter exists while the drives are listed and goes
    // away after the requester does.
    const DriveNotReady drive(L"Y:");
    if (!drive.defined())
        VORBEL_QSKIP("the system would not define a drive letter for the test");
    Requester requester;
    // findData returns -1 when the letter is not listed.
    const auto index = requester.drives()->findData(QStringLiteral("Y:\\"));
    QVERIFY(index >= 0);
    auto* list = requester.drives();
    list->showPopup();
    // Moving the current index in the popup only highlights the entry; Return then picks it as a
    // person would.
    list->view()->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);

    const Box driveError{Box::Kind::Message,      QStringLiteral("Drive Error!"),
                         Dialogs::Buttons::Ok,    Dialogs::Icon::Warning,
                         QStringLiteral("Error"), {}};
    QCOMPARE(requester.dialogs.boxes(), std::vector<Box>{driveError});
    // The refused drive must not stay selected: both the drive box and the directory are back at
    // the root of C.
    QCOMPARE(requester.drives()->currentText(), QStringLiteral("C:\\"));
    QCOMPARE(requester.directory()->text(), QStringLiteral("C:\\"));
}

VORBEL_QTEST_MAIN(TestFileReqWindows)
#include "test_file_req_windows.moc"
