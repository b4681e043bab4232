// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts that several commands show, written out here again as the tests expect them, so a
// changed letter in the program shows as a failure.
namespace vorbel::testing {

inline const QString SelectFileFirst = QStringLiteral("select a file first");
inline const QString Busy = QStringLiteral("This will take a moment");
inline const QString NotFound = QStringLiteral("Unable to find apropriate data");
// The attribute editor's own: a full stop after the busy notice, a blank after the failure.
inline const QString AttributesBusy = QStringLiteral("This will take a moment.");
inline const QString AttributesNotFound = QStringLiteral("Unable to find apropriate data ");

} // namespace vorbel::testing
