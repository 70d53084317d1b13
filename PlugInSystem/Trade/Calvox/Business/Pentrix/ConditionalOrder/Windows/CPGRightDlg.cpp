/*
 * Builds the permission notice and holds the static steps that lead to the application page.
 * ApplicationAddress reads the address from the settings file, and OpenApplicationPage tests it
 * with IsWebAddress before passing it to the opener. The opener is one object per process, shared
 * by every dialog. OnInitDialog only ties the button to IDOK; it opens no page itself.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPGRightDlg.h"

#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Folders.h"
#include "Platform/ProcessLauncher.h"
#include "Platform/ProfileFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kExplanation =
    "您尚未开通条件单使用权限。请点击“立即申请权限”在线申请，在申请页面中选择量化平台申请，再选择本系统入口。"
    "权限开通后，请重新启动本程序。";
constexpr const char* kSettingsFile = "Settings/Pentrix.ini";
constexpr const char* kSection = "ConditionalOrder";
constexpr const char* kAddressKey = "RightApplicationUrl";
constexpr const char* kDesktopOpener = "xdg-open";
constexpr int kTextWidth = 360;

CPGRightDlg::Opener& TheOpener()
{
    // Created on first call and empty until SetOpener fills it; an empty opener selects the
    // desktop launch.
    static CPGRightDlg::Opener opener;
    return opener;
}

}  // namespace

CPGRightDlg::CPGRightDlg(CWnd* parent) : CDialog(parent) {}

std::string CPGRightDlg::ApplicationAddress()
{
    const std::string folder = plat::ProgramFolder();
    if (folder.empty())
        return {};
    // The file name is appended without a separator, so the folder has to end with one.
    return plat::GetProfileString(folder + kSettingsFile, kSection, kAddressKey, "");
}

bool CPGRightDlg::IsWebAddress(const std::string& address)
{
    const bool web = plat::StartsWithNoCase(address, "http://") || plat::StartsWithNoCase(address, "https://");
    return web && address.find_first_of(" \t\r\n") == std::string::npos;
}

bool CPGRightDlg::OpenApplicationPage(const std::string& address)
{
    if (!IsWebAddress(address))
        return false;
    if (TheOpener())
        return TheOpener()(address);
    // True means that the launcher started, not that a page was shown.
    return plat::LaunchProgram(kDesktopOpener, {address}).started;
}

void CPGRightDlg::SetOpener(Opener opener)
{
    TheOpener() = std::move(opener);
}

bool CPGRightDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(QString::fromUtf8(kCaption));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    auto* column = new QVBoxLayout(widget);
    auto* text = new QLabel(QString::fromUtf8(kExplanation), widget);
    text->setWordWrap(true);
    text->setFixedWidth(ScaleByDpi(kTextWidth, PluginDpi()));
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* apply = new QPushButton(QString::fromUtf8("立即申请权限"), widget);
    row->addWidget(apply);
    row->addStretch(1);
    column->addLayout(row);
    AddControl(IDOK, apply);
    return true;
}
