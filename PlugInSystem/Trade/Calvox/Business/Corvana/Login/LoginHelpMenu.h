#pragma once

// The login dialog's help menu: five entries and a separator, all shown disabled. The commands
// they name are offered once the user is logged in; before that the menu only tells what there
// is, and nothing in it can be chosen.
#include <array>

class COwnDrawMenu;
class QPoint;
class QWidget;

struct SLoginHelpEntry {
    int id;  // 0: the separator
    const char* text;
};

inline constexpr std::array<SLoginHelpEntry, 6> kLoginHelpMenu{{
    {1, "帐号补位设置"},
    {2, "删除缓存"},
    {0, ""},
    {3, "在线升级"},
    {4, "查看帮助文档"},
    {5, "关于本机系统"},
}};

// Fills menu (a new pop-up) with the entries, owner-drawn and disabled.
void BuildLoginHelpMenu(COwnDrawMenu& menu);

// Shows the menu with its top-left corner at the global point over owner; no entry is carried
// out whatever the user does.
void ShowLoginHelpMenu(const QPoint& at, QWidget* owner);
