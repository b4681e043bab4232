// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

#include <stdexcept>
#include <utility>

namespace vorbel::testing {

// Stands in for the user in tests: replies are queued beforehand, and the boxes a command opens
// are recorded and answered from the front of that queue. Both box methods first run the one-shot
// action of onNextBox, then record the box, then fetch a reply, except that an OK-only message box
// returns at once and leaves the queue alone. The queue must therefore match the boxes that need a
// reply in order and kind.
Box okBox(const QString& text) {
    return Box{Box::Kind::Message, text, Dialogs::Buttons::Ok, Dialogs::Icon::None, {}, {}};
}

Box inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return Box{Box::Kind::Input,    prompt, Dialogs::Buttons::Ok,
               Dialogs::Icon::None, title,  defaultText};
}

void PrintTo(const Box& box, std::ostream* out) {
    *out << (box.kind == Box::Kind::Input ? "input" : "message") << " box \""
         << box.text.toStdString() << "\" buttons=" << static_cast<int>(box.buttons)
         << " icon=" << static_cast<int>(box.icon) << " title=\"" << box.title.toStdString()
         << "\" default=\"" << box.defaultText.toStdString() << '"';
}

ScriptedDialogs& ScriptedDialogs::answer(Answer reply) {
    // Made in place: GCC 14 takes the move of a braced Reply for a read of the optional that the
    // variant does not hold.
    m_replies.emplace_back().value = reply;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::type(const QString& text) {
    m_replies.push_back({std::optional(text), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancel() {
    // An empty optional stands for Cancel, whereas an empty text passed to type() counts as
    // entered.
    m_replies.push_back({std::optional<QString>(), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::whileOpen(std::function<void()> action) {
    if (m_replies.empty())
        throw std::logic_error("whileOpen needs a queued answer");
    m_replies.back().whileOpen = std::move(action);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::onNextBox(std::function<void()> action) {
    m_onNextBox = std::move(action);
    return *this;
}

void ScriptedDialogs::opened() {
    // Emptying the member before the call keeps a box opened by the action from running it again,
    // and lets the action set a new one.
    if (const auto action = std::exchange(m_onNextBox, {}))
        action();
}

std::variant<Dialogs::Answer, std::optional<QString>> ScriptedDialogs::nextReply(const Box& box) {
    if (m_replies.empty())
        throw std::logic_error("no reply queued for the box \"" + box.text.toStdString() + '"');
    // The reply leaves the queue before its action runs, so a box opened by that action takes the
    // following reply.
    auto reply = std::move(m_replies.front());
    m_replies.pop_front();
    if (reply.whileOpen)
        reply.whileOpen();
    return reply.value;
}

Dialogs::Answer ScriptedDialogs::messageBox(const QString& text, Buttons buttons, Icon icon,
                                            const QString& title) {
    opened();
    const auto& box = m_boxes.emplace_back(Box{Box::Kind::Message, text, buttons, icon, title, {}});
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // A text or a cancel at the front of the queue throws std::bad_variant_access here.
    return std::get<Answer>(nextReply(box));
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
    opened();
    const auto& box = m_boxes.emplace_back(
        Box{Box::Kind::Input, prompt, Buttons::Ok, Icon::None, title, defaultText});
    return std::get<std::optional<QString>>(nextReply(box));
}

} // namespace vorbel::testing
