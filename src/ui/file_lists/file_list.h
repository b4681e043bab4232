// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/file_lists/entry_focus.h"

#include <QListView>

class QFileSystemWatcher;
class QStandardItemModel;

namespace vorbel {

// The file list: the files of one directory named "save.dat", in any letter case, since the
// game writes the name in capitals; each shown as it is on disk now.
class FileList : public QListView {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    [[nodiscard]] const QString& directory() const { return m_directory; }
    void setDirectory(const QString& directory);

    // The name of the selected file without its directory, or the empty text.
    [[nodiscard]] QString selectedFileName() const;

signals:
    // The user clicked a file, whether it was selected already or not, or selected one from
    // the keyboard; once for each.
    void fileClicked();

protected:
    // Taking the focus, the list makes its first file the current one, if none is, and announces
    // it to a screen reader after the list itself.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Return and Enter on a file pick it, if it is not picked yet, and go on to the window, whose
    // default button loads it. The arrow keys pick the file they move to, or the current one
    // where there is none to move to, which a screen reader then hears picked.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells a screen reader that the current file has the focus; `picked`, that it is picked now,
    // afresh, since the screen reader has it as the focus already.
    void announceCurrent(bool picked);
    // Brings the rows in line with the directory's files, keeping the rows of those still there.
    void showFiles();

    // The names alone, as the only rows of the model: a screen reader reads the model's rows and
    // columns from its top, whatever part of it the list shows.
    QStandardItemModel* m_names;
    QFileSystemWatcher* m_watcher;
    QString m_directory;
    EntryFocus m_told;
    // Whether the mouse button is going down, and whether that press selected a file, so the
    // click that ends it does not announce the same file twice.
    bool m_pressing = false;
    bool m_selectedByPress = false;
};

// Whether the file list shows a file of that name.
[[nodiscard]] bool isSaveFileName(const QString& name);

} // namespace vorbel
