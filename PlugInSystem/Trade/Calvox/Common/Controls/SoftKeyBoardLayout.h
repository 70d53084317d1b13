#pragma once

// The soft keyboard's keys and where they sit, as plain functions of the random draws, the
// window size and the dpi. 40 keys: the ten digits in row 0 and the 26 letters in rows 1 to 3,
// each group shuffled, then caps, backspace, close and enter.
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

// The function keys, as the keys carry them.
inline constexpr char kSoftKeyCaps = 20;
inline constexpr char kSoftKeyBackspace = 8;
inline constexpr char kSoftKeyClose = 27;
inline constexpr char kSoftKeyEnter = 13;
inline constexpr int kSoftKeyCount = 40;
inline constexpr int kSoftCharacterKeys = 36;

// A number in [0, bound) for bound >= 1.
using RandomBelow = std::function<std::uint32_t(std::uint32_t bound)>;

// The 40 keys in position order: each digit, then each letter, is inserted at a random place
// among those already placed of its group; the function keys follow.
[[nodiscard]] std::vector<char> ShuffleSoftKeys(const RandomBelow& randomBelow);

// The digits-only keyboard (a bank's password is digits): the ten digits shuffled, then
// backspace, close and enter; no letters, so no caps.
inline constexpr int kSoftDigitKeyCount = 13;
[[nodiscard]] std::vector<char> ShuffleSoftDigitKeys(const RandomBelow& randomBelow);

// The keyboard window at a dpi (302 × 170 at 96 dpi; digits only 302 × 84).
[[nodiscard]] QSize SoftKeyBoardWindowSize(int dpi, bool digitsOnly = false);

// The key rectangles in position order for a client area (origin 0, 0); empty for a client
// area too small to hold the five rows.
[[nodiscard]] std::vector<QRect> LayOutSoftKeys(QSize client, int dpi);
// The 13 keys of the digits-only keyboard: the digits in row 0, the function keys in row 1.
[[nodiscard]] std::vector<QRect> LayOutSoftDigitKeys(QSize client, int dpi);

// The area of the hint line at the bottom of the client area.
[[nodiscard]] QRect SoftKeyHintArea(QSize client, int dpi);

// The password field: the inner edit's area and the icon's area in the field's client area,
// for an icon picture of iconSize (16 × 13).
struct SPasswordEditLayout {
    QRect edit;
    QRect icon;
};
[[nodiscard]] SPasswordEditLayout LayOutPasswordEdit(QSize client, QSize iconSize, int dpi);

// Where the keyboard stands beside a field whose client area covers fieldOnScreen: to the
// right of it, its bottom on the field's bottom line.
[[nodiscard]] QRect SoftKeyBoardPlace(const QRect& fieldOnScreen, int dpi, bool digitsOnly = false);
