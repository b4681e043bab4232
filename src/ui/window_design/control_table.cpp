// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of a window made from its table, and their events bound to its handlers.
#include "ui/window_design/control_table.h"

#include "ui/file_lists/directory_list.h"
#include "ui/file_lists/drive_list.h"
#include "ui/file_lists/file_list.h"
#include "ui/widgets/caption_button.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/caption_layout.h"
#include "ui/widgets/picture_box.h"
#include "ui/widgets/text_box.h"
#include "ui/widgets/twips.h"

#include <QPushButton>

namespace vorbel {

namespace {

QWidget* create(const ControlDesign& control, QWidget* parent) {
    const auto caption = QString::fromLatin1(control.caption ? control.caption : "");
    switch (control.kind) {
    case ControlKind::Button:
        return new CaptionButton(caption, parent);
    case ControlKind::Label: {
        auto* label = new CaptionLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::TextBox:
        return new TextBox(caption, parent);
    case ControlKind::Picture:
        return new PictureBox(control.picture, parent);
    case ControlKind::FileList:
        return new FileList(parent);
    case ControlKind::DirectoryList:
        return new DirectoryList(parent);
    case ControlKind::DriveList:
        return new DriveList(parent);
    }
    return nullptr;
}

} // namespace

QWidget* createControl(const ControlDesign& design, QWidget* parent) {
    auto* widget = create(design, parent);
    widget->setObjectName(QString::fromLatin1(design.name));
    widget->setGeometry(fromTwips(design.left, design.top, design.width, design.height));
    const auto tooltip = QString::fromLatin1(design.tooltip ? design.tooltip : "");
    widget->setToolTip(tooltip);
    // A label's name is what it shows, and follows its caption by itself.
    if (design.accessibleName)
        widget->setAccessibleName(QString::fromLatin1(design.accessibleName));
    else if (design.kind == ControlKind::Button)
        widget->setAccessibleName(withoutAccessKeyMarks(QString::fromLatin1(design.caption)).text);
    if (design.kind == ControlKind::Button)
        widget->setAccessibleDescription(tooltip);
    // Qt's combo boxes on Unix give the item they show as their name, as screen readers there
    // expect, and take no name of their own: what the list is for goes into the description.
    if (design.kind == ControlKind::DriveList)
        widget->setAccessibleDescription(QString::fromLatin1(design.accessibleName));
    return widget;
}

namespace {

template <class Control, class Signal>
void connectTo(QWidget* control, Signal signal, QObject* receiver, std::function<void()> handler) {
    QObject::connect(static_cast<Control*>(control), signal, receiver, std::move(handler));
}

} // namespace

void connectEvent(QWidget* control, ControlKind kind, QObject* receiver,
                  std::function<void()> handler) {
    switch (kind) {
    case ControlKind::Button:
        return connectTo<QPushButton>(control, &QPushButton::clicked, receiver, std::move(handler));
    case ControlKind::FileList:
        return connectTo<FileList>(control, &FileList::fileClicked, receiver, std::move(handler));
    case ControlKind::DirectoryList:
        return connectTo<DirectoryList>(control, &DirectoryList::changed, receiver,
                                        std::move(handler));
    case ControlKind::DriveList:
        return connectTo<DriveList>(control, &DriveList::changed, receiver, std::move(handler));
    case ControlKind::Label:
    case ControlKind::TextBox:
    case ControlKind::Picture:
        return;
    }
}

} // namespace vorbel
