// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The record images as the item tables print them: one row of four bytes per line, in hex.
// Kept as text, apart from the code's own statement of them, so a slip in either shows.
namespace vorbel::testing::tables {

// Keeps expected record images as hex text and turns them into bytes that a test can compare with.
// A constant stays text until bytesOf decodes it, so a row of four pairs gives four bytes and the
// number of rows fixes the length of the image. The 13 rows here decode to 52 bytes, and the
// longer images have 23 to 25 rows. Bars and line breaks only part the rows and add no bytes.
inline constexpr const char* SuperSledge = R"(
    00 00 00 01 | 00 00 01 63 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 01 02
    00 00 00 FE | 00 00 00 00 | 00 00 00 00 | 00 00 00 28 | A0 00 00 08 | 00 00 00 00
    00 00 00 73)";

inline constexpr const char* StealthBoy = R"(
    00 00 00 01 | 00 00 00 1C | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 0E | A0 00 20 08 | 00 00 00 00
    00 00 00 36 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 52)";

inline constexpr const char* ElectronicLockpick = R"(
    00 00 00 01 | 00 00 11 89 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 76 | A0 00 00 08 | 00 00 00 01
    00 00 00 4D | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00)";

// 25 rows, so 100 bytes: one row more than ElectronicLockpick. A row dropped or added here changes
// the length of the decoded image as well as its content.
inline constexpr const char* TurboPlasmaRifle = R"(
    00 00 00 01 | 00 00 15 C9 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 18 | A0 00 00 08 | 00 00 00 00
    00 00 00 E9 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 05
    00 00 00 27)";

inline constexpr const char* AlienBlaster = R"(
    00 00 00 01 | 00 00 01 B3 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 22 | A0 00 00 08 | 00 00 00 00
    00 00 00 78 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 1E
    00 00 00 26)";

inline constexpr const char* TurboPlasmaRifleAmmo = R"(
    00 00 00 19 | 00 00 02 18 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 01 A9
    00 00 01 04 | 00 00 00 00 | 00 00 00 00 | 00 00 00 04 | 00 00 00 08 | 00 00 00 00
    00 00 00 27)";

// 24 rows or 96 bytes, while TurboPlasmaRifleAmmo has 13 rows or 52 bytes, so the two ammunition
// images can't share one length.
inline constexpr const char* AlienBlasterAmmo = R"(
    00 00 00 19 | 00 00 04 6C | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 01 59
    00 00 01 10 | 00 00 00 00 | 00 00 00 00 | 00 00 00 04 | 40 00 00 08 | 00 00 00 00
    00 00 00 26 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 28)";

inline constexpr const char* HundredRadAways = R"(
    00 00 00 64 | 00 00 00 14 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 0F | A0 00 00 08 | 00 00 00 00
    00 00 00 30 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00)";

// Differs from HundredRadAways in the second and the thirteenth row only; both start with 00 00 00
// 64, which is 100.
inline constexpr const char* HundredRadX = R"(
    00 00 00 64 | 00 00 00 16 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 0F | A0 00 00 08 | 00 00 00 00
    00 00 00 6D | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00)";

// The first row holds the number with its high byte first: 03 E8 is 3 * 256 + 232 = 1000.
inline constexpr const char* ThousandStimPaks = R"(
    00 00 03 E8 | 00 00 05 F6 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00
    00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 0F | 00 00 00 08 | 00 00 00 00
    00 00 00 28 | FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | FF FF FF FF
    FF FF FF FF | 00 00 00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00)";

// A single row, four bytes: C3 50 is 195 * 256 + 80 = 50000, high byte first.
inline constexpr const char* FiftyThousandCaps = "00 00 C3 50";
inline constexpr const char* ThousandStimPakCount = "00 00 03 E8";

// The bytes of a table written as above.
inline QByteArray bytesOf(const char* table) {
    // fromHex skips whatever is not a hex digit, so the line breaks need no handling. It reports
    // no error either: a missing digit pairs the others differently and gives wrong bytes, not a
    // failure.
    return QByteArray::fromHex(QByteArray(table).replace('|', ' '));
}

} // namespace vorbel::testing::tables
