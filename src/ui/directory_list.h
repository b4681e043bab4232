#pragma once

#include <QTreeWidget>

namespace vorbel {

// The directory list: the open directory with the directories above it, indented, and the
// directories inside it below. Opening an entry (double click or Enter) makes it the path.
class DirectoryList : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    [[nodiscard]] const QString& path() const { return m_path; }

    // Opens `directory`; false, with the path unchanged, when it cannot be read.
    bool setPath(const QString& directory);

signals:
    // The path is another directory now.
    void changed();

private:
    void open(QTreeWidgetItem* item);

    QString m_path;
};

} // namespace vorbel
