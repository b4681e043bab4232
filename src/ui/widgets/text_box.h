// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace vorbel {

// A text box of the window designs: at its designed height, which some styles' frames and text
// margins leave too low for a line of the design font, it takes from its top and bottom text
// margins what the line lacks, so that letters with descenders show whole.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    // A style sets its text margins as it polishes the box, and again when it changes; the font
    // sets the line's height.
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The height the box leaves a line of text, which a whole line of its font needs.
    [[nodiscard]] int lineRoom() const;
    void fitLine();
};

} // namespace vorbel
