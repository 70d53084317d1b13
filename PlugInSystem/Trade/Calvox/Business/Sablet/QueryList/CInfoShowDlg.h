#pragma once

// The notice the order-cancel list shows while it downloads: "正在下载数据，请稍后..." under
// the caption "温馨提示". It has no parent and no handlers of its own, so it ends as any dialog
// does, with OK or Cancel. UI thread.
#include "Platform/Widgets/CDialog.h"

class CInfoShowDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 1066;
    static constexpr int kTextId = 1056;

    CInfoShowDlg() : CDialog(nullptr) {}

protected:
    bool OnInitDialog() override;
};
