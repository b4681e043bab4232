/*
 * Turns a table of control rows into child widgets of one parent. For each row, buildControls()
 * has create() pick the widget class by kind, then sets the object name that control() later
 * searches by, the geometry converted from twips, the tooltip and the accessibility texts.
 * Captions and tooltips may be null and then count as empty.
 */
#include "control_table.h"

#include "caption_button.h"
#include "caption_label.h"
#include "directory_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "twips.h"

#include <QLabel>
#include <QLineEdit>

namespace vorbel {

namespace {

QWidget* create(const ControlRow& control, QWidget* parent) {
    const auto caption = QString::fromLatin1(control.caption ? control.caption : "");
    switch (control.kind) {
    case ControlKind::Button:
        return new CaptionButton(caption, parent);
    case ControlKind::Label: {
        auto* label = new CaptionLabel(caption, parent);
        // Left to itself QLabel guesses the format, and could take a caption containing tags for
        // rich text.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::TextBox:
        return new QLineEdit(caption, parent);
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return picture;
    }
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

QFont designFont() {
    QFont font;
    font.setPointSize(8);
    // Slightly narrower than the font's own width, so that most captions fit on their buttons.
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QString withoutAccessKey(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the ampersand and keeps the character after it, whatever it is: "&Open" gives
        // "Open" and "A && B" gives "A & B". An ampersand at the very end has nothing to mark and
        // stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain.append(caption[i]);
    }
    return plain;
}

void buildControls(QWidget* parent, std::span<const ControlRow> controls) {
    for (const auto& control : controls) {
        auto* widget = create(control, parent);
        widget->setObjectName(QString::fromLatin1(control.name));
        widget->setGeometry(fromTwips(control.left, control.top, control.width, control.height));
        const auto tooltip = QString::fromLatin1(control.tooltip ? control.tooltip : "");
        widget->setToolTip(tooltip);
        // A label's name is what it shows, and follows its caption by itself.
        if (control.accessibleName)
            widget->setAccessibleName(QString::fromLatin1(control.accessibleName));
        else if (control.kind == ControlKind::Button)
            widget->setAccessibleName(withoutAccessKey(QString::fromLatin1(control.caption)));
        // The tooltip doubles as the button's description; without one the description is empty.
        if (control.kind == ControlKind::Button)
            widget->setAccessibleDescription(tooltip);
    }
}

} // namespace vorbel
