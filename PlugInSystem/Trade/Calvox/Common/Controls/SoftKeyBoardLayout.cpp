/*
 * Builds the soft keyboard's shuffled keys and, separately, the rectangles they occupy, along with
 * the keyboard's window size and place and the password field's split. Keys and rectangles are
 * matched by index alone, so ShuffleSoftKeys belongs with LayOutSoftKeys and ShuffleSoftDigitKeys
 * with LayOutSoftDigitKeys; a change of order in one must be made in the other. KeyGrid gives both
 * layouts their cells, and the lengths given at 96 dpi go through ScaleByDpi.
 */
#include "Common/Controls/SoftKeyBoardLayout.h"

#include "Common/Controls/DpiScale.h"

namespace {

// Sizes at 96 dpi.
constexpr int kWindowWidth = 302;
constexpr int kWindowHeight = 170;
constexpr int kDigitsWindowHeight = 84;
constexpr int kDigitRows = 2;
constexpr int kHintHeight = 18;
constexpr int kKeySize = 27;
constexpr int kRows = 5;
constexpr int kColumns = 10;
constexpr int kDigits = 10;
constexpr int kIconMargin = 2;

// A key's cell (w × h) in a grid of ten columns and rows above the hint line, and a key's side.
struct SKeyGrid {
    int w = 0;
    int h = 0;
    int k = 0;
};

// A 302 × 170 client at 96 dpi gives cells of 30 × 30, from 302 / 10 and (170 - 18) / 5, with keys
// of 27, so neighbouring keys stand 3 pixels apart. With two rows in 302 × 84 the cells are 30 ×
// 33.
SKeyGrid KeyGrid(QSize client, int dpi, int rows)
{
    return {client.width() / kColumns, (client.height() - ScaleByDpi(kHintHeight, dpi)) / rows,
            ScaleByDpi(kKeySize, dpi)};
}

// Rectangles as right and bottom edges, exclusive.
QRect Edges(int left, int top, int right, int bottom)
{
    // QRect's two-point constructor takes the bottom-right corner as inside the rectangle, hence
    // the -1: edges 0 and 27 give a width of 27.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Each digit inserted at a random place among those already placed.
void InsertShuffledDigits(std::vector<char>& keys, const RandomBelow& randomBelow)
{
    for (char digit = '0'; digit <= '9'; ++digit) {
        const auto at = randomBelow(static_cast<std::uint32_t>(keys.size() + 1));
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), digit);
    }
}

}  // namespace

std::vector<char> ShuffleSoftKeys(const RandomBelow& randomBelow)
{
    std::vector<char> keys;
    keys.reserve(kSoftKeyCount);
    InsertShuffledDigits(keys, randomBelow);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Counts places from index 10, so a letter cannot land among the digits. The first letter
        // has a bound of 1 and goes to index 10; the second can go to 10 or 11.
        const auto at = kDigits + randomBelow(static_cast<std::uint32_t>(keys.size() - kDigits + 1));
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), letter);
    }
    // Indexes 36 to 39, in the same order as the last four rectangles of LayOutSoftKeys.
    for (const char key : {kSoftKeyCaps, kSoftKeyBackspace, kSoftKeyClose, kSoftKeyEnter})
        keys.push_back(key);
    return keys;
}

std::vector<char> ShuffleSoftDigitKeys(const RandomBelow& randomBelow)
{
    std::vector<char> keys;
    keys.reserve(kSoftDigitKeyCount);
    InsertShuffledDigits(keys, randomBelow);
    for (const char key : {kSoftKeyBackspace, kSoftKeyClose, kSoftKeyEnter})
        keys.push_back(key);
    return keys;
}

QSize SoftKeyBoardWindowSize(int dpi, bool digitsOnly)
{
    return {ScaleByDpi(kWindowWidth, dpi), ScaleByDpi(digitsOnly ? kDigitsWindowHeight : kWindowHeight, dpi)};
}

std::vector<QRect> LayOutSoftKeys(QSize client, int dpi)
{
    const SKeyGrid grid = KeyGrid(client, dpi, kRows);
    const int w = grid.w, h = grid.h, k = grid.k;
    // A client too small for a cell gives no rectangles at all, so check the size before pairing
    // them with keys by index. At 96 dpi a height of 22 leaves (22 - 18) / 5 = 0.
    if (w <= 0 || h <= 0)
        return {};
    std::vector<QRect> rects;
    rects.reserve(kSoftKeyCount);
    // The 36 characters fill rows 0 to 2 and the first six columns of row 3, which leaves room for
    // backspace from column 6.
    for (int i = 0; i < kSoftCharacterKeys; ++i) {
        const int x = (i % kColumns) * w;
        const int y = (i / kColumns) * h;
        rects.push_back(Edges(x, y, x + k, y + k));
    }
    const int y3 = 3 * h;
    const int y4 = 4 * h;
    const int s1 = ScaleByDpi(1, dpi);
    const int s2 = ScaleByDpi(2, dpi);
    const int s3 = ScaleByDpi(3, dpi);
    // The wide keys span several cells. With 30-pixel cells at 96 dpi, caps runs from 1 to 87, and
    // enter from 180 to 297.
    rects.push_back(Edges(s1, y4, 3 * w - s3, y4 + k));      // caps
    rects.push_back(Edges(6 * w, y3, 9 * w - s2, y3 + k));   // backspace
    rects.push_back(Edges(3 * w, y4, 6 * w - s3, y4 + k));   // close
    rects.push_back(Edges(6 * w, y4, 10 * w - s3, y4 + k));  // enter
    return rects;
}

std::vector<QRect> LayOutSoftDigitKeys(QSize client, int dpi)
{
    const SKeyGrid grid = KeyGrid(client, dpi, kDigitRows);
    const int w = grid.w, h = grid.h, k = grid.k;
    if (w <= 0 || h <= 0)
        return {};
    std::vector<QRect> rects;
    rects.reserve(kSoftDigitKeyCount);
    for (int i = 0; i < kDigits; ++i)
        rects.push_back(Edges(i * w, 0, i * w + k, k));
    const int s1 = ScaleByDpi(1, dpi);
    const int s3 = ScaleByDpi(3, dpi);
    // Indexes 10 to 12, in the order in which ShuffleSoftDigitKeys appends these keys.
    rects.push_back(Edges(s1, h, 3 * w - s3, h + k));      // backspace
    rects.push_back(Edges(3 * w, h, 6 * w - s3, h + k));   // close
    rects.push_back(Edges(6 * w, h, 10 * w - s3, h + k));  // enter
    return rects;
}

QRect SoftKeyHintArea(QSize client, int dpi)
{
    // Slightly taller than the strip KeyGrid sets aside, yet clear of the keys: in a client 170
    // high at 96 dpi it starts at 150, and the last row ends at 147.
    const int height = ScaleByDpi(20, dpi);
    return {0, client.height() - height, client.width(), height};
}

SPasswordEditLayout LayOutPasswordEdit(QSize client, QSize iconSize, int dpi)
{
    SPasswordEditLayout layout;
    if (client.isEmpty())
        return layout;
    // The margin is added before scaling, so it grows with the dpi. A 16 × 13 icon takes 18 × 15
    // at 96 dpi.
    const int iconWidth = ScaleByDpi(iconSize.width() + kIconMargin, dpi);
    const int iconHeight = ScaleByDpi(iconSize.height() + kIconMargin, dpi);
    layout.edit = QRect(0, 0, client.width() - iconWidth, client.height());
    // QRect::right() is the last column inside, so the icon starts one further on. In a client 120
    // wide with an 18-pixel icon area, the edit covers 0 to 101 and the icon starts at 102.
    layout.icon = QRect(layout.edit.right() + 1, 0, client.width() - layout.edit.width(), iconHeight);
    return layout;
}

QRect SoftKeyBoardPlace(const QRect& fieldOnScreen, int dpi, bool digitsOnly)
{
    const QSize size = SoftKeyBoardWindowSize(dpi, digitsOnly);
    // The +1 steps past Qt's inclusive right and bottom edges. A 120 × 20 field at (100, 200) puts
    // the full keyboard at 96 dpi at x 220 and y 220 - 170 = 50.
    return {fieldOnScreen.right() + 1, fieldOnScreen.bottom() + 1 - size.height(), size.width(), size.height()};
}
