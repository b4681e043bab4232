// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;

namespace vorbel {

class Dialogs;
class DirectoryList;
class DriveList;
class FileList;

// The file requester: the user moves through drives and directories, picks a save file or types
// its path, and hands it over to be loaded. Made afresh each time it is shown, so it keeps
// nothing between uses.
class FileReq : public QDialog {
    Q_OBJECT

public:
    FileReq(QWidget* owner, Dialogs& dialogs);

    void Form_Load();
    void DirList_Load_Directory_Change();
    void DriveList_File_Load_Change();
    void FileList_Load_File_Click();
    void Btn_Cancel_Click();
    void btn_Load_Click();

    // Whether `typed`, as "Load" takes it from the name box, names a file; if not, the user is told
    // so as "Load" tells it. A path given another way is checked the same.
    [[nodiscard]] static bool namesAFile(const QString& typed, Dialogs& dialogs);

signals:
    // "Load" composed the full path; whoever loads it has done so when this returns, before the
    // requester closes.
    void fileChosen(const QString& PathAndName);

private:
    Dialogs& m_dialogs;
    QLineEdit* m_fileName = nullptr;
    QLineEdit* m_directory = nullptr;
    FileList* m_files = nullptr;
    DirectoryList* m_directories = nullptr;
    DriveList* m_drives = nullptr;
};

} // namespace vorbel
