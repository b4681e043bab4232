// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table a window is built from: each control's kind, name, caption and place, and the
// handler its event runs; and the code that makes the controls from it and binds their events.

#include "ui/widgets/picture_box.h"

#include <QObject>
#include <QRect>
#include <QWidget>

#include <functional>
#include <span>

namespace vorbel {

enum class ControlKind { Button, Label, TextBox, Picture, FileList, DirectoryList, DriveList };

// One control of a window's design: its name, what it shows, and its place in twips.
struct ControlDesign {
    ControlKind kind;
    const char* name;
    const char* caption;
    const char* tooltip;
    int left, top, width, height;
    // What a screen reader says for a control whose caption does not name it.
    const char* accessibleName = nullptr;
    // What a picture shows.
    PictureSource picture = nullptr;
};

// A control of `Window` with the handler its event runs: a button's click, a file list's
// click, a directory list's or drive list's change.
template <class Window> struct ControlRow {
    ControlDesign design;
    void (Window::*handler)() = nullptr;
};

// Creates the control on `parent`.
QWidget* createControl(const ControlDesign& design, QWidget* parent);

// Runs `handler` on the event of a control of that kind.
void connectEvent(QWidget* control, ControlKind kind, QObject* receiver,
                  std::function<void()> handler);

// Creates the controls on `parent` in table order, which is both their stacking order (later
// ones lie above earlier ones) and the order in which the keyboard focus moves through them,
// and binds each control's event to its handler in `window`.
template <class Window>
void buildControls(Window& window, QWidget* parent, std::span<const ControlRow<Window>> rows) {
    for (const auto& [design, handler] : rows) {
        auto* control = createControl(design, parent);
        if (handler)
            connectEvent(control, design.kind, &window,
                         [&window, handler] { (window.*handler)(); });
    }
}

// The control named `name` that buildControls made on `parent`.
template <typename Control>
[[nodiscard]] Control* control(const QWidget* parent, const char* name) {
    return parent->findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

} // namespace vorbel
