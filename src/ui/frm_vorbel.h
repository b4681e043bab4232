/*
 * Ties one loaded save to the window that shows it. LoadView is a private base, so outside code
 * cannot use the window as a view; the window passes itself on when it loads.
 */
#pragma once

#include "core/loaded_save.h"
#include "qt_dialogs.h"

#include <QMainWindow>

class QLabel;

namespace vorbel {

struct PatchCommand;

// The main window: every command button, the loaded file's path and the character's name.
class FrmVorbel : public QMainWindow, private LoadView {
    Q_OBJECT

public:
    explicit FrmVorbel(Dialogs* dialogs = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] const LoadedSave& save() const { return m_save; }

    void Load_File_For_Edit(const QString& PathAndName);

    void Command1_Click();
    void Command2_Click();

private:
    void showFileName(const QString& caption) override;
    void showCharacterName(const QString& caption) override;

    void runPatch(const PatchCommand& command);

    QtDialogs m_qtDialogs;
    // The caller's dialogs, which must then outlive the window, or m_qtDialogs when none were
    // given.
    Dialogs& m_dialogs;
    LoadedSave m_save;
    QLabel* m_fileName = nullptr;
    QLabel* m_characterName = nullptr;
};

} // namespace vorbel
