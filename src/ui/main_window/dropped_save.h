// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace vorbel {

// The save that data dropped on the main window holds: a single file on this computer that the
// requester's file list would show, by its path; nothing for anything else.
[[nodiscard]] std::optional<QString> droppedSave(const QMimeData& data);

} // namespace vorbel
