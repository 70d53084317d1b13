#pragma once

// "提示": the lock screen's answer to a wrong password, a question icon and "密码错误，请重新
//输入！" with one "确定" button; Esc closes it too. UI thread.
#include "Platform/Widgets/CDialog.h"

class CPwdError final : public CDialog {
public:
    static constexpr int kTemplateId = 3028;
    static constexpr int kIconId = 7068;
    static constexpr int kTextId = 7069;

    explicit CPwdError(int dpi = 96) : CDialog(nullptr), m_dpi(dpi > 0 ? dpi : 96) {}

protected:
    bool OnInitDialog() override;

private:
    int m_dpi;
};
