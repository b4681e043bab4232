// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/file_lists/entry_focus.h"

#include <QTreeView>

class QFileSystemModel;

namespace vorbel {

class OpenDirectoryFilter;

// The directory list: the open directory with the directories above it, indented, and the
// directories inside it below, hidden ones included, as they are on disk now. Opening an entry
// (double click or Enter) makes it the path; a screen reader hears its name and what is in it,
// its directories and its save files.
class DirectoryList : public QTreeView {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    [[nodiscard]] const QString& path() const { return m_path; }
    // The entry of the open directory, which the list shows selected.
    [[nodiscard]] QModelIndex openEntry() const;

    // Opens `directory`; false, with the path unchanged, when it cannot be read.
    bool setPath(const QString& directory);

signals:
    // The path is another directory now.
    void changed();

protected:
    // Return and Enter open the current entry, and go no further: the window would take them as
    // a press of its default button.
    void keyPressEvent(QKeyEvent* event) override;
    // The list has a current entry only while it has the focus, so that a screen reader finds one
    // focused object in the window: taking the focus, it starts at the open directory and tells
    // a screen reader of it after the list itself.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A screen reader hears of every new current entry, but for those the focus comes back to and
    // a directory opened to, of which the list tells it once their list is laid out.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Leaves the indentation before each entry empty: every entry is always open, so there is no
    // arrow to fold it, and the indentation alone shows how deep it lies.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    // Tells a screen reader that the current entry has the focus; `opened`, afresh, since the
    // screen reader may have it as the focus already.
    void announceCurrent(bool opened);

    QFileSystemModel* m_directories;
    OpenDirectoryFilter* m_shown;
    QString m_path;
    EntryFocus m_told;
    // While the list moves its current entry itself, and says so itself.
    bool m_quiet = false;
};

// What a screen reader hears is in `directory`: the directories inside it, read from the disk,
// since the list's model reads them only some time after the directory is opened, in the list's
// order; then the save files the file list shows there, if there are any.
[[nodiscard]] QString holdingsOf(const QString& directory);

} // namespace vorbel
