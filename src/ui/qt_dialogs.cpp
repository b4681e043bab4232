// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_dialogs.h"

#include "painted_text.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace vorbel {

namespace {

// The widest box QMessageBox makes: the screen's width on a small screen, else 480 pixels less,
// at most 1000.
int widestBox(const QScreen& screen) {
    const auto width = screen.availableGeometry().width();
    return width <= 1024 ? width : std::min(width - 480, 1000);
}

// QMessageBox wraps a text wider than half the screen (at most 500 pixels) again on its own,
// which breaks the lines a text sets with its line breaks into ragged halves. A label at least
// as wide as its longest line keeps each line whole, as far as the widest box allows.
void keepLinesWhole(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const auto longestLine =
        label->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, label->text()).width();
    box.layout()->activate();
    const auto besideLabel =
        box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
    label->setMinimumWidth(std::min(longestLine, widestBox(*box.screen()) - besideLabel));
}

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
    QMessageBox box(qtIcon, boxTitle(title), boxText(text), qtButtons, over);
    box.setTextFormat(Qt::PlainText);
    keepLinesWhole(box);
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
