#pragma once

// The entries plug-ins add to one of the view's command menus, as the test menu and the system
// menu show them: command 500000 + index, at most 50, each provider asked for its state before
// its entry is shown. UI thread.
class COwnDrawMenu;

inline constexpr int kPluginMenuFirstCommand = 500000;
inline constexpr int kPluginMenuItems = 50;

// Appends the entries of items (null: none) to menu; the number of commands that can run.
int AppendPluginMenuItems(COwnDrawMenu& menu, COwnDrawMenu* items);
// True when command is one of the plug-in commands; runs it when its item still exists and has
// a provider (an item gone meanwhile, or one beyond the first 50, does nothing).
bool RunPluginMenuCommand(COwnDrawMenu* items, int command);
