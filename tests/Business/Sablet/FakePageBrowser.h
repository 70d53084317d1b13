#pragma once

// A browser that runs no page: it records what a view asks of it and lets a test play the
// page's part (documents completing, "javascript:" links followed, functions answering).
#include "Business/Sablet/WebPage/PageCall.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QWidget>

#include <string>
#include <vector>

class FakePageBrowser final : public IWebBrowser {
public:
    explicit FakePageBrowser(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    void Navigate(const std::string& url) override
    {
        navigated.push_back(url);
        location = url;
    }
    void SetHtml(const std::string&) override {}
    void Reload() override {}
    std::string Location() const override { return location; }
    void OnDocumentComplete(std::function<void(const std::string&)> handler) override { complete = std::move(handler); }
    void OnNavigateComplete(std::function<void(const std::string&)> handler) override
    {
        navigatedTo = std::move(handler);
    }
    void GoBack() override { ++backs; }
    void SetSilent(bool on) override { silent = on; }
    void CallPageFunction(const std::string& name, const std::vector<std::string>& args, PageCallDone done) override
    {
        calls.push_back({name, args});
        if (done)
            done(functionsPresent, {});
    }
    void OnScriptAddress(ScriptAddressHandler handler) override { scriptAddress = std::move(handler); }

    // The page side: the control goes to the address, then its document completes.
    void NavigateTo(const std::string& url)
    {
        location = url;
        if (navigatedTo)
            navigatedTo(url);
    }
    void Complete(const std::string& url)
    {
        NavigateTo(url);
        if (complete)
            complete(url);
    }
    void FollowLink(const std::string& address, const std::string& document)
    {
        if (scriptAddress)
            scriptAddress(address, document);
    }

    std::vector<std::string> navigated;
    std::vector<SPageCall> calls;
    std::string location;
    bool functionsPresent = true;
    int backs = 0;
    bool silent = false;

private:
    QWidget* m_widget;
    std::function<void(const std::string&)> complete;
    std::function<void(const std::string&)> navigatedTo;
    ScriptAddressHandler scriptAddress;
};
