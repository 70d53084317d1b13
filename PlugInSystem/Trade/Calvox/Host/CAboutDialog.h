#pragma once

// The about box (dialog 100): the program's title and an OK button.
#include "Platform/Widgets/CDialog.h"

#include <string>

class CAboutDialog final : public CDialog {
public:
    static constexpr int kDialogId = 100;
    static constexpr int kTitleLabelId = 1000;

    CAboutDialog(CWnd* parent, std::string appName);

protected:
    bool OnInitDialog() override;

private:
    std::string m_appName;
};
