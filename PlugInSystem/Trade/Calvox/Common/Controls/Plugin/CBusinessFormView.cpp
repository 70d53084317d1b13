/*
 * Gives business windows that send their own requests a common base: a derived class supplies
 * CreateUnder and OnTradeEvent, and this class connects them to the host's view and to the event
 * message. Manager, account and answer parsing all go through the plug-in's manager, which is
 * asked for at each call and may be null.
 */
#include "Common/Controls/Plugin/CBusinessFormView.h"

#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <utility>

CBusinessFormView::CBusinessFormView(std::string menuPath) : m_menuPath(std::move(menuPath))
{
    // WPARAM carries the record's address, possibly null. The call is virtual, so events reach the
    // derived class although the handler is set here.
    OnMessage(::WM_KYVERN_EVENT,
              [this](WPARAM w, LPARAM) { return OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w)); });
}

CBusinessFormView::~CBusinessFormView() = default;

void* CBusinessFormView::QueryInterface(int id)
{
    // The object has several bases, so the pointer must be cast to the one the caller will read it
    // as before it becomes void*.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL CBusinessFormView::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

ITradeBusiWndManager* CBusinessFormView::Manager() const
{
    return PluginManager();
}

SAccountInfo* CBusinessFormView::CurrentAccount() const
{
    ITradeBusiWndManager* manager = Manager();
    return manager != nullptr ? manager->GetCurrentAccount() : nullptr;
}

bool CBusinessFormView::ParseAnswer(const TradeEventRecord& record, CTextTable& table,
                                    std::initializer_list<std::string_view> functions, bool append) const
{
    ITradeBusiWndManager* manager = Manager();
    // Without a manager the parse is not run and table stays as it was.
    return manager != nullptr && ParseTextAnswerOf(*manager, record, table, functions, append);
}

QLabel* CBusinessFormView::MakeLabel(const char* text, std::optional<COLORREF> colour)
{
    return MakeFormLabel(GetWidget(), text, colour, PluginDpi());
}

void CBusinessFormView::MakeTransparent(QWidget* control) const
{
    MakeTransparentInPluginFont(control, PluginDpi());
}

void CBusinessFormView::ShowBox(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}
