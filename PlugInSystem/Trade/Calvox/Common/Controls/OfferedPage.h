#pragma once

// The web pages an installation offers in its settings (the system menu's pages, the order views'
// business and exchange pages), opened in the desktop's browser. An installation that names no
// page for an entry, or an address that is no web page, does not offer the entry's function, and
// the investor is told so instead of the click doing nothing. UI thread.
#include "Platform/Win32Types.h"

#include <string>

// The text the investor is shown for a function the installation does not offer.
inline constexpr const char* kNotOfferedText = "该功能暂未开通。";

// What the investor is shown, followed by the address, when the desktop could not open a page
// (no browser set up): the click never passes in silence.
inline constexpr const char* kNotOpenedText = "无法打开浏览器，请在浏览器中打开以下网址：\n";

// address is an http or https page with a host, and not a placeholder under the reserved
// ".invalid" domain, which never names a reachable site.
[[nodiscard]] bool IsOfferedPage(const std::string& address);
// Opens address in the desktop's browser when it is an offered page; else says the function is
// not offered, in a box over owner. A page the desktop could not open is named in a box.
void OpenOfferedPage(HWND owner, const std::string& address);
// The box alone, for a control that opens the page itself.
void SayNotOffered(HWND owner);
