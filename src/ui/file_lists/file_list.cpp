// SPDX-License-Identifier: GPL-3.0-or-later
// The file list of the file requester: the save files of the directory shown.
#include "ui/file_lists/file_list.h"

#include <QAbstractFileIconProvider>
#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QStandardItemModel>

#include <utility>

namespace vorbel {

namespace {

const QString Pattern = QStringLiteral("save.dat");
const QString Picked = QStringLiteral("picked");

bool movesThroughTheList(const QKeyEvent& key) {
    if (key.modifiers() != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , m_names(new QStandardItemModel(this))
    , m_watcher(new QFileSystemWatcher(this)) {
    setModel(m_names);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The directory is watched, so the list follows what changes in it on disk.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileList::showFiles);
    // The selection changes when the user picks a file from the keyboard or presses the mouse
    // button on another file; a click on the file already selected changes nothing, so the click
    // itself announces it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // A screen reader hears of the file picked with its name.
                for (const auto& index : deselected.indexes())
                    m_names->setData(index, QVariant(), Qt::AccessibleDescriptionRole);
                for (const auto& index : selected.indexes())
                    m_names->setData(index, Picked, Qt::AccessibleDescriptionRole);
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

void FileList::focusInEvent(QFocusEvent* event) {
    // The list's own current file is gone with every new directory; a click sets its own.
    if (event->reason() != Qt::MouseFocusReason && !currentIndex().isValid() &&
        m_names->rowCount() > 0)
        selectionModel()->setCurrentIndex(m_names->index(0, 0), QItemSelectionModel::NoUpdate);
    QListView::focusInEvent(event);
    // Qt announces the list once the focus has moved, after the current file: a screen reader then
    // takes the list for what has the focus and says its name alone. Said again after it, the file
    // is what the screen reader presents.
    const auto announce = [this] {
        announceCurrent(false);
    };
    QMetaObject::invokeMethod(this, announce, Qt::QueuedConnection);
}

void FileList::announceCurrent(bool picked) {
    if (!hasFocus() || !currentIndex().isValid())
        return;
    // The list has one column and no header, so a file's cell is in its row.
    m_told.tell(
        *this,
        [row = currentIndex().row()](QAccessibleTableInterface& cells) {
            return cells.cellAt(row, 0);
        },
        picked);
}

void FileList::mousePressEvent(QMouseEvent* event) {
    m_selectedByPress = false;
    m_pressing = true;
    QListView::mousePressEvent(event);
    m_pressing = false;
}

void FileList::keyPressEvent(QKeyEvent* event) {
    const auto current = currentIndex();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid() &&
        !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    QListView::keyPressEvent(event);
    // Qt moves the selection with the current file, but leaves both alone where there is no file
    // to move to, which in a list of one is always.
    if (movesThroughTheList(*event) && currentIndex().isValid()) {
        // A file moved to is heard as the focus, and then picked; the current one, picked where
        // there was none to move to, only picked.
        if (!selectionModel()->isSelected(currentIndex())) {
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
            if (currentIndex() == current)
                announceCurrent(true);
        }
        event->accept();
    }
}

void FileList::setDirectory(const QString& directory) {
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_directory = directory;
    m_names->clear();
    m_watcher->addPath(directory);
    showFiles();
}

void FileList::showFiles() {
    // Name filters ignore the letter case unless told otherwise.
    const auto names =
        QDir(m_directory)
            .entryList({Pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Both in the same order, so the rows of files that went are taken out and those of new files
    // put in where they belong.
    for (auto row = m_names->rowCount() - 1; row >= 0; --row) {
        if (!names.contains(m_names->item(row)->text()))
            m_names->removeRow(row);
    }
    const QAbstractFileIconProvider icons;
    for (int row = 0; row < names.size(); ++row) {
        const auto& name = names[row];
        if (row < m_names->rowCount() && m_names->item(row)->text() == name)
            continue;
        auto* item = new QStandardItem(icons.icon(QFileInfo(QDir(m_directory), name)), name);
        item->setEditable(false);
        m_names->insertRow(row, item);
    }
}

bool isSaveFileName(const QString& name) {
    // Name filters ignore the letter case, as showFiles' listing does.
    return QDir::match(Pattern, name);
}

QString FileList::selectedFileName() const {
    const auto selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

} // namespace vorbel
