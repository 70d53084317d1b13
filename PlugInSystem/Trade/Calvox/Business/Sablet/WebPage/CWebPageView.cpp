/*
 * Hosts a browser in a window of its own and passes what it reports to the handlers of the derived
 * view. The constructor hooks the channel's event message, CreateBrowserWindow then builds the
 * window and wires the browser's callbacks, and CloseView ends the object itself.
 */
#include "Business/Sablet/WebPage/CWebPageView.h"

#include "Common/Controls/WindowBrowser.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QWidget>

CWebPageView::CWebPageView()
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w));
        return LRESULT{0};
    });
}

CWebPageView::~CWebPageView() = default;

void* CWebPageView::QueryInterface(int id)
{
    if (id == 0)
        return this;
    // The cast selects the base before the type is lost in void*: with two bases its address can
    // differ from this.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return nullptr;
}

bool CWebPageView::CreateBrowserWindow(IView* host)
{
    if (host == nullptr)
        return false;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    // The tests run left to right, so no QWidget is made without a parent or when a window already
    // exists.
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(new QWidget, parent))
        return false;
    m_browser = FillWindowWithBrowser(*this, kBrowserId);
    m_browser->OnNavigateComplete([this](const std::string& url) { OnNavigateComplete(url); });
    m_browser->OnDocumentComplete([this](const std::string& url) { OnDocumentComplete(url); });
    m_browser->OnScriptAddress(
        [this](const std::string& address, const std::string& document) { OnBeforeNavigate(address, document); });
    return true;
}

void CWebPageView::CloseView(std::initializer_list<unsigned*> ids)
{
    if (ITradeBusiWndManager* manager = PluginManager())
        for (unsigned* id : ids)
            if (*id != 0)
                manager->CancelRequest(id);
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    // The view must have been created with new, and the caller may not touch it after this.
    delete this;
}

std::string CWebPageView::Cell(const CTextTable& table, int row, const char* name)
{
    const char* value = table.GetValue(row, name);
    return value != nullptr ? value : "";
}
