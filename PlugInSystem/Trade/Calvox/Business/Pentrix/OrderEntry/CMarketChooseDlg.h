#pragma once

// Asks in which market a code that exists in both markets is meant: "深圳股票" (OK) or
// "上海股票" (Cancel). Closing the dialog any other way counts as Cancel. UI thread.
#include "Platform/Widgets/CDialog.h"

enum class EChosenMarket { Shenzhen, Shanghai };

// What a DoModal result means.
[[nodiscard]] EChosenMarket ChosenMarketOf(int modalResult);

class CMarketChooseDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 1040;

    explicit CMarketChooseDlg(CWnd* parent = nullptr) : CDialog(parent) {}

protected:
    bool OnInitDialog() override;
};
