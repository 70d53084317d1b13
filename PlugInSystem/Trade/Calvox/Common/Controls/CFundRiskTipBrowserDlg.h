#pragma once

// The must-read browser dialog for the risk disclosure of a first trade.
#include "Common/Controls/CFundDocumentBrowserDlg.h"

class CFundRiskTipBrowserDlg final : public CFundDocumentBrowserDlg {
public:
    static constexpr SFundDocumentDlgForm kForm{3114, "基金首次交易风险提示", "请完整阅读风险揭示书(%dS)", 3106, 1211};

    CFundRiskTipBrowserDlg(std::string address, std::string caption, const RECT& rect, CWnd* parent = nullptr)
        : CFundDocumentBrowserDlg(kForm, std::move(address), std::move(caption), rect, parent)
    {
    }
};
