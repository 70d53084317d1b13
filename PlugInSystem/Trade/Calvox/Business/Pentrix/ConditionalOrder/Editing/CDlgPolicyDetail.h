#pragma once

// The explanation of one condition type: a page beside the program, shown in the platform's
// browser with no bridge. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class IWebBrowser;

// The page of condition type (1..7) under the program folder (which ends with a separator);
// empty for another type.
[[nodiscard]] std::string PolicyDetailPage(const std::string& programFolder, int type);

class CDlgPolicyDetail final : public CDialog {
public:
    static constexpr int kTemplateId = 3073;
    static constexpr int kBrowserId = 1061;

    CDlgPolicyDetail(int type, CWnd* parent);
    ~CDlgPolicyDetail() override;

protected:
    bool OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    int m_type;
    std::unique_ptr<IWebBrowser> m_browser;
};
