#include "qt_dialogs.h"

#include "painted_text.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace vorbel {

QString boxText(const QString& text) {
    auto shown = paintedText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString boxTitle(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Vorbel") : title;
}

QWidget* QtDialogs::owner() const {
    // The window the user is working in, so a box of the attribute editor opens over the editor.
    if (auto* active = QApplication::activeWindow())
        return active;
    return m_parent;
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
    QMessageBox box(qtIcon, boxTitle(title), boxText(text), qtButtons, owner());
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(boxTitle(title));
    dialog.setLabelText(boxText(prompt));
    dialog.setTextValue(defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace vorbel
