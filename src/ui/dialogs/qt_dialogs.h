// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace vorbel {

// The real boxes: QMessageBox and QInputDialog, modal over the window the user is working in, or
// over `parent` when no window of the program is shown and active.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr)
        : m_parent(parent) {}

    Answer messageBox(const QString& text, Buttons buttons, Icon icon,
                      const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

private:
    // The window a box opens over.
    [[nodiscard]] QWidget* owner();
    // Gives the window the box was over the focus back, once the box has closed.
    static void giveFocusBack(const QPointer<QWidget>& owner);

    QWidget* m_parent;
    // The window the last box opened over.
    QPointer<QWidget> m_workingWindow;
};

// A box shows carriage returns as line breaks, leaves out characters no font can show, and
// shows the program's name where no title is given.
[[nodiscard]] QString boxText(const QString& text);
[[nodiscard]] QString boxTitle(const QString& title);

} // namespace vorbel
