// SPDX-License-Identifier: GPL-3.0-or-later
// The file requester window: its controls and the handlers that move through the file system and
// load a save.
#include "ui/file_requester/file_req.h"

#include "core/dialogs.h"
#include "ui/file_lists/directory_list.h"
#include "ui/file_lists/drive_list.h"
#include "ui/file_lists/file_list.h"
#include "ui/file_lists/file_system_roots.h"
#include "ui/pictures/pictures.h"
#include "ui/widgets/caption_button.h"
#include "ui/widgets/design_font.h"
#include "ui/widgets/twips.h"
#include "ui/window_design/control_table.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace vorbel {

namespace {

// The kinds are named in full: three of them share their names with the list classes.
using Kind = ControlKind;

// In stacking and keyboard order: the background first, then the left column top to bottom
// (the two buttons above the label they overlap), then the right column.
constexpr std::array<ControlRow<FileReq>, 11> Controls{{
    {{Kind::Picture, "Image1", nullptr, nullptr, 0, 240, 7560, 5400,
      "A survey map on a green screen", pictures::surveyMap}},
    {{Kind::Label, "Label1", "File Name:", nullptr, 120, 0, 2655, 255}},
    {{Kind::TextBox, "Text_FileName", "", nullptr, 120, 240, 2655, 285, "File Name"}},
    {{Kind::FileList, "FileList_Load_File", nullptr, nullptr, 120, 840, 2655, 2820, "Files"},
     &FileReq::FileList_Load_File_Click},
    {{Kind::Label, "Form_Lable", "Ashvane v0.01", nullptr, 120, 3840, 3015, 375}},
    {{Kind::Button, "Btn_Cancel", "&Cancel", nullptr, 120, 3960, 975, 375},
     &FileReq::Btn_Cancel_Click},
    {{Kind::Button, "Btn_Load", "&Load", nullptr, 1800, 3960, 975, 375}, &FileReq::btn_Load_Click},
    {{Kind::Label, "Label2", "Directories", nullptr, 2880, 0, 2415, 255}},
    {{Kind::TextBox, "Text_Directory", "C:\\", nullptr, 2880, 240, 2415, 285, "Directory"}},
    {{Kind::DirectoryList, "DirList_Load_Directory", nullptr, nullptr, 2880, 840, 2415, 2790,
      "Directories"},
     &FileReq::DirList_Load_Directory_Change},
    {{Kind::DriveList, "DriveList_File_Load", nullptr, nullptr, 2880, 3960, 2415, 315, "Drives"},
     &FileReq::DriveList_File_Load_Change},
}};

constexpr QLatin1StringView DriveError{"Drive Error!"};
constexpr QLatin1StringView DriveErrorTitle{"Error"};
constexpr QLatin1StringView NoFileName{"You must select a file!"};

const auto Grey = QColor(128, 128, 128);
const auto Green = QColor(0, 255, 0);

// Return or Enter in the list of offers while no offer is picked there: the user is done typing,
// so the list closes and the key goes to the box, whose window takes it as "Load". The completer
// would only close its list.
class DoneTyping final : public QObject {
public:
    DoneTyping(QLineEdit* box, QAbstractItemView* offers)
        : QObject(offers)
        , m_box(box)
        , m_offers(offers) {
        // Ahead of the completer's own filter, which was installed before.
        offers->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || m_offers->currentIndex().isValid())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        m_offers->hide();
        QCoreApplication::sendEvent(m_box, key);
        return true;
    }

private:
    QLineEdit* m_box;
    QAbstractItemView* m_offers;
};

// Offers in `box` the entries of the file system that complete the path typed so far, hidden ones
// too.
void completePaths(QLineEdit* box) {
    auto* completer = new QCompleter(box);
    auto* entries = new QFileSystemModel(completer);
    entries->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    entries->setRootPath(QString());
    completer->setModel(entries);
    box->setCompleter(completer);
    // The directory typed into is read at once, and the offers follow when it is: a path pasted
    // in one piece gets its offers too, not only one typed directory by directory.
    QObject::connect(box, &QLineEdit::textEdited, entries, [entries](const QString& text) {
        if (QDir::isAbsolutePath(text))
            entries->setRootPath(QFileInfo(text).path());
    });
    // The list of completions is a window of its own, so it does not take the box's font.
    completer->popup()->setFont(box->font());
    new DoneTyping(box, completer->popup());
}

} // namespace

FileReq::FileReq(QWidget* owner, Dialogs& dialogs)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("FileReq"));
    setWindowTitle(QStringLiteral("Open File"));
    setModal(true);
    setFont(designFont());
    const auto client = fromTwips(3495, 1650, 5430, 4650);
    setFixedSize(client.size());
    setGeometry(client);

    buildControls<FileReq>(*this, this, Controls);
    for (const auto* name : {"Label1", "Label2"})
        control<QLabel>(this, name)->setAutoFillBackground(true);
    auto* label = control<QLabel>(this, "Form_Lable");
    auto colours = label->palette();
    colours.setColor(QPalette::Window, Grey);
    colours.setColor(QPalette::WindowText, Green);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    // The buttons cover all but the label's top edge.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_fileName = control<QLineEdit>(this, "Text_FileName");
    m_directory = control<QLineEdit>(this, "Text_Directory");
    m_files = control<FileList>(this, "FileList_Load_File");
    m_directories = control<DirectoryList>(this, "DirList_Load_Directory");
    m_drives = control<DriveList>(this, "DriveList_File_Load");
    completePaths(m_fileName);

    // Return and Enter press the focused button, as in any dialog, and elsewhere "Load": in the
    // name box, on a file of the list and on the drive list. The directory list keeps them to
    // open a directory.
    control<CaptionButton>(this, "Btn_Load")->setDefault(true);

    Form_Load();
}

void FileReq::Form_Load() {
    // A start directory that cannot be read gives way to the root.
    if (!m_directories->setPath(file_system::startDirectory()))
        m_directories->setPath(QDir::rootPath());
    m_drives->showDriveOf(m_directories->path());
    m_directory->setText(m_directories->path());
    m_files->setDirectory(m_directories->path());
}

void FileReq::DirList_Load_Directory_Change() {
    m_files->setDirectory(m_directories->path());
    m_directory->setText(m_directories->path());
}

void FileReq::DriveList_File_Load_Change() {
    if (!m_directories->setPath(m_drives->drive())) {
        m_dialogs.messageBox(DriveError, Dialogs::Buttons::Ok, Dialogs::Icon::Warning,
                             DriveErrorTitle);
        m_drives->showDriveOf(m_directories->path());
        return;
    }
    m_drives->sayOpened(holdingsOf(m_directories->path()));
}

void FileReq::FileList_Load_File_Click() {
    m_fileName->setText(m_files->selectedFileName());
}

void FileReq::Btn_Cancel_Click() {
    reject();
}

bool FileReq::namesAFile(const QString& typed, Dialogs& dialogs) {
    if (!typed.isEmpty())
        return true;
    dialogs.message(NoFileName);
    return false;
}

void FileReq::btn_Load_Click() {
    const auto typed = m_fileName->text();
    if (!namesAFile(typed, m_dialogs))
        return;
    auto directory = m_files->directory();
    if (!directory.endsWith(QDir::separator()))
        directory += QDir::separator();
    const auto selected = m_files->selectedFileName();
    const auto fullPath = typed == selected ? directory + selected : typed;
    emit fileChosen(fullPath);
    accept();
}

} // namespace vorbel
