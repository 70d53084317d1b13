#pragma once

// The notice that the user's conditional-trading right is not open yet, with the button that
// opens the application page in the desktop's browser. The page's address is a setting; only
// an http or https address is opened, handed to the opener as one argument. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <string>

class CPGRightDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 3080;
    static constexpr const char* kCaption = "尚未开通使用权限";
    using Opener = std::function<bool(const std::string& address)>;

    explicit CPGRightDlg(CWnd* parent = nullptr);

    // The application page's address; empty while the setting names none.
    [[nodiscard]] static std::string ApplicationAddress();
    [[nodiscard]] static bool IsWebAddress(const std::string& address);
    // Opens the address through the opener (the desktop's by default; tests set their own).
    static bool OpenApplicationPage(const std::string& address);
    static void SetOpener(Opener opener);

protected:
    bool OnInitDialog() override;
};
