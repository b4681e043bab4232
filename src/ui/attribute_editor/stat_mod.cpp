// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute editor window: its controls, its Modify, Save and Cancel handlers, and the slot
// that makes it afresh after it is unloaded.
#include "ui/attribute_editor/stat_mod.h"

#include "attributes/attribute_text.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/design_font.h"
#include "ui/widgets/twips.h"
#include "ui/window_design/control_table.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace vorbel {

namespace {

using enum ControlKind;

constexpr std::array<ControlRow<StatMod>, 10> Controls{{
    {{Label, "Stats", "N/A", nullptr, 120, 120, 1095, 3255}},
    {{Button, "Command1", "Modify ST", nullptr, 1440, 120, 1335, 375}, &StatMod::Command1_Click},
    {{Button, "Command2", "Modify PE", nullptr, 1440, 600, 1335, 375}, &StatMod::Command2_Click},
    {{Button, "Command3", "Modify EN", nullptr, 1440, 1080, 1335, 375}, &StatMod::Command3_Click},
    {{Button, "Command4", "Modify CH", nullptr, 1440, 1560, 1335, 375}, &StatMod::Command4_Click},
    {{Button, "Command5", "Modify IN", nullptr, 1440, 2040, 1335, 375}, &StatMod::Command5_Click},
    {{Button, "Command6", "Modify AG", nullptr, 1440, 2520, 1335, 375}, &StatMod::Command6_Click},
    {{Button, "Command7", "Modify LK", nullptr, 1440, 3000, 1335, 375}, &StatMod::Command7_Click},
    {{Button, "Command8", "Save Modifications", nullptr, 120, 3840, 1575, 375},
     &StatMod::Command8_Click},
    {{Button, "Command9", "Cancel", nullptr, 1800, 3840, 975, 375}, &StatMod::Command9_Click},
}};

} // namespace

StatMod::StatMod(Dialogs& dialogs)
    // A window of its own rather than a dialog of the main window's, which a window manager would
    // keep above it.
    : QDialog(nullptr, Qt::Window)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("StatMod"));
    setWindowTitle(QStringLiteral("Attribute Mods"));
    // The geometry of a window is that of its client area, without the frame.
    const auto client = fromTwips(4215, 1665, 2895, 4335);
    setGeometry(client);
    setFixedSize(client.size());
    setFont(designFont());

    paintBackdrop(*this);

    buildControls<StatMod>(*this, this, Controls);
    m_stats = control<QLabel>(this, "Stats");
    m_stats->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The system colours for window backgrounds and window text: those of a text field.
    m_stats->setBackgroundRole(QPalette::Base);
    m_stats->setForegroundRole(QPalette::Text);
    m_stats->setAutoFillBackground(true);
    m_stats->setAccessibleDescription(QStringLiteral("Attributes"));
}

void StatMod::loaddata(const QString& pandn2) {
    auto sheet = readAttributeSheet(pandn2, m_dialogs);
    if (!sheet) {
        unload();
        return;
    }
    m_sheet = std::move(*sheet);
    showValues();
    focusFirstControl();
    show();
    // The user works in the editor next; without a window manager it would not get the keyboard.
    activateWindow();
}

void StatMod::focusFirstControl() {
    for (auto* control = nextInFocusChain(); control != this;
         control = control->nextInFocusChain()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() &&
            control->isVisibleTo(this)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void StatMod::showValues() {
    m_stats->setText(attributeDisplayText(m_sheet.AttributeValues));
}

void StatMod::modify(std::size_t index) {
    if (!modifyAttribute(m_sheet.AttributeValues, index, m_dialogs))
        return;
    showValues();
    show();
}

void StatMod::Command1_Click() {
    modify(0);
}
void StatMod::Command2_Click() {
    modify(1);
}
void StatMod::Command3_Click() {
    modify(2);
}
void StatMod::Command4_Click() {
    modify(3);
}
void StatMod::Command5_Click() {
    modify(4);
}
void StatMod::Command6_Click() {
    modify(5);
}
void StatMod::Command7_Click() {
    modify(6);
}

void StatMod::Command8_Click() {
    if (writeAttributeSheet(m_sheet, m_dialogs))
        unload();
}

void StatMod::Command9_Click() {
    hide();
}

void StatMod::reject() {
    Command9_Click();
}

void StatMod::unload() {
    if (m_unloading)
        return;
    m_unloading = true;
    hide();
    emit unloaded();
    // Later, since the click or close that asked for it is still being handled by the window.
    deleteLater();
}

void StatMod::changeEvent(QEvent* event) {
    // The backdrop follows a new palette.
    if (event->type() == QEvent::PaletteChange)
        paintBackdrop(*this);
    QDialog::changeEvent(event);
}

void StatMod::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit hidden();
}

void StatMod::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

StatModSlot::~StatModSlot() {
    if (m_window)
        QObject::disconnect(m_window, &StatMod::hidden, nullptr, nullptr);
    delete m_window.data();
}

StatMod& StatModSlot::get() {
    if (!m_window) {
        m_window = new StatMod(m_dialogs);
        QObject::connect(m_window, &StatMod::unloaded, m_window, [this] { m_window = nullptr; });
        if (m_whenHidden)
            QObject::connect(m_window, &StatMod::hidden, m_window, m_whenHidden);
    }
    return *m_window;
}

} // namespace vorbel
