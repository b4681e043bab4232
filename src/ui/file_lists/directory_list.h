// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

class QFileSystemModel;

namespace vorbel {

class OpenDirectoryFilter;

// The directory list: the open directory with the directories above it, indented, and the
// directories inside it below, hidden ones included, as they are on disk now. Opening an entry
// (double click or Enter) makes it the path; a screen reader hears its name and what is in it.
class DirectoryList : public QTreeView {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    [[nodiscard]] const QString& path() const { return m_path; }

    // Opens `directory`; false, with the path unchanged, when it cannot be read.
    bool setPath(const QString& directory);

signals:
    // The path is another directory now.
    void changed();

protected:
    // Return and Enter open the current entry, and go no further: the window would take them as
    // a press of its default button.
    void keyPressEvent(QKeyEvent* event) override;
    // Leaves the indentation before each entry empty: every entry is always open, so there is no
    // arrow to fold it, and the indentation alone shows how deep it lies.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    // Tells a screen reader that the current entry has the focus.
    void announceCurrent();

    QFileSystemModel* m_directories;
    OpenDirectoryFilter* m_shown;
    QString m_path;
};

} // namespace vorbel
