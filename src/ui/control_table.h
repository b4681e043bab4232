#pragma once

#include <QRect>
#include <QWidget>

#include <span>

namespace vorbel {

enum class ControlKind { Button, Label, TextBox, Picture, FileList, DirectoryList, DriveList };

// One control of a window's design: its name, what it shows, and its place in twips.
struct ControlRow {
    ControlKind kind;
    const char* name;
    const char* caption;
    const char* tooltip;
    int left, top, width, height;
    // What a screen reader says for a control whose caption does not name it.
    const char* accessibleName = nullptr;
};

// Creates the controls on `parent` in table order, which is both their stacking order (later
// ones lie above earlier ones) and the order in which the keyboard focus moves through them.
void buildControls(QWidget* parent, std::span<const ControlRow> controls);

// The control named `name` that buildControls made on `parent`.
template <typename Control>
[[nodiscard]] Control* control(const QWidget* parent, const char* name) {
    return parent->findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// The font the window designs are measured for: captions fit their controls in it.
[[nodiscard]] QFont designFont();

// A caption without the ampersand that marks its access key.
[[nodiscard]] QString withoutAccessKey(const QString& caption);

} // namespace vorbel
