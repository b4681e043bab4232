// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list of the file requester.
#include "ui/file_lists/directory_list.h"

#include "ui/file_lists/file_system_roots.h"
#include "ui/widgets/screen_reader_notice.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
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

    // `directory` absolute and clean, with '/' separators.
    void open(const QString& directory) {
        m_open = directory;
        invalidateFilter();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DecorationRole)
            return isOnPath(filePath(index)) ? m_openIcon : m_closedIcon;
        // A root as the user types it, "C:\" rather than the volume's label.
        if (role == Qt::DisplayRole && !index.parent().isValid())
            return file_system::shownPath(filePath(index));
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
        // Nothing else a screen reader hears says that another directory is open, or that Enter
        // on the open one did nothing.
        if (setPath(index.data(QFileSystemModel::FilePathRole).toString()))
            tellScreenReader(*window(), openedNotice());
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

QString DirectoryList::openedNotice() const {
    // Read from the disk, since the model lists a directory only some time after it is opened; in
    // the model's order.
    auto inside = QDir(m_path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(inside.begin(), inside.end(), order);
    const auto name = currentIndex().data().toString();
    if (inside.isEmpty())
        return QStringLiteral("%1, no folders").arg(name);
    if (inside.size() == 1)
        return QStringLiteral("%1, 1 folder: %2").arg(name, inside.constFirst());
    return QStringLiteral("%1, %2 folders: %3")
        .arg(name, QString::number(inside.size()), inside.join(QLatin1StringView(", ")));
}

void DirectoryList::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {}

bool DirectoryList::setPath(const QString& directory) {
    const QDir dir(directory);
    if (!dir.exists() || !dir.isReadable())
        return false;
    const auto shown = file_system::shownPath(directory);
    const auto open = QDir::fromNativeSeparators(shown);

    // The model watches the open directory, so the list follows what changes in it on disk.
    const auto source = m_directories->setRootPath(open);
    m_shown->open(open);
    collapseAll();
    for (auto step = source; step.isValid(); step = step.parent())
        expand(m_shown->mapFromSource(step));
    const auto current = m_shown->mapFromSource(source);
    setCurrentIndex(current);
    scrollTo(current, QAbstractItemView::PositionAtTop);

    if (shown == m_path)
        return true;
    m_path = shown;
    emit changed();
    return true;
}

} // namespace vorbel
