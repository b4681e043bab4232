// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/file_lists/entry_focus.h"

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

    // Tells a screen reader, which has the list as its focus, the drive picked and what its top
    // directory, opened, holds: the drive's entry says so until another drive is picked.
    void sayOpened(const QString& holdings);

signals:
    // The user picked another drive than the one shown before.
    void changed();

private:
    QString m_shown;
    EntryFocus m_told;
};

} // namespace vorbel
