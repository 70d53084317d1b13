/*
 * Supplies the product summary's texts and control ids as one constant form, and hands it with the
 * caller's address, caption and rectangle to the shared dialog.
 */
#pragma once

// The must-read browser dialog for a product summary.
#include "Common/Controls/CFundDocumentBrowserDlg.h"

class CFundInfoBrowserDlg final : public CFundDocumentBrowserDlg {
public:
    static constexpr SFundDocumentDlgForm kForm{11026, "基金概要信息", "请完整阅读产品概要(%dS)", 11077, 11011};

    CFundInfoBrowserDlg(std::string address, std::string caption, const RECT& rect, CWnd* parent = nullptr)
        : CFundDocumentBrowserDlg(kForm, std::move(address), std::move(caption), rect, parent)
    {
    }
};
