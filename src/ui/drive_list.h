#pragma once

#include <QComboBox>

namespace vorbel {

// The drive list: the drives, or on systems without drive letters the mounted volumes, each
// shown as the path of its root.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root path of the drive shown.
    [[nodiscard]] QString drive() const;

    // Shows the drive that holds `path`, without announcing a change of drive.
    void showDriveOf(const QString& path);

signals:
    // The user picked another drive than the one shown before.
    void changed();

private:
    QString m_shown;
};

} // namespace vorbel
