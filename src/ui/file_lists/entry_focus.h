// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

#include <functional>

class QAbstractItemView;

namespace vorbel {

// The entry of a list that a screen reader was last told has the focus. A screen reader takes an
// object with the name and place of the one it has as its focus for that same one, and does not
// present it again; told afresh, it finds the one it had gone, and presents the entry whatever it
// had before.
class EntryFocus {
public:
    // Tells a screen reader that the entry `entryOf` gives, from the cells of `view`, has the
    // focus; `afresh`, as an object it has not met.
    void tell(QAbstractItemView& view,
              const std::function<QAccessibleInterface*(QAccessibleTableInterface& cells)>& entryOf,
              bool afresh);

    // Lets go of the entry told last, once its list shows other entries: a screen reader that
    // asks of it then finds it gone, rather than an entry that no longer is in the list.
    void forget();

private:
    QAccessible::Id m_told = 0;
};

} // namespace vorbel
