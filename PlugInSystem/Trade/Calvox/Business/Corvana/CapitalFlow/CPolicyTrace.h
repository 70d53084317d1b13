#pragma once

// The flow agreement of the conditional-order edition: asks the risk-matching web service
// whether the customer has signed and, when not, leads them through signing (a prompt with the
// risk tips, the agreement page with its reading time, the risk confirmation and its result).
// The full check runs after a login and prompts as the schedule allows; the short check runs
// before the conditional-order window opens, which opens whatever its outcome. Declining never
// blocks trading. UI thread: each exchange blocks the window until it ends.
#include "Business/Corvana/CapitalFlow/CPolicyTracePlan.h"
#include "Business/Corvana/CapitalFlow/WebExchange.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <string>
#include <string_view>

class CWnd;
class ITradeBusiWndManager;
struct SCapitalFlowInfo;

// What the checks need of the session and the screen.
struct SPolicyTraceLinks {
    const SCapitalFlowInfo* settings = nullptr;
    ITradeBusiWndManager* manager = nullptr;  // the account, the server date, the prompt
    WebExchanger exchange;                    // none: every exchange fails
    std::function<void(std::string_view)> trace;
    // A result message with OK alone (text, caption).
    std::function<void(const std::string&, const std::string&)> showResult;
    std::string appDir;  // the program folder, ending with '/'
    CWnd* owner = nullptr;
    int dpi = 96;
    HWND mainWindow = kNullHwnd;  // the agreement is centred on it
};

class CPolicyTrace {
public:
    // The addresses used instead of the configured ones when the settings ask for the test
    // service (the page address carries its whole query).
    static constexpr const char* kTestCapitalFlowUrl = "https://127.0.0.1:8443/capitalflow/query";
    static constexpr const char* kTestFlowTipUrl = "https://127.0.0.1:8443/flowtip?funcNo=1009007&type=1&account=0";
    static constexpr const char* kTestRiskCommitUrl = "https://127.0.0.1:8443/riskcommit?funcNo=1009006";

    explicit CPolicyTrace(SPolicyTraceLinks links);

    // TRUE when switched off, signed or confirmed now; FALSE when a step failed, the schedule
    // says not today or the investor declined.
    BOOL CheckAfterLogin();
    // The same without the schedule; always TRUE.
    BOOL CheckBeforeConditionalOrders();

    [[nodiscard]] CPolicyTracePlan& Plan() { return m_plan; }
    [[nodiscard]] std::string PagePath() const { return m_links.appDir + "Settings/CapitalFlow.html"; }

private:
    struct SStep {
        bool requestOk = false;
        bool flag = false;
        std::string text;
    };

    // The check's steps after the switch; schedule: whether the prompt schedule applies.
    bool Run(bool schedule);
    [[nodiscard]] std::string CustomerNumber();
    SStep GetCapitalFlow(bool& malformed);
    SStep GetFlowTip();
    SStep RiskCommit();
    SWebAnswer Exchange(const SWebRequest& request);
    void WritePage(const std::string& page);
    void Trace(std::string_view text) const;

    SPolicyTraceLinks m_links;
    CPolicyTracePlan m_plan;
    std::string m_pageData;
};
