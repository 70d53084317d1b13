/*
 * Runs a named script function in the page a browser shows and words system error codes. A call
 * goes through a short-lived object: the browser is attached first, then CallScript hands the
 * function over, and either step without a browser only records its reason.
 */
#include "Business/Sablet/WebPage/CWebPage.h"

#include <cstring>

bool CWebPage::AttachDocument(IWebBrowser* browser)
{
    if (browser == nullptr) {
        SetError("NULL pointer");
        return false;
    }
    m_browser = browser;
    return true;
}

bool CWebPage::CallScript(const std::string& function, const std::vector<std::string>& arguments,
                          IWebBrowser::PageCallDone done)
{
    if (m_browser == nullptr) {
        SetError("Cannot GetScript");
        return false;
    }
    m_browser->CallPageFunction(function, arguments, std::move(done));
    return true;
}

void CWebPage::SetError(const std::string& text)
{
    m_lastError = "JSCall Error:\n" + text;
}

void CallPageScript(IWebBrowser* browser, const std::string& function, const std::vector<std::string>& arguments)
{
    // CallScript looks at the pointer alone, so a browser that has no widget is turned away here.
    if (browser == nullptr || browser->Widget() == nullptr)
        return;
    CWebPage page;
    page.AttachDocument(browser);
    page.CallScript(function, arguments);
}

std::string FormatSystemError(int code)
{
    // strerror names unknown codes too ("Unknown error N"): that is no message of the system's.
    const char* text = code > 0 ? std::strerror(code) : nullptr;
    // The 13 characters compared are the whole of "Unknown error", so the number after it does not
    // matter.
    if (text == nullptr || *text == '\0' || std::strncmp(text, "Unknown error", 13) == 0)
        return "FormatMessage Netive Error";
    return text;
}
