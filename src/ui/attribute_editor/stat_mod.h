// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The attribute editor window and the slot that holds it between its loads.

// moc of Qt 6.4 cannot parse the standard library's concepts that this header pulls in; it does
// not need the declarations.
#ifndef Q_MOC_RUN
#include "attributes/attribute_sheet.h"
#endif

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;

namespace vorbel {

class Dialogs;

// The attribute editor: shows the seven attributes of the save file it was filled from and lets
// the user change and save them. A top-level window with no owner, shown without waiting, so the
// main window stays usable while it is open. A dialog, so that Return and Enter press the focused
// button, Escape cancels and a screen reader knows it as a window of its own.
class StatMod : public QDialog {
    Q_OBJECT

public:
    explicit StatMod(Dialogs& dialogs);

    // Fills the window from the save file at `pandn2` and shows it, or, when the file holds no
    // attribute block or cannot be read, says so and unloads the window without showing it.
    void loaddata(const QString& pandn2);

    [[nodiscard]] const AttributeSheet& sheet() const { return m_sheet; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

    // Hides the window and discards it with its values.
    void unload();

    // Escape: as "Cancel".
    void reject() override;

signals:
    // The window is being discarded: nothing may refer to it any more.
    void unloaded();
    // The window is no longer shown, whether hidden or being discarded.
    void hidden();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void modify(std::size_t index);
    void showValues();
    // The keyboard starts at the first control in the tab order each time the window is filled,
    // wherever it was before, so the same keys always reach the same button.
    void focusFirstControl();

    Dialogs& m_dialogs;
    AttributeSheet m_sheet;
    QLabel* m_stats = nullptr;
    bool m_unloading = false;
};

// The one attribute editor of the program: created on its first reference, forgotten when it is
// unloaded, so the next reference creates it afresh. `whenHidden`, if given, runs each time the
// window is no longer shown, but for when the slot itself goes.
class StatModSlot {
public:
    explicit StatModSlot(Dialogs& dialogs, std::function<void()> whenHidden = {})
        : m_dialogs(dialogs)
        , m_whenHidden(std::move(whenHidden)) {}
    ~StatModSlot();

    StatModSlot(const StatModSlot&) = delete;
    StatModSlot& operator=(const StatModSlot&) = delete;

    [[nodiscard]] StatMod& get();
    // The window if it exists, without creating it.
    [[nodiscard]] StatMod* existing() const { return m_window; }

private:
    Dialogs& m_dialogs;
    std::function<void()> m_whenHidden;
    QPointer<StatMod> m_window;
};

} // namespace vorbel
