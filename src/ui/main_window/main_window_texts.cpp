// SPDX-License-Identifier: GPL-3.0-or-later
// The help and about texts of the main window.
#include "ui/main_window/main_window_texts.h"

#include <array>

namespace vorbel::main_window_texts {

namespace {

// Joins a table of text pieces into the help text and puts the about text together from literals.
// Each piece carries its own count of line ends, so the words and the layout are changed in the
// same table row. The pieces run in table order, with no separator but their carriage returns.
struct Piece {
    // Read as Latin-1, one character per byte, so a UTF-8 letter outside ASCII would come out as
    // two or more wrong ones.
    const char* text;
    // With 0, the next piece would follow on the same line without a space.
    int carriageReturns;
};

// Two carriage returns leave a blank line after a paragraph.
constexpr std::array<Piece, 12> HelpPieces{{
    {"First Load your save file into this program. Your savegame folder is located in the dat "
     "folder",
     1},
    {"inside of the folder where you installed Ashvane.", 2},
    {"WARNING: This program could corrupt your save file, use at your own risk, no warranty  "
     "provided.",
     1},
    {"This program modifies the file you select, and doesn't preserve any data for undo or error "
     "recovery.",
     1},
    {"So, you may want to use a back up save slot, in case there is an error or you change your "
     "mind.",
     2},
    {"IMPORTANT: This program is designed to change items in your inventory not items in your "
     "hands.",
     1},
    {"So, make sure the item is not one of your two selected items before you try and modify "
     "them here.",
     1},
    {"After the file is selected and loaded, then click on the appropriate buttons to modify "
     "your save",
     1},
    {"game.", 2},
    {"Each button opens the save file for modification, So quitting during an operation where "
     "the program",
     1},
    {"has indicated it is busy could damage your save file. The modifications take much less "
     "than a minute",
     1},
    {"on a 200mhz pentium and have some error parsing.", 2},
}};

constexpr QChar CarriageReturn{13};

} // namespace

QString helpText() {
    QString text;
    // The row "game." with 2 adds "game." and two carriage returns: one ends the line, the other
    // leaves the blank line.
    for (const auto& piece : HelpPieces)
        text += QString::fromLatin1(piece.text) + QString(piece.carriageReturns, CarriageReturn);
    return text;
}

QString aboutText() {
    return QStringLiteral("This Program was written by") + QString(2, CarriageReturn) +
           QStringLiteral("     the Vorbel developers") + CarriageReturn;
}

} // namespace vorbel::main_window_texts
