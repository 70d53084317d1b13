#pragma once

// The fixed menus of the function tree: the stock, bond and fund pages of an ordinary login
// and the single credit page of a margin login. Each entry is a text, the image of the tree's
// image strip and its children; a menu path is "\" + page + "\" + the texts down to the leaf.
// A group opens nothing of its own, but for a group with a landing page (the fund page's OTC
// funds), which opens its own path as a leaf does.
#include <string>
#include <vector>

struct SMenuEntry {
    std::string text;
    int image = 0;
    std::vector<SMenuEntry> children;
    bool landing = false;  // a group that opens its own path when chosen
};

// Images of the strip the menus use.
namespace menu_image {
inline constexpr int kGroupClosed = 4;
inline constexpr int kGroupOpen = 5;
inline constexpr int kFunction = 6;
inline constexpr int kBuy = 7;
inline constexpr int kSell = 8;
inline constexpr int kCancel = 10;
inline constexpr int kSpecial = 12;  // after-hours fixed price, and every credit function
}  // namespace menu_image

// The conditional-order edition's product id: only it shows the conditional-order entry.
inline constexpr int kConditionalOrderProduct = 3;

[[nodiscard]] std::vector<SMenuEntry> StockMenu(int productId);
[[nodiscard]] std::vector<SMenuEntry> BondMenu();
[[nodiscard]] std::vector<SMenuEntry> FundMenu();
[[nodiscard]] std::vector<SMenuEntry> CreditMenu();
