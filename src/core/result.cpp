// SPDX-License-Identifier: GPL-3.0-or-later
#include "result.h"

namespace vorbel {

// Builds the message for a failed file operation, its parts separated by carriage returns. Changed
// and Confirm return early with sentences of their own, and the other operations share one
// sentence that differs by its verb.
QString FileError::message() const {
    constexpr QChar LineBreak = QLatin1Char('\r');
    if (operation == Operation::Changed)
        return QStringLiteral("The save file was changed by another program; nothing was written") +
               LineBreak + path;
    if (operation == Operation::Confirm)
        return QStringLiteral("The save file was changed, but the system could not make sure that "
                              "the change is on the storage device") +
               LineBreak + path + LineBreak + reason;
    // Anything but Open and Read, a later added operation included, is worded as "write".
    const auto verb = operation == Operation::Open   ? QStringLiteral("open")
                      : operation == Operation::Read ? QStringLiteral("read")
                                                     : QStringLiteral("write");
    // arg() runs on the literal alone, before the path is appended, so a "%1" in a file name stays
    // as it is.
    auto text = QStringLiteral("Could not %1 the save file").arg(verb) +
                (saveUntouched ? QStringLiteral("; nothing was written") : QString()) + LineBreak +
                path + LineBreak + reason;
    if (!undoReason.isEmpty())
        text += LineBreak +
                QStringLiteral("Some of the new bytes could not be taken back, so the save file "
                               "may be damaged: ") +
                undoReason;
    return text;
}

} // namespace vorbel
