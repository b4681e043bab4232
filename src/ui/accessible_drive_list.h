// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace vorbel {

// What a screen reader hears of the drive list: its own name, "Drives", and the drive it shows
// as its value. Qt's combo boxes on Unix give what they show as their name instead and leave
// the name to a label beside them, which the drive list does not have.
QAccessibleInterface* accessibleDriveList(const QString& className, QObject* object);

} // namespace vorbel
