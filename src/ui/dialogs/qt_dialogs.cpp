// SPDX-License-Identifier: GPL-3.0-or-later
// The real message and input boxes, sized to their texts and opened over the window the user works
// in.
#include "ui/dialogs/qt_dialogs.h"

#include "ui/widgets/painted_text.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace vorbel {

namespace {

// QMessageBox wraps a text wider than half the screen (at most 500 pixels) again on its own,
// which breaks the lines a text sets with its line breaks into ragged halves, and grows no wider
// than 1000 pixels. This box grows as wide as its longest line, up to the screen's width, so
// every line stays whole at any font size the screen has room for.
class LinesWholeBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // QMessageBox sets its size on these: this box widens it again after.
    bool event(QEvent* event) override {
        const auto handled = QMessageBox::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            keepLinesWhole();
            break;
        default:
            break;
        }
        return handled;
    }

private:
    void keepLinesWhole() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // QMessageBox wraps only a text wider than its limit; an unwrapped one is as wide as its
        // longest line. The box can be narrower for a moment, while the window system still
        // reports the size it had before QMessageBox sized it, and its layout then has no height
        // for a width to give.
        if (!label || !isVisible() || !label->wordWrap())
            return;
        const auto longestLine =
            label->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, label->text()).width();
        const auto besideLabel = width() - label->width();
        const auto frame = frameGeometry().width() - width();
        const auto wanted =
            std::min(longestLine + besideLabel, screen()->availableGeometry().width() - frame);
        if (wanted <= width())
            return;
        setFixedSize(wanted, layout()->totalHeightForWidth(wanted));
        // Centred again over the window it belongs to, and kept on the screen.
        adjustPosition(parentWidget());
    }
};

} // namespace

QString boxText(const QString& text) {
    auto shown = paintedText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString boxTitle(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Vorbel") : title;
}

QWidget* QtDialogs::owner() {
    // The window the user is working in, so a box of the attribute editor opens over the editor.
    // Between two boxes of one command no window is active for a moment: the box that closed is
    // gone and the window under it has not got the focus back yet. The next box then opens over
    // the window the one before it did.
    if (auto* active = QApplication::activeWindow(); active && active->isVisible())
        m_workingWindow = active;
    if (m_workingWindow && m_workingWindow->isVisible())
        return m_workingWindow;
    return m_parent;
}

void QtDialogs::giveFocusBack(const QPointer<QWidget>& owner) {
    // A window manager would do this itself; without one nobody would.
    if (owner && owner->isVisible())
        owner->activateWindow();
}

Dialogs::Answer QtDialogs::messageBox(const QString& text, Buttons buttons, Icon icon,
                                      const QString& title) {
    const auto qtIcon = [icon] {
        switch (icon) {
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::None:
            break;
        }
        return QMessageBox::NoIcon;
    }();
    const auto qtButtons =
        buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    const QPointer<QWidget> over = owner();
    LinesWholeBox box(qtIcon, boxTitle(title), boxText(text), qtButtons, over);
    box.setTextFormat(Qt::PlainText);
    const auto pressed = box.exec();
    giveFocusBack(over);
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
    const QPointer<QWidget> over = owner();
    QInputDialog dialog(over);
    dialog.setWindowTitle(boxTitle(title));
    dialog.setLabelText(boxText(prompt));
    dialog.setTextValue(defaultText);
    const auto accepted = dialog.exec() == QDialog::Accepted;
    giveFocusBack(over);
    if (!accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace vorbel
