// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace vorbel {

// The drive list: the drives, or on systems without drive letters the home directory, the root
// and the other volumes a save could be edited on, each shown as the path of its top directory.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The top directory of the drive shown.
    [[nodiscard]] QString drive() const;

    // Shows the drive that holds `path` most closely, without announcing a change of drive.
    void showDriveOf(const QString& path);

signals:
    // The user picked another drive than the one shown before.
    void changed();

private:
    QString m_shown;
};

} // namespace vorbel
