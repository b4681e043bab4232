// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_list.h"

#include <QDir>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include <utility>

namespace vorbel {

namespace {

const QString Pattern = QStringLiteral("save.dat");

} // namespace

// The entries of the model that the list shows: the model must hold directories to find its way
// through them, so those inside the directory shown are left out here.
class FilesOnly : public QSortFilterProxyModel {
public:
    FilesOnly(QFileSystemModel* files, QObject* parent)
        : QSortFilterProxyModel(parent)
        , m_files(files) {
        setSourceModel(files);
    }

    // `directory` as the model names it.
    void show(const QString& directory) {
        m_directory = directory;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return m_files->filePath(parent) != m_directory ||
               !m_files->isDir(m_files->index(row, 0, parent));
    }

private:
    QFileSystemModel* m_files;
    QString m_directory;
};

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , m_files(new QFileSystemModel(this))
    , m_shown(new FilesOnly(m_files, this)) {
    m_files->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden |
                       QDir::System);
    // Name filters leave directories alone, and ignore the letter case unless told otherwise.
    m_files->setNameFilters({Pattern});
    m_files->setNameFilterDisables(false);
    setModel(m_shown);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection changes when the user picks a file from the keyboard or presses the mouse
    // button on another file; a click on the file already selected changes nothing, so the click
    // itself announces it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selectionModel()->hasSelection())
            return;
        m_selectedByPress = m_pressing;
        emit fileClicked();
    });
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (!std::exchange(m_selectedByPress, false))
            emit fileClicked();
    });
}

void FileList::mousePressEvent(QMouseEvent* event) {
    m_selectedByPress = false;
    m_pressing = true;
    QListView::mousePressEvent(event);
    m_pressing = false;
}

void FileList::setDirectory(const QString& directory) {
    m_directory = directory;
    selectionModel()->clear();
    // The model watches the directory, so the list follows what changes in it on disk.
    const auto shown = m_files->setRootPath(QDir::fromNativeSeparators(directory));
    m_shown->show(m_files->filePath(shown));
    setRootIndex(m_shown->mapFromSource(shown));
}

QString FileList::selectedFileName() const {
    const auto selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString()
                              : selected.first().data(QFileSystemModel::FileNameRole).toString();
}

} // namespace vorbel
