/*
 * Shows a directory as a tree rebuilt from scratch by setPath(): a nested chain of entries from
 * the root down, then the subdirectories as children of the last one. Each entry carries its
 * absolute path under PathRole, which open() reads back to call setPath() again.
 */
#include "directory_list.h"

#include "file_system_roots.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace vorbel {

namespace {

constexpr int PathRole = Qt::UserRole;

QTreeWidgetItem* addEntry(QTreeWidgetItem* parent, const QString& caption, const QString& path,
                          const QIcon& icon) {
    auto* item = new QTreeWidgetItem(parent, {caption});
    item->setData(0, PathRole, path);
    item->setIcon(0, icon);
    return item;
}

// The directories from the root down to `directory`, the root first.
QStringList chainTo(const QString& directory) {
    QStringList chain;
    // Climbs until cdUp() fails at the root, prepending each step: "/home/a" gives "/", "/home",
    // "/home/a".
    for (QDir dir(directory);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    return chain;
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(10);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, &DirectoryList::open);
}

void DirectoryList::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {}

void DirectoryList::open(QTreeWidgetItem* item) {
    // toString() hands over a string of its own, so the path outlives `item`, which setPath()
    // deletes when it clears the tree.
    setPath(item->data(0, PathRole).toString());
}

bool DirectoryList::setPath(const QString& directory) {
    const QDir dir(directory);
    // Checked before anything is cleared, so a refused directory leaves both the entries and the
    // path as they were.
    if (!dir.exists() || !dir.isReadable())
        return false;
    const auto shown = file_system::shownPath(directory);

    clear();
    const auto openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* current = invisibleRootItem();
    for (const auto& step : chainTo(dir.absolutePath())) {
        const QFileInfo info(step);
        // A root has an empty file name, so its path is shown instead.
        const auto caption = info.isRoot() ? file_system::shownPath(step) : info.fileName();
        current = addEntry(current, caption, step, openIcon);
    }
    const auto closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // Hidden directories too: a save can sit in one.
    const auto inside = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                          QDir::Name | QDir::IgnoreCase);
    for (const auto& entry : inside)
        addEntry(current, entry.fileName(), entry.absoluteFilePath(), closedIcon);
    expandAll();
    setCurrentItem(current);
    scrollToItem(current, QAbstractItemView::PositionAtTop);

    // Opening the same directory again still rereads its entries, but announces no change.
    if (shown == m_path)
        return true;
    m_path = shown;
    emit changed();
    return true;
}

} // namespace vorbel
