// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace vorbel::testing {

// The person in front of the real boxes: answers them one after the other as they come up, and
// notes the window each of them opened over.
class BoxAnswers : public QObject {
public:
    using Answer = std::function<void(QDialog&)>;

    explicit BoxAnswers(std::vector<Answer> answers)
        : m_answers(std::move(answers)) {
        connect(&m_look, &QTimer::timeout, this, &BoxAnswers::answerNewBox);
        m_look.start(10);
    }

    // The object name of the window under each box answered, in order.
    [[nodiscard]] const QStringList& owners() const { return m_owners; }

private:
    void answerNewBox() {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || box == m_answered || m_next == m_answers.size())
            return;
        m_answered = box;
        m_owners << (box->parentWidget() ? box->parentWidget()->objectName()
                                         : QStringLiteral("none"));
        m_answers[m_next++](*box);
    }

    std::vector<Answer> m_answers;
    std::size_t m_next = 0;
    QPointer<QDialog> m_answered;
    QStringList m_owners;
    QTimer m_look;
};

} // namespace vorbel::testing
