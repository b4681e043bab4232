// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar, made so that it adds no work of its own to the first frame.
#include "ui/main_window/menu_bar.h"

#include "ui/widgets/design_font.h"

#include <QApplication>
#include <QIconEngine>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>

namespace vorbel {

namespace {

// Two chevrons pointing the way the hidden menus lie, in the colour of button text.
class ChevronIcon : public QIconEngine {
public:
    explicit ChevronIcon(Qt::LayoutDirection direction)
        : m_direction(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const auto group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        const QRectF box(rect);
        const auto unit = qMin(box.width(), box.height()) / 8;
        QPainterPath chevrons;
        for (const qreal tip : {4.0, 7.0}) {
            chevrons.moveTo(tip - 3, 1.5);
            chevrons.lineTo(tip, 4);
            chevrons.lineTo(tip - 3, 6.5);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(box.center());
        painter->scale(m_direction == Qt::RightToLeft ? -unit : unit, unit);
        painter->translate(-4, -4);
        painter->setPen(QPen(QApplication::palette().color(group, QPalette::ButtonText), 1.2,
                             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(chevrons);
        painter->restore();
    }

    [[nodiscard]] QIconEngine* clone() const override { return new ChevronIcon(m_direction); }

private:
    Qt::LayoutDirection m_direction;
};

class DrawnExtensionIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    [[nodiscard]] QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                                     const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        return QIcon(new ChevronIcon(option ? option->direction : QApplication::layoutDirection()));
    }
};

void drawMenuBarExtensionIcon() {
    if (dynamic_cast<DrawnExtensionIconStyle*>(QApplication::style()))
        return;
    // The proxy takes the present style over as its base, so the application keeps it.
    QApplication::setStyle(new DrawnExtensionIconStyle(QApplication::style()));
}

} // namespace

void prepareMenuBar(QMainWindow& window) {
    drawMenuBarExtensionIcon();
    window.menuBar()->setFont(designFont());
}

} // namespace vorbel
