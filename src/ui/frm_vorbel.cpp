/*
 * Builds the main window in code and passes its commands on to the loaded save. A click runs its
 * handler, which fetches a patch command and gives it to runPatch, and that applies it to the one
 * save held here. In a load the data comes back the other way: the save receives this window as
 * its view, through which the two labels get their captions.
 */
#include "frm_vorbel.h"

#include "core/patch_command.h"
#include "patches/count_patches.h"
#include "twips.h"

#include <QLabel>
#include <QPushButton>

namespace vorbel {

FrmVorbel::FrmVorbel(Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_qtDialogs(this)
    , m_dialogs(dialogs ? *dialogs : m_qtDialogs) {
    setObjectName(QStringLiteral("FrmVorbel"));
    setWindowTitle(QStringLiteral("Vorbel v1.09"));
    // No layout is set: each control has a fixed place in this widget, which owns it and deletes
    // it with the window.
    auto* client = new QWidget(this);
    client->setFixedSize(fromTwips(0, 0, 6000, 5835).size());
    setCentralWidget(client);

    const auto addButton = [client](const char* name, const char* caption, QRect geometry) {
        auto* button = new QPushButton(QString::fromLatin1(caption), client);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        return button;
    };
    connect(addButton("Command1", "&Bottle Cap Mod", fromTwips(4440, 1080, 1455, 375)),
            &QPushButton::clicked, this, &FrmVorbel::Command1_Click);
    connect(addButton("Command2", "&StimPak Mod", fromTwips(4440, 1560, 1455, 375)),
            &QPushButton::clicked, this, &FrmVorbel::Command2_Click);

    m_fileName = new QLabel(QStringLiteral("No Current File"), client);
    m_fileName->setObjectName(QStringLiteral("Label_FileName"));
    m_fileName->setGeometry(fromTwips(120, 4560, 4455, 255));
    m_characterName = new QLabel(QStringLiteral("N/A"), client);
    m_characterName->setObjectName(QStringLiteral("CharacterName"));
    m_characterName->setGeometry(fromTwips(120, 5040, 1935, 255));
}

void FrmVorbel::Load_File_For_Edit(const QString& PathAndName) {
    m_save.Load_File_For_Edit(PathAndName, *this, m_dialogs);
}

void FrmVorbel::showFileName(const QString& caption) {
    m_fileName->setText(caption);
    // Drawn at once rather than at the next turn of the event loop, so the caption is on screen
    // even while the caller is still busy.
    m_fileName->repaint();
}

void FrmVorbel::showCharacterName(const QString& caption) {
    m_characterName->setText(caption);
    m_characterName->repaint();
}

void FrmVorbel::runPatch(const PatchCommand& command) {
    runPatchCommand(command, m_save, m_dialogs);
}

void FrmVorbel::Command1_Click() {
    runPatch(patches::bottleCapMod());
}
void FrmVorbel::Command2_Click() {
    runPatch(patches::stimPakMod());
}

} // namespace vorbel
