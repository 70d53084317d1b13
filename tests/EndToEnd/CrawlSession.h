#pragma once

// The program as an investor meets it, for the crawl over every window: the central plug-in
// logged in to the demo peer with the downloads of a login, its trading view in a shown frame,
// and the business plug-ins loaded from their built libraries as the host loads them, each
// with its own copy of the shared code. Message boxes and modal dialogs are answered and kept,
// each with the step that showed it.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Platform/IPresenter.h"
#include "peers/TradingServer/CTradingServerPeer.h"

#include <QFont>

#include "support/FakeClockScope.h"
#include "support/PluginTestHost.h"
#include <optional>

#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTradeView;
class IPlugin;

namespace crawl {

// What the program showed modally: a box (its text) or a dialog (its caption).
struct SShown {
    std::string step;
    bool dialog = false;
    std::string caption;
    std::string text;
};

// Answers every box with its cancel or "no" and ends every dialog with IDCANCEL, or with what
// answerDialog answers while one is set (a flow the crawl goes through), keeping what was shown
// under the step named last.
class CCrawlPresenter final : public IPresenter {
public:
    CCrawlPresenter();
    ~CCrawlPresenter() override;
    int ShowMessageBox(const MessageBoxCall& call) override;
    int RunModal(CDialog& dialog) override;

    std::string step;
    std::vector<SShown> shown;
    std::function<int(CDialog& dialog)> answerDialog;
};

class CrawlSession : public central_test::CentralWithHost {
protected:
    // dpi: the host's for every plug-in; frame: the main window's size.
    void StartAt(int dpi, QSize frame);
    void TearDown() override;

    // Runs the program's messages until the peer has answered everything the windows asked,
    // including what they asked on the way; false when that never came to an end.
    [[nodiscard]] bool Settle();
    // Runs a step whose waits keep a minimum time (the fund documents' queries): a second thread
    // moves the clock a second on at every wait with a deadline that starts meanwhile.
    void RunWithClockMoving(const std::function<void()>& step);
    // The functions of the text requests the peer received that it has no answer for: each
    // function's first request is sent again and its answer looked at, since a window may keep
    // an error answer to itself.
    [[nodiscard]] std::vector<std::string> UnansweredFunctions();

    CCrawlPresenter presenter;
    FakeClockScope clock;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    std::unique_ptr<tradeview_test::CStubFrame> frame;
    CTradeView* tradeView = nullptr;
    PluginTestHost pluginHost;
    std::vector<IPlugin*> plugins;

private:
    // Sends a text request with the marker window as its receiver and waits for its answer.
    [[nodiscard]] bool AskAsMarker(std::string_view text);

    CWnd m_marker;
    // Qt's own font before the session scaled it to its dpi; none when it kept it.
    std::optional<QFont> m_fontBefore;
    unsigned m_markerAnswers = 0;
    std::string m_markerError;  // the text of the marker's last error answer
};

}  // namespace crawl
