#pragma once

// Asks in which market a code that exists in both markets is meant: "深圳股票" (OK) or
// "上海股票" (Cancel). Closing the dialog any other way counts as Cancel. The stock and bond
// plug-ins show it, each as its own form. UI thread.
#include "Platform/Widgets/CDialog.h"

enum class EChosenMarket { Shenzhen, Shanghai };

// What a DoModal result means.
[[nodiscard]] EChosenMarket ChosenMarketOf(int modalResult);

class CMarketChooseDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 1040;      // the stock plug-in's form
    static constexpr int kBondTemplateId = 1013;  // the bond plug-in's

    explicit CMarketChooseDlg(CWnd* parent = nullptr, int templateId = kTemplateId)
        : CDialog(parent), m_templateId(templateId)
    {
    }

    [[nodiscard]] int TemplateId() const { return m_templateId; }

protected:
    bool OnInitDialog() override;

private:
    int m_templateId;
};
