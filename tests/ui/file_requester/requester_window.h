// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file requester as the requester tests hold it, on every system.
#include "support/fakes/scripted_dialogs.h"
#include "ui/file_lists/directory_list.h"
#include "ui/file_requester/file_req.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QWidget>

namespace vorbel::testing {

// The requester over a window of its own, shown without blocking the test; it records every path
// handed over to be loaded.
struct RequesterWindow {
    ScriptedDialogs dialogs;
    QWidget owner;
    FileReq window{&owner, dialogs};
    QStringList chosen;

    RequesterWindow() {
        QObject::connect(&window, &FileReq::fileChosen,
                         [this](const QString& path) { chosen << path; });
        owner.show();
        window.show();
    }

    template <typename Control> Control* get(const char* name) const {
        auto* control = window.findChild<Control*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QLineEdit* fileName() const { return get<QLineEdit>("Text_FileName"); }
    QLineEdit* directory() const { return get<QLineEdit>("Text_Directory"); }
    QListView* files() const { return get<QListView>("FileList_Load_File"); }
    vorbel::DirectoryList* directories() const {
        return get<vorbel::DirectoryList>("DirList_Load_Directory");
    }
    QComboBox* drives() const { return get<QComboBox>("DriveList_File_Load"); }
};

} // namespace vorbel::testing
