// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls built from their table, its menu, and the handlers of its commands.
#include "ui/main_window/frm_vorbel.h"

#include "core/messages.h"
#include "core/patch_command.h"
#include "patches/count_patches.h"
#include "patches/item_swaps.h"
#include "patches/name_change.h"
#include "patches/stack_exchanges.h"
#include "patches/weapon_patches.h"
#include "ui/file_requester/file_req.h"
#include "ui/main_window/dropped_save.h"
#include "ui/main_window/main_window_texts.h"
#include "ui/main_window/menu_bar.h"
#include "ui/pictures/pictures.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/design_font.h"
#include "ui/widgets/painted_text.h"
#include "ui/widgets/twips.h"
#include "ui/window_design/control_table.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>

#include <array>

namespace vorbel {

namespace {

using enum ControlKind;

// In stacking and keyboard order: the background first, then the left column top to bottom,
// the right column, the two buttons at the bottom, the labels and the emblem.
constexpr std::array<ControlRow<FrmVorbel>, 19> Controls{{
    {{Picture, "Image1", nullptr, "Change your .44 magnum into an Alien Blaster", 0, 0, 6000, 4500,
      "A road through a wasteland towards the setting sun", pictures::wastelandAtDusk}},
    {{Button, "Command4", "10mm &Pistol to Turbo Plasma Rifle",
      "Change your pistol into a Plasma Rifle", 120, 120, 1935, 615},
     &FrmVorbel::Command4_Click},
    {{Button, "Command3", "&Knife to SuperSledge", "Change your Knife into a Super Sledge", 120,
      840, 1935, 375},
     &FrmVorbel::Command3_Click},
    {{Button, "Command6", "&First Aid Kit to StealthBoy",
      "Change your First Aid Kit into a Stealth Boy", 120, 1320, 1935, 375},
     &FrmVorbel::Command6_Click},
    {{Button, "Command8", "Lockpick to Electronic Lockpick",
      "Change your Lockpick into an electronic lockpick", 120, 1800, 1935, 615},
     &FrmVorbel::Command8_Click},
    {{Button, "Command10", "StimPak to RadAway", "Change StimPaks to 100 RadAways", 120, 3120, 1935,
      375},
     &FrmVorbel::Command10_Click},
    {{Button, "Command11", "RadAway to Rad-X", "Change RadAways to 100 Rad-X", 120, 3600, 1935,
      375},
     &FrmVorbel::Command11_Click},
    {{Button, "Command12", "Rad-X to StimPak", "Change Rad-x's into 1000 StimPaks", 120, 4080, 1935,
      375},
     &FrmVorbel::Command12_Click},
    {{Button, "Command5", "Name &Change", "Change the name of your character", 4440, 120, 1455,
      375},
     &FrmVorbel::Command5_Click},
    {{Button, "Command9", "Modify Attributes", "Change the Stats of your Character", 4440, 600,
      1455, 375},
     &FrmVorbel::Command9_Click},
    {{Button, "Command1", "&Bottle Cap Mod", "Change your number of bottle caps to 50,000", 4440,
      1080, 1455, 375},
     &FrmVorbel::Command1_Click},
    {{Button, "Command2", "&StimPak Mod", "Change your number of Stimpaks to 1,000", 4440, 1560,
      1455, 375},
     &FrmVorbel::Command2_Click},
    {{Button, "Command7", "Desert Eagle .44 to &Alien Blaster",
      "Change your .44 Magnum into an Alien Blaster", 4440, 2040, 1455, 615},
     &FrmVorbel::Command7_Click},
    {{Button, "btn_Load", "&Open File", nullptr, 2280, 5040, 1455, 495},
     &FrmVorbel::btn_Load_Click},
    {{Button, "btn_Quit", "&Quit", nullptr, 3960, 5040, 1095, 495}, &FrmVorbel::btn_Quit_Click},
    {{Label, "Label_FileName", "No Current File", nullptr, 120, 4560, 4455, 255}},
    {{Label, "CharacterName", "N/A", nullptr, 120, 5040, 1935, 255}},
    {{Label, "CharacterLocation", "N/A", nullptr, 120, 5280, 1935, 255}},
    {{Picture, "Image2", nullptr, nullptr, 5040, 4560, 900, 1125, "A bottle cap marked V",
      pictures::bottleCapEmblem}},
}};

const QColor LabelGrey(128, 128, 128);

// The three labels, with what each of them is for a screen reader, which reads what they show
// as their names.
const struct {
    const char* name;
    const char* description;
} Labels[] = {
    {"Label_FileName", "Loaded file"},
    {"CharacterName", "Character name"},
    {"CharacterLocation", "Character location"},
};

void endProgram() {
    QCoreApplication::exit(0);
}

} // namespace

FrmVorbel::FrmVorbel(Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_qtDialogs(this)
    , m_dialogs(dialogs ? *dialogs : m_qtDialogs) {
    setObjectName(QStringLiteral("FrmVorbel"));
    setWindowTitle(QStringLiteral("Vorbel v1.09"));
    buildWindow();
    buildMenu();
    setAcceptDrops(true);

    adjustSize();
    const auto screenArea = screen()->availableGeometry();
    move(screenArea.center() - rect().center());
}

void FrmVorbel::buildWindow() {
    // At least the size of the design; a window made larger than that shows its back colour
    // there, and the controls keep their places at the top left.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(fromTwips(0, 0, 6000, 5835).size());
    client->setFont(designFont());
    paintBackdrop(*client);
    setCentralWidget(client);

    buildControls<FrmVorbel>(*this, client, Controls);

    for (const auto& [name, description] : Labels) {
        auto* label = control<CaptionLabel>(client, name);
        auto colours = label->palette();
        colours.setColor(QPalette::Window, LabelGrey);
        colours.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(colours);
        label->setAutoFillBackground(true);
        label->setAccessibleDescription(QString::fromLatin1(description));
    }
    m_fileName = control<CaptionLabel>(client, "Label_FileName");
    m_fileName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The slot's folder and the file's name are at the two ends of a path.
    m_fileName->setElideMode(Qt::ElideMiddle);
    m_characterName = control<CaptionLabel>(client, "CharacterName");

    // Return and Enter press the focused button, as they do in the boxes.
    for (auto* button : client->findChildren<QPushButton*>())
        button->setAutoDefault(true);
    colourQuitButton();
}

void FrmVorbel::colourQuitButton() {
    // Qt has no role for the system's application workspace colour; Mid, the platform's shade
    // between its button face and shadow colours, is the nearest to it.
    auto* quit = control<QPushButton>(centralWidget(), "btn_Quit");
    auto colours = quit->palette();
    colours.setColor(QPalette::Button, palette().color(QPalette::Mid));
    quit->setPalette(colours);
}

void FrmVorbel::changeEvent(QEvent* event) {
    // The colours taken from the window's palette follow a new one.
    if (event->type() == QEvent::PaletteChange && centralWidget()) {
        paintBackdrop(*centralWidget());
        colourQuitButton();
    }
    // What changed is heard once, when the window becomes active after the change; left the
    // window again, the user hears its title alone when coming back, as after every box.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
        !accessibleName().isEmpty())
        setAccessibleName(QString());
    QMainWindow::changeEvent(event);
}

void FrmVorbel::buildMenu() {
    prepareMenuBar(*this);
    auto* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Fhelp"));
    const struct {
        const char* name;
        const char* caption;
        void (FrmVorbel::*handler)();
    } items[] = {
        {"Helptext", "&Help", &FrmVorbel::Helptext_Click},
        {"Fabout", "&About", &FrmVorbel::Fabout_Click},
        {"Fquit", "Quit", &FrmVorbel::Fquit_Click},
    };
    for (const auto& item : items) {
        auto* action = help->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this, item.handler);
    }
    // The menu's title has no access key, so F10 opens it from the keyboard, as on most desktops,
    // with its first item chosen, so that Return runs it.
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, [this, help] {
        menuBar()->setActiveAction(help->menuAction());
        help->setActiveAction(help->actions().constFirst());
    });
    showHelpOnF1(*this);
}

void FrmVorbel::showHelpOnF1(QWidget& window) {
    // As in most programs, without a key shown beside the menu's item; in each window, since the
    // requester is modal and the attribute editor a window of its own.
    connect(new QShortcut(Qt::Key_F1, &window), &QShortcut::activated, this,
            &FrmVorbel::Helptext_Click);
}

void FrmVorbel::Load_File_For_Edit(const QString& PathAndName) {
    m_nameRead = false;
    {
        const QScopedValueRollback loading(m_loading, true);
        m_save.Load_File_For_Edit(PathAndName, *this, m_dialogs);
    }
    // The label shows the path either way; the window says what the load came to, in the words
    // of its message where it failed, and the name read where it succeeded.
    const auto path = paintedText(m_fileName->text());
    if (m_nameRead)
        tellScreenReader({m_fileName->accessibleDescription() + QStringLiteral(": ") + path,
                          heardCharacterName()});
    else
        tellScreenReader({messages::ErrorLoadingFile + path});
}

void FrmVorbel::loadNamedFile(const QString& path) {
    if (FileReq::namesAFile(path, m_dialogs))
        Load_File_For_Edit(path);
}

QString FrmVorbel::heardCharacterName() const {
    return m_characterName->accessibleDescription() + QStringLiteral(": ") +
           paintedText(m_characterName->text());
}

void FrmVorbel::tellScreenReader(const QStringList& news) {
    // A screen reader says the name of a window that becomes active: this one when the requester
    // or a box closes after the change. The title stays as designed.
    setAccessibleName((QStringList{windowTitle()} + news).join(QLatin1StringView(". ")));
}

void FrmVorbel::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedSave(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FrmVorbel::dropEvent(QDropEvent* event) {
    const auto save = droppedSave(*event->mimeData());
    if (!save) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Once the drop has ended: the program that the save came from waits for its end, and the
    // load may show a box that waits for the user.
    QMetaObject::invokeMethod(
        this, [this, path = *save] { loadNamedFile(path); }, Qt::QueuedConnection);
}

void FrmVorbel::showFileName(const QString& caption) {
    m_fileName->setCaption(caption);
    // The whole path, where the label shows it shortened.
    m_fileName->setToolTip(caption);
    m_fileName->repaint();
}

void FrmVorbel::showCharacterName(const QString& caption) {
    m_characterName->setCaption(caption);
    m_characterName->repaint();
    m_nameRead = true;
    if (!m_loading)
        tellScreenReader({heardCharacterName()});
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
void FrmVorbel::Command3_Click() {
    runPatch(patches::knifeToSuperSledge());
}
void FrmVorbel::Command4_Click() {
    runPatch(patches::pistolToTurboPlasmaRifle());
}
void FrmVorbel::Command6_Click() {
    runPatch(patches::firstAidKitToStealthBoy());
}
void FrmVorbel::Command7_Click() {
    runPatch(patches::desertEagleToAlienBlaster());
}
void FrmVorbel::Command8_Click() {
    runPatch(patches::lockpickToElectronicLockpick());
}
void FrmVorbel::Command5_Click() {
    changeName(m_save, *this, m_dialogs);
}
void FrmVorbel::Command9_Click() {
    if (!m_save.isLoaded()) {
        m_dialogs.message(messages::SelectFileFirst);
        return;
    }
    const auto made = m_statMod.existing() == nullptr;
    auto& editor = m_statMod.get();
    if (made)
        showHelpOnF1(editor);
    editor.loaddata(m_save.CurrentFile);
}
void FrmVorbel::Command10_Click() {
    runPatch(patches::stimPakToRadAway());
}
void FrmVorbel::Command11_Click() {
    runPatch(patches::radAwayToRadX());
}
void FrmVorbel::Command12_Click() {
    runPatch(patches::radXToStimPak());
}

void FrmVorbel::btn_Load_Click() {
    FileReq requester(this, m_dialogs);
    showHelpOnF1(requester);
    connect(&requester, &FileReq::fileChosen, this, &FrmVorbel::Load_File_For_Edit);
    requester.exec();
    takeFocusBack();
}

void FrmVorbel::takeFocusBack() {
    // A window manager gives the focus to the window under one that closes; without one the
    // focus would stay with the window that is gone, and no key would reach the program.
    activateWindow();
}

void FrmVorbel::btn_Quit_Click() {
    endProgram();
}

void FrmVorbel::Fquit_Click() {
    endProgram();
}

void FrmVorbel::Helptext_Click() {
    m_dialogs.message(main_window_texts::helpText());
}

void FrmVorbel::Fabout_Click() {
    m_dialogs.message(main_window_texts::aboutText());
}

void FrmVorbel::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

} // namespace vorbel
