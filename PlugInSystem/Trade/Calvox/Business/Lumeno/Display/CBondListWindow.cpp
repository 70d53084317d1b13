/*
 * Ties a window, its request part and one answer list together for the bond windows derived from
 * it. CreateUnder sets up the list, the event handler and the derived form in that order, places
 * everything, and starts the first Refresh. Later events go to the derived window's tracking
 * first, then to the request part unless taken, and last to AfterEvent. The helpers at the end
 * read the issue and funds answers held by the request part. Close ends the object's life.
 */
#include "Business/Lumeno/Display/CBondListWindow.h"

#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

#include <QLayout>
#include <QWidget>

#include <cstdlib>

CBondListWindow::CBondListWindow(std::string layoutPath, int listId, bool keepsTypedTexts)
    : m_layoutPath(std::move(layoutPath)), m_listId(listId), m_keepsTypedTexts(keepsTypedTexts),
      m_answers(*this, [this](int row, const SListColItem& column, const std::string& value) {
          return FormatCell(row, column, value);
      })
{
}

CBondListWindow::~CBondListWindow() = default;

void* CBondListWindow::QueryInterface(int id)
{
    // With several bases, each cast can give a different address, so the caller must read the
    // pointer as exactly the type its id stands for. An unknown id gives null.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL CBondListWindow::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

BOOL CBondListWindow::CreateUnder(CWnd* parent)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || !CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    // The request part gets its owner and manager before Refresh, at the end of this method, can
    // ask for data.
    SetOwner(this);
    SetManager(manager);
    CMgListCtrlBase* list = m_answers.Create(m_listId, m_layoutPath, m_keepsTypedTexts);
    // The window's widget is the connection's context object, so Qt drops the connection when that
    // widget is destroyed.
    QObject::connect(list, &QWidget::customContextMenuRequested, GetWidget(), [this](const QPoint& point) {
        m_answers.ShowMenu(
            point, [this] { ExportList(); }, [this] { Refresh(); });
    });
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
        // A null record skips the tracking but still reaches OnTradeEvent. AfterEvent runs even
        // for an event the tracking took, with 0 for a null record. The record is read again
        // there, so it must stay valid through the handling.
        if (record == nullptr || !TakeTrackedEvent(*record))
            (void)OnTradeEvent(record);
        AfterEvent(record != nullptr ? record->requestId : 0);
        return LRESULT{0};
    });
    BuildForm();
    const QSize size = GetWidget()->size();
    // Places the new controls at the window's present size without waiting for a resize.
    OnSize(0, size.width(), size.height());
    Refresh();
    return TRUE;
}

void CBondListWindow::Close()
{
    // Requests are cancelled while the window still exists, and the deletion comes last. The
    // object must therefore come from new, and nothing may touch it after Close.
    CancelAllRequests();
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

void CBondListWindow::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    // A resize can come before the list is made, and a zero width leaves no room to place
    // anything, so the old places stay.
    if (m_answers.List() == nullptr || cx <= 0)
        return;
    // The form's controls take their places first; the list is placed by them.
    if (QLayout* layout = GetWidget()->layout())
        layout->activate();
    PlaceControls(cx, cy);
}

BOOL CBondListWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of WM_COMMAND's wParam carries the command id. The ids are those of the pop-up
    // menu, so both ways end in the same calls.
    switch (LOWORD(wParam)) {
    case CBondAnswerList::kCommandExport: ExportList(); return TRUE;
    case CBondAnswerList::kCommandRefresh: Refresh(); return TRUE;
    default: return CWidgetWnd::OnCommand(wParam, lParam);
    }
}

std::string CBondListWindow::FormatCell(int, const SListColItem&, const std::string& value) const
{
    return value;
}

std::string CBondListWindow::MarketName(const std::string& code)
{
    ITradeBusiWndManager* manager = PluginManager();
    std::string name;
    // The empty check comes first because only the first character is passed on: "10" asks for
    // market '1'.
    if (code.empty() || manager == nullptr || !manager->GetMarketName(code[0], &name))
        return {};
    return name;
}

std::string CBondListWindow::IssueValue(int row, const char* field) const
{
    const char* value = IsIssueRow(row) ? m_issuesTable.GetValue(row, field) : nullptr;
    return value != nullptr ? value : "";
}

bool CBondListWindow::IsBondIssue(int row) const
{
    const std::string type = IssueValue(row, "stktype");
    // The comparison ignores case, so "T" counts as well as "t".
    return plat::EqualsNoCase(type, "8") || plat::EqualsNoCase(type, "t");
}

SAccountInfo* CBondListWindow::CurrentAccount() const
{
    return m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
}

double CBondListWindow::YuanFunds() const
{
    double funds = 0;
    for (int row = 1; row < m_fundsTable.GetRowCount(); ++row) {
        const char* money = m_fundsTable.GetValue(row, "moneytype");
        const char* available = m_fundsTable.GetValue(row, "fundavl");
        // Only rows whose money type is exactly "0" are added: 100.5 and 200 in such rows give
        // 300.5, whatever other rows hold. atof reads text that is no number as 0, so such a row
        // adds nothing.
        if (money != nullptr && available != nullptr && std::string_view(money) == "0")
            funds += std::atof(available);
    }
    return funds;
}

void CBondListWindow::ShowBox(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}
