#pragma once

// The browser control on the web engine. Pages run their scripts, show PDF documents in the
// engine's viewer and keep nothing on disk (one off-the-record profile for the process); a
// page has no context menu, opens no windows and reads no local files. UI thread.
#include "Platform/Widgets/WebBrowser.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>

class CGuardedWebPage;
class QWebEngineView;

class CWebEngineBrowser final : public IWebBrowser {
public:
    explicit CWebEngineBrowser(QWidget* parent);
    // The widget goes with the control: nothing is left that could call back into it.
    ~CWebEngineBrowser() override;

    [[nodiscard]] QWidget* Widget() const override;
    void Navigate(const std::string& url) override;
    void SetHtml(const std::string& html) override;
    void Reload() override;
    [[nodiscard]] std::string Location() const override;
    void OnDocumentComplete(std::function<void(const std::string& url)> handler) override;
    void OnNavigateComplete(std::function<void(const std::string& url)> handler) override;
    void GoBack() override;
    void SetSilent(bool silent) override;
    void CallPageFunction(const std::string& name, const std::vector<std::string>& args, PageCallDone done) override;
    void SetBridge(QObject* bridge) override;
    void OnScriptAddress(ScriptAddressHandler handler) override;

private:
    // A page call whose answer has not come yet; made or still waiting while a load was under
    // way, it went to a document that may be gone before it could answer.
    struct SWaitingCall {
        PageCallDone done;
        bool duringLoad = false;
    };
    using WaitingCalls = std::map<std::uint64_t, SWaitingCall>;

    // Answers "not called" to the calls still waiting (only those made during a load when
    // duringLoadOnly), in the order they were made; false when the control went meanwhile.
    [[nodiscard]] bool AnswerWaitingCalls(bool duringLoadOnly);

    QPointer<QWebEngineView> m_view;
    CGuardedWebPage* m_page = nullptr;  // the view's child
    std::function<void(const std::string&)> m_complete;
    std::function<void(const std::string&)> m_navigated;
    // The engine answers page calls after the control may have gone: they hold this weakly.
    std::shared_ptr<WaitingCalls> m_waiting = std::make_shared<WaitingCalls>();
    std::uint64_t m_nextCall = 0;
    bool m_loading = false;  // between the engine's start of a load and its end
    bool m_going = false;    // in the destructor
};
