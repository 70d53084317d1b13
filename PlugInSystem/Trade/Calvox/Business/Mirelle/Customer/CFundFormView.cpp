/*
 * Gives a form its window, its grid and its event handling. Create makes the window, lets the
 * derived form fill the grid through BuildForm, sizes it, and calls OnCreated last so that answers
 * find finished controls. Each channel event goes to the form's OnOwnEvent first and to the
 * request base only if the form declines it. After the event the handler looks at the request slot
 * given to HoldUntilAnswered and enables the held button once that slot reads 0. Close cancels the
 * requests, destroys the window and deletes the object.
 */
#include "Business/Mirelle/Customer/CFundFormView.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

constexpr int kFormMargin = 10;  // at 96 dpi
constexpr int kSpacing = 6;
constexpr int kFieldWidth = 240;  // at 96 dpi: an identity number or a company's name whole

}  // namespace

CFundFormView::CFundFormView()
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        if (const auto* record = reinterpret_cast<const TradeEventRecord*>(w)) {
            // A box of the event may outlive the window: nothing is touched then.
            const HWND hwnd = GetSafeHwnd();
            OnChannelEvent(*record);
            // The order of these tests matters. If the form was closed while a box was up, this
            // object is deleted; the first test uses only the handle saved before the event and
            // the pointer's value, and stops the members from being read.
            if (CWnd::FromHandle(hwnd) == this && m_heldSlot != nullptr && *m_heldSlot == 0) {
                EnableDlgItem(m_heldButton, true);
                m_heldSlot = nullptr;
            }
        }
        return LRESULT{0};
    });
}

CFundFormView::~CFundFormView() = default;

// The casts come before the conversion to void* because the base classes lie at different
// addresses within the object. A caller must cast back to exactly the type that belongs to the id.
void* CFundFormView::QueryInterface(int id)
{
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

ITradeBusiWndManager* CFundFormView::Manager() const
{
    return PluginManager();
}

BOOL CFundFormView::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    // The window is made by the last operand, so it is created only when there is a parent, a
    // manager and no window yet. A second Create therefore returns FALSE.
    if (parent == nullptr || Manager() == nullptr || GetSafeHwnd() != kNullHwnd ||
        !CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    // The owner and the manager are set before OnCreated, where the form starts its first
    // requests.
    SetOwner(this);
    SetManager(Manager());
    const int dpi = PluginDpi();
    m_form = new QWidget(GetWidget());
    MakeTransparentInPluginFont(m_form, dpi);
    auto* grid = new QGridLayout(m_form);
    const int margin = ScaleByDpi(kFormMargin, dpi);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(ScaleByDpi(kSpacing, dpi));
    grid->setVerticalSpacing(ScaleByDpi(kSpacing, dpi));
    BuildForm(grid);
    // Runs after BuildForm, since it searches the controls made there, nested ones included, and
    // before adjustSize, which has to take the minimum widths into account.
    for (QWidget* field : m_form->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QComboBox*>(field) != nullptr)
            field->setMinimumWidth(ScaleByDpi(kFieldWidth, dpi));
    m_form->adjustSize();
    OnCreated();
    return TRUE;
}

// The object must have been made with new, and the caller may not use it after this call.
void CFundFormView::Close()
{
    // A late answer must find no window to go to.
    CancelOutstanding();
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

QLabel* CFundFormView::Label(const char* text) const
{
    return MakeFormLabel(m_form, text, std::nullopt, PluginDpi());
}

// A result that is not null promises at least one record, so callers may read record 0 without a
// further check.
SAccountInfo* CFundFormView::AccountWithRecords() const
{
    ITradeBusiWndManager* manager = Manager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    return account != nullptr && account->RecordCount() > 0 ? account : nullptr;
}

void CFundFormView::Tip(const std::string& text) const
{
    (void)plat::MessageBox(GetSafeHwnd(), text, "提示", MB_OK);
}

// Keeps the slot's address, not its value, so the slot must live as long as the form, as a member
// does. One button is held at a time: another call replaces the earlier pair, whose button would
// then not be enabled again here.
void CFundFormView::HoldUntilAnswered(int buttonId, const unsigned& slot)
{
    if (slot == 0)
        return;
    m_heldButton = buttonId;
    m_heldSlot = &slot;
    EnableDlgItem(buttonId, false);
}

void CFundFormView::OnChannelEvent(const TradeEventRecord& record)
{
    // An event the form takes never reaches the request base, so a form that returns true must
    // clear its own request slot.
    if (!OnOwnEvent(record))
        (void)OnTradeEvent(&record);
}
