// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>

class QFileSystemModel;

namespace vorbel {

class FilesOnly;

// The file list: the entries of one directory named "save.dat", in any letter case, since the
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
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFileSystemModel* m_files;
    FilesOnly* m_shown;
    QString m_directory;
    // Whether the mouse button is going down, and whether that press selected a file, so the
    // click that ends it does not announce the same file twice.
    bool m_pressing = false;
    bool m_selectedByPress = false;
};

} // namespace vorbel
