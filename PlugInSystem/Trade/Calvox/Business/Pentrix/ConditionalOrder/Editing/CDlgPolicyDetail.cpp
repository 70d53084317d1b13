/*
 * Shows the local HTML explanation of one condition type in an embedded browser above a close
 * button. The type chooses both the window title and, through PolicyDetailPage, the page under the
 * program folder. OnInitDialog creates the browser and the button and starts the navigation;
 * OnSize then places both whenever the window changes size.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgPolicyDetail.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

constexpr const char* kPageFolder = "Plugins/jspage/policydetail/";
// Indexed by type - 1, so type 1 opens SellLoss and type 7 SellOvertime. A new entry also needs
// the range test in PolicyDetailPage widened.
constexpr const char* kPages[] = {"SellLoss/SellLoss.html",         "SellProfit/SellProfit.html",
                                  "SellDown/SellDown.html",         "SellDownLow/SellDownLow.html",
                                  "SellDownHigh/SellDownHigh.html", "SellDownKZ/SellDownKZ.html",
                                  "SellOvertime/SellOvertime.html"};
// The close button's band at the bottom and its distance from the bottom edge, at 96 dpi.
constexpr int kButtonBand = 35;
constexpr int kButtonMargin = 5;
constexpr QSize kDefaultSize(720, 520);

// The host's program folder, else the process's: never a relative path, which would put the
// folder chain wherever the program happens to run.
std::string ProgramFolder()
{
    // Zero-filled, and the host is told of 260 of the 261 characters, so the last one stays a
    // terminator. Without a host the first character stays zero and the fallback applies.
    std::array<char, 261> folder{};
    if (IMainApp* host = PentrixHost())
        host->GetAppDir(folder.data(), static_cast<int>(folder.size() - 1));
    return folder[0] != '\0' ? std::string(folder.data()) : plat::ProgramFolder();
}

}  // namespace

std::string PolicyDetailPage(const std::string& programFolder, int type)
{
    if (type < 1 || type > 7)
        return {};
    return programFolder + kPageFolder + kPages[type - 1];
}

CDlgPolicyDetail::CDlgPolicyDetail(int type, CWnd* parent) : CDialog(parent), m_type(type) {}

// Defined here, where the browser type is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CDlgPolicyDetail::~CDlgPolicyDetail() = default;

bool CDlgPolicyDetail::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    const std::string folder = ProgramFolder();
    if (!folder.empty())
        CreateFolderPath(folder + kPageFolder);
    widget->setWindowTitle(QString::fromUtf8(("条件单详解-" + std::string(GetSellPolicyTypeName(m_type))).c_str()));
    m_browser = plat::MakeWebBrowser(widget);
    AddControl(kBrowserId, m_browser->Widget());
    auto* close = new QPushButton(QString::fromUtf8("关闭"), widget);
    AddControl(IDOK, close);
    widget->resize(ScaleByDpi(kDefaultSize.width(), PluginDpi()), ScaleByDpi(kDefaultSize.height(), PluginDpi()));
    CentreDialog(widget, WidgetOf(GetOwner()));
    // Only the local page: an address the investor could not see in full never loads here.
    if (const std::string page = PolicyDetailPage(folder, m_type); !folder.empty() && !page.empty())
        m_browser->Navigate(QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString());
    return CDialog::OnInitDialog();
}

void CDlgPolicyDetail::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size message can arrive before OnInitDialog has made the browser; there is nothing to
    // place then.
    if (m_browser == nullptr)
        return;
    const int band = ScaleByDpi(kButtonBand, PluginDpi());
    // A window lower than the band gives height 0, not a negative one: 30 - 35 becomes 0.
    m_browser->Widget()->setGeometry(0, 0, cx, std::max(0, cy - band));
    if (QWidget* close = GetDlgItem(IDOK)) {
        const QSize size = close->sizeHint();
        // At 96 dpi in a 720 x 520 client area, an 80 x 25 button lands at x 320, y 490, inside
        // the band that starts at 485.
        close->setGeometry((cx - size.width()) / 2, cy - ScaleByDpi(kButtonMargin, PluginDpi()) - size.height(),
                           size.width(), size.height());
    }
}
