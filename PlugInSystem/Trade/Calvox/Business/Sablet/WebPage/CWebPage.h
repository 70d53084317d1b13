#pragma once

// One call into the script of the page a view's browser shows: the function by name with text
// arguments, which the page receives in the order given and only ever as data. A failure leaves
// its reason in LastError ("JSCall Error:\n" and the reason); the views carry on without it.
// UI thread; made for one call, it may go before the page answers.
#include "Platform/Widgets/WebBrowser.h"

#include <string>
#include <vector>

class CWebPage {
public:
    virtual ~CWebPage() = default;

    // Takes the browser whose document later calls go to; null is refused.
    bool AttachDocument(IWebBrowser* browser);
    // Starts the call; false when there is no document to call into. done (optional) hears
    // whether the function ran and what it returned, as text.
    bool CallScript(const std::string& function, const std::vector<std::string>& arguments,
                    IWebBrowser::PageCallDone done = {});
    void SetError(const std::string& text);
    [[nodiscard]] const std::string& LastError() const { return m_lastError; }

private:
    IWebBrowser* m_browser = nullptr;
    std::string m_lastError;
};

// The views' way to call their page: the result is not used and failures stay silent.
void CallPageScript(IWebBrowser* browser, const std::string& function, const std::vector<std::string>& arguments);

// The system's text for an error code, or a fixed text when it has none.
[[nodiscard]] std::string FormatSystemError(int code);
