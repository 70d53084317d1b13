#pragma once

// The platform's browser control: a widget that shows a page by address or by HTML text and
// tells when a document is complete. Windows hold it through this interface only.
//
// This build has no web engine: the stand-in shows HTML text given to SetHtml as rich text
// and, for an address, a short note naming the address; it fetches nothing from the network
// and runs no script. A build with an engine installs its factory with SetWebBrowserFactory,
// and so do tests that watch what a window asks of its browser. UI thread.
#include "Platform/PlatformApi.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

class PLATFORM_API IWebBrowser {
public:
    virtual ~IWebBrowser() = default;

    // The control's widget, owned by the parent it was made with.
    [[nodiscard]] virtual QWidget* Widget() const = 0;
    virtual void Navigate(const std::string& url) = 0;
    virtual void SetHtml(const std::string& html) = 0;
    virtual void Reload() = 0;
    // The address shown last (empty for HTML text).
    [[nodiscard]] virtual std::string Location() const = 0;
    // Called with the address once a document has been shown, also when it failed to load.
    virtual void OnDocumentComplete(std::function<void(const std::string& url)> handler) = 0;
};

namespace plat {

using WebBrowserFactory = std::function<std::unique_ptr<IWebBrowser>(QWidget* parent)>;

// A browser control inside parent, made by the installed factory (the stand-in without one).
[[nodiscard]] PLATFORM_API std::unique_ptr<IWebBrowser> MakeWebBrowser(QWidget* parent);
// An empty factory puts the stand-in back.
PLATFORM_API void SetWebBrowserFactory(WebBrowserFactory factory);

}  // namespace plat
