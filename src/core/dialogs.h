// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace vorbel {

// Every modal box a command shows goes through this interface, so a test can answer each box and
// check what it said. A carriage return in a text breaks the line there; an empty title shows
// the program's name.
class Dialogs {
public:
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Question, Warning };
    enum class Answer { Ok, Yes, No };

    virtual ~Dialogs() = default;

    virtual Answer messageBox(const QString& text, Buttons buttons, Icon icon,
                              const QString& title) = 0;

    // Returns the text typed, or nothing when the user cancels.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;

    // The usual box: the OK button only, no icon and no title.
    void message(const QString& text) { messageBox(text, Buttons::Ok, Icon::None, QString()); }
};

} // namespace vorbel
