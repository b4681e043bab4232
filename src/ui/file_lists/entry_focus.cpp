// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of a list a screen reader is told has the focus.
#include "ui/file_lists/entry_focus.h"

#include <QAbstractItemView>

namespace vorbel {

void EntryFocus::tell(
    QAbstractItemView& view,
    const std::function<QAccessibleInterface*(QAccessibleTableInterface& cells)>& entryOf,
    bool afresh) {
    if (!QAccessible::isActive())
        return;
    auto* list = QAccessible::queryAccessibleInterface(&view);
    auto* cells = list ? list->tableInterface() : nullptr;
    if (!cells)
        return;
    if (afresh) {
        // Qt keeps the objects of some lists' entries, which the list lets go when told of a new
        // model, and makes those of others anew for each question, of which the one told last is
        // let go here.
        QAccessibleTableModelChangeEvent reset(&view, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
        forget();
    }
    auto* entry = entryOf(*cells);
    if (!entry)
        return;
    m_told = QAccessible::uniqueId(entry);
    QAccessibleEvent focus(entry, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void EntryFocus::forget() {
    if (m_told != 0)
        QAccessible::deleteAccessibleInterface(m_told);
    m_told = 0;
}

} // namespace vorbel
