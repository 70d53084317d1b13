#pragma once

// A browser control that fills a business window edge to edge, as the web views of every
// plug-in show their pages. UI thread.
#include <memory>

class CWidgetWnd;
class IWebBrowser;

// The control inside window's widget, laid out to fill it and registered under id. It shows no
// dialog of its own: the window tells the user what a page means. Null without a widget.
[[nodiscard]] std::unique_ptr<IWebBrowser> FillWindowWithBrowser(CWidgetWnd& window, int id);
