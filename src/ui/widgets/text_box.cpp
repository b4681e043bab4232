// SPDX-License-Identifier: GPL-3.0-or-later
// The text box that keeps room for a whole line of its font.
#include "ui/widgets/text_box.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vorbel {

int TextBox::lineRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Where QLineEdit clips its text.
    const auto margins = textMargins();
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).height() -
           margins.top() - margins.bottom();
}

bool TextBox::event(QEvent* event) {
    const auto handled = QLineEdit::event(event);
    if (event->type() == QEvent::Polish)
        fitLine();
    return handled;
}

void TextBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitLine();
}

void TextBox::fitLine() {
    const auto lacking = fontMetrics().height() - lineRoom();
    if (lacking <= 0)
        return;
    // Taken from both, so that the line stays centred; below zero where the margins are smaller
    // than what it lacks, which lets the line reach into the frame's edges.
    auto margins = textMargins();
    margins.setTop(margins.top() - (lacking + 1) / 2);
    margins.setBottom(margins.bottom() - lacking / 2);
    setTextMargins(margins);
}

} // namespace vorbel
