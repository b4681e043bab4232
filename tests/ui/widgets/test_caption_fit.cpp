// SPDX-License-Identifier: GPL-3.0-or-later
// CTest starts this test once for each font resolution and screen scale; at each, every button
// caption of every window must be drawn within its caption area, and the buttons of a window must
// show their captions in one size.

#include "support/fakes/scripted_dialogs.h"
#include "ui/attribute_editor/stat_mod.h"
#include "ui/file_requester/file_req.h"
#include "ui/main_window/frm_vorbel.h"
#include "ui/widgets/caption_button.h"

#include <QImage>
#include <QTest>

using vorbel::CaptionButton;
using vorbel::testing::ScriptedDialogs;

namespace {

// Where `button` puts ink for its caption, in device pixels: the pixels that differ between the
// button drawn with its caption and drawn without it.
QRect captionInk(CaptionButton& button) {
    const auto withCaption = button.grab().toImage();
    const auto caption = button.text();
    button.setText(QString());
    const auto withoutCaption = button.grab().toImage();
    button.setText(caption);
    QRect ink;
    for (int y = 0; y < withCaption.height(); ++y)
        for (int x = 0; x < withCaption.width(); ++x)
            if (withCaption.pixel(x, y) != withoutCaption.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

void verifyCaptions(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto buttons = window.findChildren<CaptionButton*>();
    QVERIFY(!buttons.isEmpty());
    const auto shared = buttons.first()->captionFont().pointSizeF();
    for (auto* button : buttons) {
        const auto ratio = button->devicePixelRatioF();
        const auto area = button->captionRect();
        const QRectF deviceArea(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
        const auto ink = captionInk(*button);
        QVERIFY2(!ink.isEmpty() && deviceArea.contains(QRectF(ink)),
                 qPrintable(QStringLiteral("%1 draws its caption over %2,%3 %4 by %5 device "
                                           "pixels, its caption area is %6,%7 %8 by %9")
                                .arg(button->objectName())
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(deviceArea.x())
                                .arg(deviceArea.y())
                                .arg(deviceArea.width())
                                .arg(deviceArea.height())));
        QVERIFY2(button->captionFont().pointSizeF() == shared,
                 qPrintable(QStringLiteral("%1 is set in %2 pt, %3 in %4 pt")
                                .arg(button->objectName())
                                .arg(button->captionFont().pointSizeF())
                                .arg(buttons.first()->objectName())
                                .arg(shared)));
    }
}

} // namespace

class TestCaptionFit : public QObject {
    Q_OBJECT

private slots:
    void mainWindow() {
        ScriptedDialogs dialogs;
        vorbel::FrmVorbel window(&dialogs);
        verifyCaptions(window);
    }

    void fileRequester() {
        ScriptedDialogs dialogs;
        vorbel::FileReq window(nullptr, dialogs);
        verifyCaptions(window);
    }

    void attributeEditor() {
        ScriptedDialogs dialogs;
        vorbel::StatMod window(dialogs);
        verifyCaptions(window);
    }
};

QTEST_MAIN(TestCaptionFit)
#include "test_caption_fit.moc"
