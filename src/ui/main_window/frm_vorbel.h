// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/loaded_save.h"
#include "ui/attribute_editor/stat_mod.h"
#include "ui/dialogs/qt_dialogs.h"

#include <QMainWindow>

namespace vorbel {

class CaptionLabel;
struct PatchCommand;

// The main window: every command button, the loaded file's path and the character's name.
class FrmVorbel : public QMainWindow, private LoadView {
    Q_OBJECT

public:
    explicit FrmVorbel(Dialogs* dialogs = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] const LoadedSave& save() const { return m_save; }

    void Load_File_For_Edit(const QString& PathAndName);
    // Loads a save named without the requester, on the command line or by a drop, as the
    // requester's "Load" would load it typed into its name box.
    void loadNamedFile(const QString& path);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();

    void btn_Load_Click();
    void btn_Quit_Click();
    void Helptext_Click();
    void Fabout_Click();
    void Fquit_Click();

protected:
    // Closing the main window ends the program, even while another window is open or hidden.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A save dropped on the window is loaded; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showFileName(const QString& caption) override;
    void showCharacterName(const QString& caption) override;

    void buildWindow();
    void buildMenu();
    void colourQuitButton();
    // F1 in `window`, one of the program's own, shows the help text over it.
    void showHelpOnF1(QWidget& window);
    void runPatch(const PatchCommand& command);
    // Once the requester or the attribute editor has closed.
    void takeFocusBack();
    // What a screen reader hears of the window, once a load, failed or not, or the name change has
    // changed its labels: the title, then `news`, what the labels out of the keyboard's reach show
    // now, until the window is next left.
    void tellScreenReader(const QStringList& news);
    [[nodiscard]] QString heardCharacterName() const;

    QtDialogs m_qtDialogs;
    Dialogs& m_dialogs;
    LoadedSave m_save;
    StatModSlot m_statMod{m_dialogs, [this] {
                              takeFocusBack();
                          }};
    CaptionLabel* m_fileName = nullptr;
    CaptionLabel* m_characterName = nullptr;
    // While a load runs, the window's name waits for its outcome; a name read means it succeeded.
    bool m_loading = false;
    bool m_nameRead = false;
};

} // namespace vorbel
