#pragma once

#include <QListWidget>

namespace vorbel {

// The file list: the entries of one directory named "save.dat", in any letter case, since the
// game writes the name in capitals; each shown as it is on disk.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    [[nodiscard]] const QString& directory() const { return m_directory; }
    void setDirectory(const QString& directory);

    // The name of the selected file without its directory, or the empty text.
    [[nodiscard]] QString selectedFileName() const;

signals:
    // The user selected a file, by click or from the keyboard.
    void fileClicked();

private:
    QString m_directory;
};

} // namespace vorbel
