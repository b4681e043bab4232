// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list of the file requester.
#include "ui/file_lists/directory_list.h"

#include "ui/file_lists/file_list.h"
#include "ui/file_lists/file_system_roots.h"

#include <QAccessible>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace vorbel {

// The directories of the file system that the list shows: those from the root down to the open
// directory, and the ones inside it.
class OpenDirectoryFilter : public QSortFilterProxyModel {
public:
    OpenDirectoryFilter(QFileSystemModel* directories, const QIcon& openIcon,
                        const QIcon& closedIcon, QObject* parent)
        : QSortFilterProxyModel(parent)
        , m_directories(directories)
        , m_openIcon(openIcon)
        , m_closedIcon(closedIcon) {
        setSourceModel(directories);
    }

    // `directory` absolute and clean, with '/' separators; `inside` what a screen reader hears is
    // in it.
    void open(const QString& directory, const QString& inside) {
        m_open = directory;
        m_inside = inside;
        invalidateFilter();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DecorationRole)
            return isOnPath(filePath(index)) ? m_openIcon : m_closedIcon;
        // A root as the user types it, "C:\" rather than the volume's label.
        if (role == Qt::DisplayRole && !index.parent().isValid())
            return file_system::shownPath(filePath(index));
        // A screen reader hears the open directory's name with what is in it.
        if (role == Qt::AccessibleTextRole && filePath(index) == m_open)
            return data(index, Qt::DisplayRole).toString() + QStringLiteral(", ") + m_inside;
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return (parent.isValid() && m_directories->filePath(parent) == m_open) ||
               isOnPath(m_directories->filePath(m_directories->index(row, 0, parent)));
    }

    bool filterAcceptsColumn(int column, const QModelIndex&) const override { return column == 0; }

private:
    QString filePath(const QModelIndex& index) const {
        return m_directories->filePath(mapToSource(index));
    }

    // Whether `directory` is the open one or holds it.
    bool isOnPath(const QString& directory) const {
        if (directory == m_open)
            return true;
        return m_open.startsWith(directory.endsWith(u'/') ? directory : directory + u'/');
    }

    QFileSystemModel* m_directories;
    QIcon m_openIcon;
    QIcon m_closedIcon;
    QString m_open;
    QString m_inside;
};

DirectoryList::DirectoryList(QWidget* parent)
    : QTreeView(parent)
    , m_directories(new QFileSystemModel(this)) {
    // Hidden directories too: a save can sit in one.
    m_directories->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
    m_shown = new OpenDirectoryFilter(m_directories, style()->standardIcon(QStyle::SP_DirOpenIcon),
                                      style()->standardIcon(QStyle::SP_DirClosedIcon), this);
    setModel(m_shown);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(10);
    setUniformRowHeights(true);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // The entry opened is the current one, which a screen reader has as the focus already
        // and would not present again for a focus. Told that it opened, once the list has been
        // laid out anew, it says what is in the directory now open.
        if (setPath(index.data(QFileSystemModel::FilePathRole).toString()))
            QMetaObject::invokeMethod(
                this, [this] { announceCurrent(true); }, Qt::QueuedConnection);
    });
    // An open directory removed on disk gives way to the nearest one above it that is left.
    connect(
        m_directories, &QAbstractItemModel::rowsRemoved, this,
        [this] {
            auto left = m_path;
            while (!left.isEmpty() && !QFileInfo(left).isDir() && !QFileInfo(left).isRoot())
                left = QFileInfo(left).path();
            if (left != m_path)
                setPath(left);
        },
        Qt::QueuedConnection);
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

void DirectoryList::focusInEvent(QFocusEvent* event) {
    if (!currentIndex().isValid()) {
        const QScopedValueRollback quiet(m_quiet, true);
        selectionModel()->setCurrentIndex(openEntry(), QItemSelectionModel::NoUpdate);
    }
    QTreeView::focusInEvent(event);
    // Qt announces the list once the focus has moved, after its current entry; said again after
    // it, the entry is what a screen reader presents.
    const auto announce = [this] {
        announceCurrent(false);
    };
    QMetaObject::invokeMethod(this, announce, Qt::QueuedConnection);
}

void DirectoryList::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void DirectoryList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The tree's own telling is passed over: the list tells of every entry itself, so that it
    // knows the one told last.
    QAbstractItemView::currentChanged(current, previous);
    if (!m_quiet)
        announceCurrent(false);
}

QModelIndex DirectoryList::openEntry() const {
    return m_shown->mapFromSource(m_directories->index(QDir::fromNativeSeparators(m_path)));
}

QString holdingsOf(const QString& directory) {
    const QDir dir(directory);
    auto inside = dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(inside.begin(), inside.end(), order);
    QString heard;
    if (inside.isEmpty())
        heard = QStringLiteral("no folders");
    else if (inside.size() == 1)
        heard = QStringLiteral("1 folder: ") + inside.constFirst();
    else
        heard = QStringLiteral("%1 folders: %2")
                    .arg(QString::number(inside.size()), inside.join(QLatin1StringView(", ")));
    QStringList saves;
    for (const auto& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (isSaveFileName(file))
            saves << file;
    if (saves.size() == 1)
        heard += QStringLiteral(", save file: ") + saves.constFirst();
    else if (saves.size() > 1)
        heard += QStringLiteral(", save files: ") + saves.join(QLatin1StringView(", "));
    return heard;
}

void DirectoryList::announceCurrent(bool opened) {
    if (!hasFocus() || !currentIndex().isValid())
        return;
    // The rows as they are shown, laid out anew for the directory opened: a cell made from a row
    // of the layout before would hold an index that the model no longer has.
    executeDelayedItemsLayout();
    int row = 0;
    for (auto above = indexAbove(currentIndex()); above.isValid(); above = indexAbove(above))
        ++row;
    m_told.tell(
        *this, [row](QAccessibleTableInterface& cells) { return cells.cellAt(row, 0); }, opened);
}

void DirectoryList::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {}

bool DirectoryList::setPath(const QString& directory) {
    const QDir dir(directory);
    if (!dir.exists() || !dir.isReadable())
        return false;
    const auto shown = file_system::shownPath(directory);
    const auto open = QDir::fromNativeSeparators(shown);
    const QScopedValueRollback quiet(m_quiet, true);

    // The model watches the open directory, so the list follows what changes in it on disk.
    const auto source = m_directories->setRootPath(open);
    m_shown->open(open, holdingsOf(open));
    collapseAll();
    for (auto step = source; step.isValid(); step = step.parent())
        expand(m_shown->mapFromSource(step));
    const auto entry = m_shown->mapFromSource(source);
    selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(hasFocus() ? entry : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    scrollTo(entry, QAbstractItemView::PositionAtTop);

    if (shown == m_path)
        return true;
    m_told.forget();
    m_path = shown;
    emit changed();
    return true;
}

} // namespace vorbel
