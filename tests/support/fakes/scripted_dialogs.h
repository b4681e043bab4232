// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/dialogs.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

namespace vorbel::testing {

// One box as a command showed it.
struct Box {
    enum class Kind { Message, Input };

    Kind kind = Kind::Message;
    QString text;
    Dialogs::Buttons buttons = Dialogs::Buttons::Ok;
    Dialogs::Icon icon = Dialogs::Icon::None;
    QString title;
    QString defaultText;

    bool operator==(const Box&) const = default;
};

// The usual OK box with no icon and no title.
[[nodiscard]] Box okBox(const QString& text);
[[nodiscard]] Box inputBox(const QString& prompt, const QString& title,
                           const QString& defaultText = {});

void PrintTo(const Box& box, std::ostream* out);

// Answers every box from a queue and records them all in order. A box with the OK button only
// needs no queued answer; a Yes/No box and an input box each take the next one.
class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs& answer(Answer reply);
    ScriptedDialogs& type(const QString& text);
    // Answers the next input box with Cancel.
    ScriptedDialogs& cancel();
    // Runs `action` while the box that takes the last queued answer is open, as another program
    // could act while the user reads it.
    ScriptedDialogs& whileOpen(std::function<void()> action);
    // Runs `action` when the next box of any kind opens, before it is answered.
    ScriptedDialogs& onNextBox(std::function<void()> action);

    Answer messageBox(const QString& text, Buttons buttons, Icon icon,
                      const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

    [[nodiscard]] const std::vector<Box>& boxes() const { return m_boxes; }
    [[nodiscard]] bool allRepliesUsed() const { return m_replies.empty(); }

private:
    struct Reply {
        std::variant<Answer, std::optional<QString>> value;
        std::function<void()> whileOpen;
    };

    std::variant<Answer, std::optional<QString>> nextReply(const Box& box);

    void opened();

    std::deque<Reply> m_replies;
    std::function<void()> m_onNextBox;
    std::vector<Box> m_boxes;
};

} // namespace vorbel::testing
