#include "file_list.h"

#include <QDir>
#include <QFileSystemModel>

#include <utility>

namespace vorbel {

namespace {

const QString Pattern = QStringLiteral("save.dat");

} // namespace

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , m_files(new QFileSystemModel(this)) {
    m_files->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // Name filters ignore the letter case unless told otherwise.
    m_files->setNameFilters({Pattern});
    m_files->setNameFilterDisables(false);
    setModel(m_files);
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
    setRootIndex(m_files->setRootPath(QDir::fromNativeSeparators(directory)));
}

QString FileList::selectedFileName() const {
    const auto selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : m_files->fileName(selected.first());
}

} // namespace vorbel
