// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_drive_list.h"

#include "drive_list.h"

#include <QAccessibleWidget>

namespace vorbel {

namespace {

// Presents the drive list to assistive technology as a combo box whose value is read from the list
// at each request, while other kinds of text come from QAccessibleWidget.
class AccessibleDriveList final : public QAccessibleWidget {
public:
    explicit AccessibleDriveList(DriveList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return static_cast<const DriveList*>(widget())->currentText();
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

QAccessibleInterface* accessibleDriveList(const QString& className, QObject* object) {
    // A null result leaves other classes to Qt's remaining factories, and the name match is what
    // makes the downcast below valid.
    if (className != QLatin1StringView(DriveList::staticMetaObject.className()))
        return nullptr;
    return new AccessibleDriveList(static_cast<DriveList*>(object));
}

} // namespace vorbel
