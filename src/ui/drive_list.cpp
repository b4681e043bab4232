#include "drive_list.h"

#include "file_system_roots.h"

namespace vorbel {

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent) {
    const auto icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const auto& root : file_system::drives())
        addItem(icon, root, root);
    // The combo box reports every pick, that of the drive already shown too.
    connect(this, &QComboBox::activated, this, [this] {
        if (drive() == m_shown)
            return;
        m_shown = drive();
        emit changed();
    });
}

QString DriveList::drive() const {
    return currentData().toString();
}

void DriveList::showDriveOf(const QString& path) {
    setCurrentIndex(findData(file_system::driveOf(path)));
    m_shown = drive();
}

} // namespace vorbel
