#pragma once

// The platform's browser control: a widget that shows a page by address or by HTML text and
// tells when a document is complete. Windows hold it through this interface only.
//
// Without an installed factory the stand-in answers: it shows HTML text given to SetHtml as
// rich text and, for an address, a short note naming the address; it fetches nothing from the
// network and runs no script. The program installs the engine-backed control
// (Platform/WebEngine/); tests that watch what a window asks of its browser install their own.
// UI thread.
#include "Platform/PlatformApi.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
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
    // Called with the address once the control has gone to it, before its document is complete.
    virtual void OnNavigateComplete(std::function<void(const std::string& url)> handler) = 0;
    // Back to the address shown before the current one, as the program's own request; nothing
    // when there is none.
    virtual void GoBack() = 0;
    // A silent control shows no dialog of its own or of a page's script (alerts, questions,
    // script errors): the window it sits in speaks to the user.
    virtual void SetSilent(bool silent) = 0;

    // called: the function was found and returned without throwing; result: what it returned,
    // as text (empty for nothing).
    using PageCallDone = std::function<void(bool called, const std::string& result)>;
    // Calls a function of the shown page's script by name ("Refresh", "viewer.goTo") with text
    // arguments, which reach it as data and never as script. done comes once, on this thread:
    // with a page, later, with the function's answer; "not called" at once when the program
    // replaces the page (Navigate, SetHtml, Reload, GoBack) or the control goes before the answer
    // came, and by the time the next document is complete when the page led elsewhere itself
    // (the function may then have run). A control without script (the stand-in) answers "not
    // called" at once.
    virtual void CallPageFunction(const std::string& name, const std::vector<std::string>& args, PageCallDone done)
    {
        (void)name;
        (void)args;
        if (done)
            done(false, {});
    }
    // Offers bridge's invokable methods, slots and properties to the page as window.external,
    // for pages shown by SetHtml only: a page from an address never sees it. Set it before
    // SetHtml (a document already shown keeps what it had); the bridge must outlive the
    // control. Only a window whose page calls back into it asks for one.
    // As a host's external object does, it answers only the names it knows: any other name the
    // page reads raises an error in its script. A bridge may answer names by their beginning:
    // each class information "ExternalNamePrefix" of "<prefix>=<property>" lets a name whose
    // first characters are the prefix (full-width characters read as narrow ones) read that
    // property.
    virtual void SetBridge(QObject* bridge) { (void)bridge; }

    // The address of a "javascript:" link that the top-level document follows (clicked by hand
    // or from its own script), handed over in place of running it, with the address of the
    // document that asked; a link in a frame never comes here. Replaces an earlier handler.
    using ScriptAddressHandler = std::function<void(const std::string& address, const std::string& document)>;
    virtual void OnScriptAddress(ScriptAddressHandler handler) { (void)handler; }
};

namespace plat {

using WebBrowserFactory = std::function<std::unique_ptr<IWebBrowser>(QWidget* parent)>;

// A browser control inside parent, made by the installed factory (the stand-in without one).
[[nodiscard]] PLATFORM_API std::unique_ptr<IWebBrowser> MakeWebBrowser(QWidget* parent);
// An empty factory puts the stand-in back.
PLATFORM_API void SetWebBrowserFactory(WebBrowserFactory factory);

}  // namespace plat
