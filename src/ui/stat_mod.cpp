/*
 * Shows the attribute values of one sheet in a fixed-size window and changes them through a column
 * of buttons, one to an attribute. loaddata reads the sheet into m_sheet and opens the window;
 * each Modify button hands its index to modify, which changes only that copy in memory, and
 * Command8_Click writes it out. A save that succeeds, a failed read and a close all end in unload,
 * while Cancel only hides the window and keeps the object. StatModSlot makes the window on the
 * first request and forgets it on unloaded, so the next request gets a new one.
 */
#include "stat_mod.h"

#include "attributes/attribute_names.h"
#include "attributes/attribute_text.h"
#include "twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace vorbel {

namespace {

// The Modify buttons stand in one column, 480 twips apart, in the order of the attributes.
constexpr int ModifyLeft = 1440;
constexpr int ModifyTop = 120;
constexpr int ModifyPitch = 480;

QPushButton* addButton(QWidget* window, const QString& name, const QString& caption,
                       QRect geometry) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

StatMod::StatMod(Dialogs& dialogs)
    : m_dialogs(dialogs) {
    setObjectName(QStringLiteral("StatMod"));
    setWindowTitle(QStringLiteral("Attribute Mods"));
    // The geometry of a window is that of its client area, without the frame.
    const auto client = fromTwips(4215, 1665, 2895, 4335);
    setGeometry(client);
    setFixedSize(client.size());

    // Copied before setPalette below, since the label's colours are taken from the system's
    // palette and not from the window's changed one.
    const auto system = palette();
    auto windowColours = system;
    windowColours.setColor(QPalette::Window, system.color(QPalette::WindowText));
    setPalette(windowColours);
    setAutoFillBackground(true);

    m_stats = new QLabel(QStringLiteral("N/A"), this);
    m_stats->setObjectName(QStringLiteral("Stats"));
    m_stats->setGeometry(fromTwips(120, 120, 1095, 3255));
    m_stats->setAlignment(Qt::AlignCenter);
    m_stats->setTextFormat(Qt::PlainText);
    auto labelColours = system;
    labelColours.setColor(QPalette::Window, system.color(QPalette::Base));
    labelColours.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
    m_stats->setPalette(labelColours);
    m_stats->setAutoFillBackground(true);

    using Handler = void (StatMod::*)();
    // The position in this array ties a button to its attribute: entry 0 must be the handler that
    // calls modify(0), in step with AttributeNames, or a button would change another attribute
    // than its caption says.
    constexpr std::array<Handler, AttributeCount> modifyHandlers{
        &StatMod::Command1_Click, &StatMod::Command2_Click, &StatMod::Command3_Click,
        &StatMod::Command4_Click, &StatMod::Command5_Click, &StatMod::Command6_Click,
        &StatMod::Command7_Click};
    for (std::size_t index = 0; index < AttributeCount; ++index) {
        // The seventh button, index 6, starts at 120 + 480 * 6 = 3000 twips and ends at 3375,
        // level with the lower edge of the label.
        const auto top = ModifyTop + ModifyPitch * static_cast<int>(index);
        auto* button = addButton(this, QStringLiteral("Command%1").arg(index + 1),
                                 QLatin1StringView("Modify ") + AttributeNames[index].abbreviation,
                                 fromTwips(ModifyLeft, top, 1335, 375));
        connect(button, &QPushButton::clicked, this, modifyHandlers[index]);
    }
    connect(addButton(this, QStringLiteral("Command8"), QStringLiteral("Save Modifications"),
                      fromTwips(120, 3840, 1575, 375)),
            &QPushButton::clicked, this, &StatMod::Command8_Click);
    connect(addButton(this, QStringLiteral("Command9"), QStringLiteral("Cancel"),
                      fromTwips(1800, 3840, 975, 375)),
            &QPushButton::clicked, this, &StatMod::Command9_Click);
}

void StatMod::loaddata(const QString& pandn2) {
    auto sheet = readAttributeSheet(pandn2, m_dialogs);
    if (!sheet) {
        unload();
        return;
    }
    m_sheet = std::move(*sheet);
    showValues();
    show();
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
    // A failed write leaves the window open with the changes still in m_sheet, so saving can be
    // tried again.
    if (writeAttributeSheet(m_sheet, m_dialogs))
        unload();
}

void StatMod::Command9_Click() {
    hide();
}

void StatMod::unload() {
    // The object lives on until the event loop deletes it, so a second close can still arrive.
    // Were unloaded emitted again, the slot would drop its pointer to a window it may have made
    // since.
    if (m_unloading)
        return;
    m_unloading = true;
    hide();
    emit unloaded();
    // Later, since the click or close that asked for it is still being handled by the window.
    deleteLater();
}

void StatMod::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

StatModSlot::~StatModSlot() {
    // Deletes nothing when no window was made or the last one has unloaded.
    delete m_window.data();
}

StatMod& StatModSlot::get() {
    if (!m_window) {
        m_window = new StatMod(m_dialogs);
        // With the window as context the connection ends when the window does.
        QObject::connect(m_window, &StatMod::unloaded, m_window, [this] { m_window = nullptr; });
    }
    return *m_window;
}

} // namespace vorbel
