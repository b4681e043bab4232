#include "drive_list.h"

#include "file_system_roots.h"

namespace vorbel {

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent) {
    const auto icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const auto& root : file_system::drives())
        addItem(icon, root, root);
    connect(this, &QComboBox::activated, this, &DriveList::picked);
}

QString DriveList::drive() const {
    return currentData().toString();
}

void DriveList::showDriveOf(const QString& path) {
    setCurrentIndex(findData(file_system::driveOf(path)));
}

} // namespace vorbel
