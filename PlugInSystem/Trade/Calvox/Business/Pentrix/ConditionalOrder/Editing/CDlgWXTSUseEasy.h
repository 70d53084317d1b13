#pragma once

// The tips shown before the concise form of the condition panels is switched on; IDOK means
// the investor agreed. UI thread.
#include "Platform/Widgets/CDialog.h"

class CDlgWXTSUseEasy final : public CDialog {
public:
    static constexpr int kTemplateId = 3072;
    static constexpr int kQuestionId = 1566;

    explicit CDlgWXTSUseEasy(CWnd* parent);

protected:
    bool OnInitDialog() override;
};
