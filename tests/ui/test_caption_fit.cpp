// CTest starts this test once for each font resolution and screen scale; at each, every button
// caption of every window must fit its button as a painter lays it out, and the buttons of a
// window must show their captions in one size.

#include "support/scripted_dialogs.h"
#include "ui/caption_button.h"
#include "ui/file_req.h"
#include "ui/frm_vorbel.h"
#include "ui/stat_mod.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using vorbel::CaptionButton;
using vorbel::testing::ScriptedDialogs;

namespace {

constexpr qreal InchesPerMetre = 1 / 0.0254;

// The bounds of `button`'s caption as a painter lays it out on a device of the button's scale
// and font resolution.
QRectF paintedCaption(const CaptionButton& button) {
    QImage device(button.size() * button.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(button.devicePixelRatioF());
    device.setDotsPerMeterX(qRound(button.logicalDpiX() * InchesPerMetre));
    device.setDotsPerMeterY(qRound(button.logicalDpiY() * InchesPerMetre));
    QPainter painter(&device);
    painter.setFont(button.captionFont());
    return painter.boundingRect(QRectF(button.captionRect()), button.captionFlags(), button.text());
}

void verifyCaptions(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto buttons = window.findChildren<CaptionButton*>();
    QVERIFY(!buttons.isEmpty());
    const auto shared = buttons.first()->captionFont().pointSizeF();
    for (const auto* button : buttons) {
        const auto area = QRectF(button->captionRect());
        const auto needed = paintedCaption(*button);
        QVERIFY2(needed.width() <= area.width() && needed.height() <= area.height(),
                 qPrintable(QStringLiteral("%1 needs %2 by %3 pixels, its button has %4 by %5")
                                .arg(button->objectName())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(area.width())
                                .arg(area.height())));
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
