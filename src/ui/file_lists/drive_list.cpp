// SPDX-License-Identifier: GPL-3.0-or-later
// The drive list of the file requester.
#include "ui/file_lists/drive_list.h"

#include "ui/file_lists/file_system_roots.h"

#include <QAbstractItemView>
#include <QDir>

namespace vorbel {

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent) {
    const auto home = file_system::shownPath(QDir::homePath());
    const auto homeIcon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    const auto driveIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const auto& root : file_system::drives())
        addItem(root == home ? homeIcon : driveIcon, root, root);
    // The combo box reports every pick, that of the drive already shown too.
    connect(this, &QComboBox::activated, this, [this] {
        if (drive() == m_shown)
            return;
        m_shown = drive();
        emit changed();
    });
}

void DriveList::sayOpened(const QString& holdings) {
    // A screen reader takes the box's new name, the drive shown, for a notice of what it has
    // heard already, and hears the drive's entry in the list of drives as a focus of its own.
    for (int row = 0; row < count(); ++row)
        setItemData(row,
                    row == currentIndex()
                        ? QVariant(itemText(row) + QStringLiteral(", ") + holdings)
                        : QVariant(),
                    Qt::AccessibleTextRole);
    m_told.tell(
        *view(),
        [row = currentIndex()](QAccessibleTableInterface& cells) { return cells.cellAt(row, 0); },
        true);
}

QString DriveList::drive() const {
    return currentData().toString();
}

void DriveList::showDriveOf(const QString& path) {
    QStringList roots;
    for (int row = 0; row < count(); ++row)
        roots.append(itemData(row).toString());
    setCurrentIndex(findData(file_system::driveOf(path, roots)));
    m_shown = drive();
}

} // namespace vorbel
