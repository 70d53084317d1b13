/*
 * Shows the current account's holdings in a list, with lines of fund texts above it and buttons
 * and a record count at its right, and opens the trading views for a chosen holding. Refresh asks
 * for funds, holdings and the watch list; a fund answer that parses sends the max-draw request in
 * turn, and both answers lay the view out again. Answers are matched by the request ids kept in
 * members, where 0 means none is out. Holdings count as present while m_holdingsArrived is set,
 * which Refresh clears. Create has to build the window before anything is requested, and Close
 * deletes the object.
 */
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"

#include "Business/Sablet/QueryList/QueryButtons.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/Shared/MarketSecuid.h"
#include "Common/Controls/CDialogGround.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/FocusWalk.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SStockJumpItem.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/HoldingCellText.h"
#include "Common/TradeHelpers/WatchedStocks.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/SListColCfg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr int kFundTableBlock = 10;
constexpr int kListFontHeight = 12;  // sp
constexpr int kLineStep = 25;        // sp between band lines
constexpr int kBandTop = 5;          // sp
constexpr int kGoodsGap = 3;         // sp between the buttons, and beside the list
constexpr int kCountAboveBottom = 10;
// Used as plain pixels in Relayout, unlike the lengths marked sp, which go through Sp first.
constexpr int kGoodsListLeft = 2;
constexpr const char* kFundsFunction = "410502";
constexpr const char* kMaxDrawFunction = "410529";
constexpr const char* kCostTimeoutText = "请求重置成本超时！";
constexpr const char* kFundsTimeoutText = "请求资金超时";

// One button of the right-hand column: its control id and its UTF-8 caption.
struct SButtonDef {
    int id;
    const char* text;
};
// The order here is the order on screen: BuildForm creates the buttons in it and Relayout stacks
// them from the top. The width of the first one sets the left edge of the column.
constexpr SButtonDef kButtons[] = {{CViewQueryFundGoods::kRefreshButtonId, "刷新"},
                                   {CViewQueryFundGoods::kOutputButtonId, "输出"},
                                   {CViewQueryFundGoods::kCostButtonId, "修改成本"},
                                   {CViewQueryFundGoods::kBuyButtonId, "买入"},
                                   {CViewQueryFundGoods::kSellButtonId, "卖出"}};

// Hears the presses on the list's cells ahead of the list.
class CPressWatch final : public QObject {
public:
    // The parent owns the watch through QObject, so the callback may use what lives as long as
    // that parent. The callback gets the position in the coordinates of the watched widget.
    CPressWatch(QObject* parent, std::function<void(QPoint)> pressed) : QObject(parent), m_pressed(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The base filter returns false, so the press still reaches the list, which goes on to
        // select the row or open its editor.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QPoint)> m_pressed;
};

// Maps a button to the command that the context menu and OnCommand also use, so all three end in
// RunCommand. The cost button has no command: it gives 0, which RunCommand ignores, and BuildForm
// sends its click to StartCostEdit instead.
int CommandOfButton(int id)
{
    switch (id) {
    case CViewQueryFundGoods::kRefreshButtonId: return CViewQueryFundGoods::kCommandRefresh;
    case CViewQueryFundGoods::kOutputButtonId: return CViewQueryFundGoods::kCommandExport;
    case CViewQueryFundGoods::kBuyButtonId: return CViewQueryFundGoods::kCommandBuy;
    case CViewQueryFundGoods::kSellButtonId: return CViewQueryFundGoods::kCommandSell;
    default: return 0;
    }
}

}  // namespace

// Makes the tables, the model and the message handlers, but no window: that waits for Create. The
// model holds no texts of its own and asks GetCellText for a cell through the callback, so it must
// not be read once this object is gone.
CViewQueryFundGoods::CViewQueryFundGoods(std::string menuPath)
    : CReqData(this), m_menuPath(std::move(menuPath)), m_funds(std::make_unique<CTextTable>(kFundTableBlock)),
      m_maxDraw(std::make_unique<CTextTable>(kFundTableBlock)),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return GetCellText(row, column); }))
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) {
        OnTradeEvent(w, l);
        return LRESULT{0};
    });
    OnMessage(::WM_LISTCTRL_STK_INTEREST, [this](WPARAM w, LPARAM l) {
        TogglePin(static_cast<int>(w), static_cast<int>(l));
        return LRESULT{0};
    });
    // The edited row comes in the first parameter and the typed text in the second. The text is
    // copied out before the message's own copy is freed, and OnCostEditEnd then works on the copy.
    OnMessage(::WM_LISTCTRL_EDITEND, [this](WPARAM w, LPARAM l) {
        const std::string text = plat::MessageTextUtf8(l);
        plat::FreeMessageText(l);
        OnCostEditEnd(static_cast<int>(w), text);
        return LRESULT{0};
    });
}

CViewQueryFundGoods::~CViewQueryFundGoods()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

// Returns a heap object without a window. It is used through Create and ended by Close, which
// deletes it, so it must not live on the stack or be deleted a second time.
ITradeBusiWnd* CViewQueryFundGoods::MakePrototype(const char* menuPath, bool keepsPath)
{
    // The given path is taken when keepsPath is set and the path is not null; otherwise the view
    // falls back to the stock path. The path later picks the column settings and the jump targets.
    return new CViewQueryFundGoods(keepsPath && menuPath != nullptr ? menuPath : kFundGoodsStockPath);
}

void* CViewQueryFundGoods::QueryInterface(int id)
{
    if (id == 0)
        return this;
    // The cast comes before the pointer turns into void*, because an interface base may lie at
    // another address than the object itself, and a void* can no longer be adjusted.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return nullptr;
}

ITradeBusiWndManager* CViewQueryFundGoods::GetManager()
{
    return PluginManager();
}

int CViewQueryFundGoods::Sp(int length) const
{
    return ScaleByDpi(length, PluginDpi());
}

// ---- creation, refresh, close -------------------------------------------------------------

BOOL CViewQueryFundGoods::Create(IView* host)
{
    ITradeBusiWndManager* manager = GetManager();
    if (host == nullptr || manager == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    auto* surface = CDialogGround::Painted([this](QPainter& painter) { PaintView(painter); });
    // The tests run left to right, so a missing parent or an existing window stops before a second
    // window is made. On any of these failures the surface is deleted here and FALSE is returned,
    // with no request sent.
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(surface, parent)) {
        delete surface;
        return FALSE;
    }
    SetManager(manager);
    // The columns are loaded before SetupList, which finds the pin, name and cost columns by their
    // keys. Without a configuration the list is left with no columns.
    m_columns.clear();
    if (const SListColCfg* config = manager->GetListColumnConfig(m_menuPath.c_str()))
        m_columns = config->items;
    // The order matters: SetupList needs the list that BuildForm makes, and Refresh names this
    // window as the receiver of its answers and clears the count label.
    BuildForm();
    SetupList();
    Refresh();
    return TRUE;
}

void CViewQueryFundGoods::BuildForm()
{
    QWidget* widget = GetWidget();
    m_list = new CMgListCtrlBase(widget);
    m_list->setObjectName("holdings");
    AddControl(kListId, m_list);
    m_list->SubclassDlgItem(kListId, this);
    m_list->SetMultiSelect(false);
    // The list borrows the model, which m_model owns; the destructor detaches it for that reason.
    m_list->SetModel(m_model.get());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, widget,
                     [this](const QPoint& point) { ShowContextMenu(point); });
    // A double click jumps to the sell view just for a row that still maps to a holding. The sell
    // button has no such test and opens the view without a code when nothing is selected.
    QObject::connect(m_list, &CMgListCtrlBase::RowDoubleClicked, widget, [this](int row, int) {
        if (TableRowOf(row) >= 1)
            Jump(EFundJump::Sell, row);
    });
    // A click in the cost column is remembered before the list opens its editor over the cell.
    auto* clicks = new CPressWatch(widget, [this](QPoint point) {
        // The tests against 0 matter when the view has no cost column: CostColumn() is then -1,
        // and a miss with column -1 would otherwise compare equal to it.
        const auto [row, column] = m_list->HitTest(point);
        if (row >= 0 && column >= 0 && column == CostColumn())
            RecordCostEdit(row);
    });
    // Qt delivers the mouse events of a scrolling view to its viewport, so the filter sits there
    // and not on the list itself.
    m_list->viewport()->installEventFilter(clicks);
    for (const SButtonDef& entry : kButtons) {
        QAbstractButton* button = MakeQueryButton(true, entry.text);
        button->setParent(widget);
        AddControl(entry.id, button);
        m_buttons.push_back(button);
        // The id is copied into the lambda, since the loop's entry is gone by the time a click
        // arrives.
        QObject::connect(button, &QAbstractButton::clicked, widget, [this, id = entry.id] {
            if (id == kCostButtonId)
                StartCostEdit();
            else
                RunCommand(CommandOfButton(id));
        });
    }
    m_countTitle = new QLabel(QStringLiteral("记录条数："), widget);
    m_count = new QLabel(widget);
    AddControl(kCountTitleId, m_countTitle);
    AddControl(kCountId, m_count);
}

void CViewQueryFundGoods::SetupList()
{
    m_list->SetListFont(Sp(kListFontHeight), "宋体", false);
    m_list->SetSortable(true);
    m_list->SetColumns(ColumnLayout::FromListColItems(m_columns));
    m_list->RemoveAllColumnTypes();
    // The three indexes are cleared first, so a key missing from the configuration leaves -1,
    // which no cell's column equals.
    m_pinColumn = -1;
    m_nameColumn = -1;
    m_costColumn = -1;
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column) {
        const std::string& key = m_columns[static_cast<std::size_t>(column)].key;
        // The first column with the watch key wins, and likewise the first with the cost key
        // below. With keys stkcode, buycost, buycost the cost column is 1, and column 2 shows the
        // plain table value. For the full name the last match wins.
        if (key == kWatchField && m_pinColumn < 0) {
            m_pinColumn = column;
            m_list->SetColumnType(column, CMgListCtrlBase::kColumnHyperlink);
        } else if (key == "stkfullname") {
            m_nameColumn = column;
        } else if (key == "buycost" && m_costColumn < 0) {
            m_costColumn = column;
        }
    }
    if (const int cost = CostColumn(); cost >= 0)
        m_list->SetColumnEditable(cost, true, CMgListCtrlBase::kEditPlain);
    // The sort key is asked per list row whether its stock is pinned, and m_pinOnTop decides at
    // setup whether that grouping is on.
    m_list->SetSortKey([this](int row) { return IsRowStockPinned(row); }, m_pinOnTop);
    // The model starts with no rows but with the full column count, so the headings stand before
    // the holdings arrive.
    m_model->Reset({}, static_cast<int>(m_columns.size()));
}

// Starts a new round of requests, from Create, from the command and after a successful cost reset.
// The fund tables are left as they are, so their last values stay readable until the new answers
// replace them.
void CViewQueryFundGoods::Refresh()
{
    ITradeBusiWndManager* manager = GetManager();
    if (manager == nullptr)
        return;
    manager->SendFundQuery(&m_fundQueryId, GetSafeHwnd());
    if (m_count != nullptr)
        m_count->clear();
    // Both flags fall before the requests go out. From here GetHoldTable gives null and TableRowOf
    // gives -1, so rows of the previous holdings cannot be acted on while the new ones are out.
    m_holdingsArrived = false;
    m_watchListArrived = false;
    m_pinnedRows.clear();
    RequestPositionDetail(nullptr);
    RequestStockInterestList();
}

// Ends the view: cancels the three requests whose ids are kept here, destroys the window if there
// is one, then deletes the object. The caller must not touch the pointer afterwards.
void CViewQueryFundGoods::Close()
{
    if (ITradeBusiWndManager* manager = GetManager()) {
        // The ids are passed by address, and a slot of 0 is skipped because nothing is out under
        // it.
        for (unsigned* id : {&m_fundQueryId, &m_maxDrawId, &m_costResetId})
            if (*id != 0)
                manager->CancelRequest(id);
    }
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

// Moves the focus to the next tab stop on a Tab press, except while the control with id 1 holds
// it. The result is TRUE on both paths, whatever the message.
BOOL CViewQueryFundGoods::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || GetWidget() == nullptr)
        return TRUE;
    if (QApplication::focusWidget() != GetDlgItem(1))
        (void)FocusNextTabStop(GetWidget());
    return TRUE;
}

// The holdings, or null from a Refresh until its holdings are in, even if the table object of the
// previous round still exists.
CTextTable* CViewQueryFundGoods::GetHoldTable()
{
    return m_holdingsArrived ? m_positionDetailTable.get() : nullptr;
}

const char* CViewQueryFundGoods::GetShareholderCode(const char* market, std::int64_t customerId)
{
    ITradeBusiWndManager* manager = GetManager();
    // The text is kept in a member so that the returned pointer outlives the call. The next call
    // overwrites it, so a caller that needs two codes copies the first.
    m_shareholderCode =
        ShareholderCodeOf(manager != nullptr ? manager->GetCurrentAccount() : nullptr, market, customerId);
    return m_shareholderCode.c_str();
}

// ---- answers --------------------------------------------------------------------------------

void CViewQueryFundGoods::OnTradeEvent(WPARAM wParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
    // Events for another window, or with no manager left, skip the view's own handling. The base
    // class gets the event in either case, after the view, because the holdings and watch-list
    // requests come from outside this view's own three ids.
    if (record != nullptr && record->window == GetSafeHwnd() && GetManager() != nullptr) {
        if (record->event == KyvernEventAnswer)
            OnOwnAnswer(*record);
        else if (record->event == KyvernEventTimeout)
            OnOwnTimeout(record->requestId);
    }
    (void)CReqData::OnTradeEvent(wParam, lParam);
}

void CViewQueryFundGoods::OnOwnAnswer(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = GetManager();
    if (record.functionCode == RequestKindErrorText) {
        if (record.data == nullptr)
            return;
        (void)plat::MessageBox(GetSafeHwnd(), ErrorReasonText(record), "错误", MB_OK);
        return;
    }
    // A request id of 0 is turned away, because an idle slot is also 0 and would match it.
    if (record.functionCode != RequestKindTextTable || record.requestId == 0)
        return;
    std::string function;
    if (record.requestId == m_fundQueryId) {
        // The slot is freed before parsing, so a bad answer does not leave an id behind for Close
        // to cancel. The parsed function code must also match, compared without regard to case.
        m_fundQueryId = 0;
        if (manager->ParseAnswer(record.data, &function, m_funds.get(), FALSE) &&
            plat::EqualsNoCase(function, kFundsFunction)) {
            SendMaxDrawRequest();
            Relayout();
        }
    } else if (record.requestId == m_maxDrawId) {
        m_maxDrawId = 0;
        // Row 0 is not a data row here, so a count above 1 means at least one row of values; a
        // count of 1 leaves the layout alone.
        if (manager->ParseAnswer(record.data, &function, m_maxDraw.get(), FALSE) &&
            plat::EqualsNoCase(function, kMaxDrawFunction) && m_maxDraw->GetRowCount() > 1) {
            Relayout();
        }
    } else if (record.requestId == m_costResetId) {
        m_costResetId = 0;
        // The answer is used just to learn that the reset went through, so a local table is
        // enough. The new cost itself comes with the holdings that Refresh asks for.
        CTextTable answer(kFundTableBlock);
        if (manager->ParseAnswer(record.data, &function, &answer, FALSE) &&
            plat::EqualsNoCase(function, kCostResetFunction) && answer.GetRowCount() > 1)
            Refresh();
    }
}

// Frees the slot of the request that timed out and tells the user. An id that belongs to none of
// the three slots leaves the text null and shows nothing here; the base class still gets the event
// from OnTradeEvent.
void CViewQueryFundGoods::OnOwnTimeout(unsigned requestId)
{
    const char* text = nullptr;
    if (requestId == 0)
        return;
    if (requestId == m_costResetId) {
        m_costResetId = 0;
        text = kCostTimeoutText;
    } else if (requestId == m_fundQueryId || requestId == m_maxDrawId) {
        (requestId == m_fundQueryId ? m_fundQueryId : m_maxDrawId) = 0;
        text = kFundsTimeoutText;
    }
    if (text != nullptr)
        (void)plat::MessageBox(GetSafeHwnd(), text, "信息", MB_OK);
}

// Sent once the fund answer has been parsed, for the first fund account of the current account.
// Without an account nothing goes out, and the band is then built from whatever m_maxDraw holds.
void CViewQueryFundGoods::SendMaxDrawRequest()
{
    ITradeBusiWndManager* manager = GetManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    CRequestTable request(kMaxDrawFunction);
    request.AddField("fundid", std::to_string(account->FundAccount(0)));
    request.AddField("moneytype", "");
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_maxDrawId, GetSafeHwnd());
}

// ---- band and layout ------------------------------------------------------------------------

std::vector<int> CViewQueryFundGoods::ShownRows() const
{
    // Calls PluginManager directly, since GetManager is not const and this method is.
    ITradeBusiWndManager* manager = PluginManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    // Stays unset without a current account, so ShownFundRows can tell that case from an account
    // number of 0.
    std::optional<std::int64_t> fundNumber;
    if (account != nullptr)
        fundNumber = account->FundAccount(0);
    return ShownFundRows(*m_funds, fundNumber);
}

// Builds one set of texts per shown fund row, joining funds, max-draw amounts and holdings. It
// gives no lines until the holdings are in. As a side effect it stores the reference value of the
// row with money type "0" in m_rmbReferenceValue, so it is more than a getter.
std::vector<FundBandTexts> CViewQueryFundGoods::BandLines()
{
    std::vector<FundBandTexts> lines;
    const CTextTable* holdings = GetHoldTable();
    ITradeBusiWndManager* manager = GetManager();
    if (holdings == nullptr || manager == nullptr)
        return lines;
    for (const int row : ShownRows()) {
        const std::string moneytype(TableText(*m_funds, row, "moneytype"));
        lines.push_back(MakeFundBandTexts(*m_funds, row, *m_maxDraw, *holdings,
                                          manager->GetCurrencyName(moneytype.empty() ? '\0' : moneytype[0])));
        if (moneytype == "0")
            m_rmbReferenceValue = CurrencySums(*holdings, moneytype).referenceValue;
    }
    return lines;
}

// Measures the widest text of each band column. It goes over all fund rows that have a money type,
// not just the shown ones, so the columns do not depend on which rows ShownRows picks.
std::array<int, kBandTextCount> CViewQueryFundGoods::BandColumnWidths(const QFontMetrics& metrics) const
{
    // An unset entry means no row was measured, which BandColumnWidth receives as such; a measured
    // empty text gives 0 instead.
    std::array<std::optional<int>, kBandTextCount> widest{};
    const CTextTable* holdings = m_holdingsArrived ? m_positionDetailTable.get() : nullptr;
    ITradeBusiWndManager* manager = PluginManager();
    for (int row = 1; holdings != nullptr && manager != nullptr && row < m_funds->GetRowCount(); ++row) {
        const std::string moneytype(TableText(*m_funds, row, "moneytype"));
        if (moneytype.empty())
            continue;
        const FundBandTexts texts =
            MakeFundBandTexts(*m_funds, row, *m_maxDraw, *holdings, manager->GetCurrencyName(moneytype[0]));
        for (int k = 0; k < kBandTextCount; ++k) {
            const int width = metrics.horizontalAdvance(QString::fromStdString(texts[static_cast<std::size_t>(k)]));
            auto& slot = widest[static_cast<std::size_t>(k)];
            // Keeps the running maximum: widths of 40, 65 and 50 leave 65.
            slot = std::max(slot.value_or(0), width);
        }
    }
    std::array<int, kBandTextCount> widths{};
    for (int k = 0; k < kBandTextCount; ++k)
        widths[static_cast<std::size_t>(k)] = BandColumnWidth(widest[static_cast<std::size_t>(k)], PluginDpi());
    return widths;
}

void CViewQueryFundGoods::PaintView(QPainter& painter)
{
    PaintGradientBackground(painter, GetWidget()->rect());
}

// Fills and places the band's labels and returns the height the band takes, which Relayout uses as
// the top of the list and the buttons.
int CViewQueryFundGoods::PlaceBand()
{
    QWidget* widget = GetWidget();
    const std::vector<FundBandTexts> lines = BandLines();
    const QFontMetrics metrics(widget->font());
    const int gap = metrics.horizontalAdvance(QStringLiteral("测"));
    const SBandPlaces places = PlaceBandTexts(BandColumnWidths(metrics), gap, widget->width());
    // The labels are a pool that grows to the largest need and does not shrink. Those beyond the
    // current lines are hidden below and used again later, so a relayout does not create them
    // anew.
    while (m_bandLabels.size() < lines.size() * kBandTextCount) {
        auto* label = new QLabel(widget);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
        label->setPalette(palette);
        m_bandLabels.push_back(label);
    }
    for (std::size_t i = 0; i < m_bandLabels.size(); ++i) {
        QLabel* label = m_bandLabels[i];
        const std::size_t line = i / kBandTextCount;
        const std::size_t k = i % kBandTextCount;
        if (line >= lines.size()) {
            label->hide();
            continue;
        }
        label->setText(QString::fromStdString(lines[line][k]));
        // A fund line may wrap over several rows. With places.rows 2, the second line (index 1)
        // and a text on its row 1 give row 3; with lengths unscaled its top is 5 + 3 * 25 = 80.
        const int row = static_cast<int>(line) * places.rows + places.row[k];
        label->setGeometry(places.left[k], Sp(kBandTop) + row * Sp(kLineStep), label->sizeHint().width(),
                           std::max(label->sizeHint().height(), metrics.height()));
        label->show();
    }
    // Counts the rows to show, not the lines built, so the list keeps its place while the holdings
    // are out and BandLines gives none. Two fund rows of two text rows each take 25 * 2 * 2 = 100
    // unscaled.
    return Sp(kLineStep) * static_cast<int>(ShownRows().size()) * places.rows;
}

void CViewQueryFundGoods::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    Relayout();
}

void CViewQueryFundGoods::Relayout()
{
    // OnSize also leads here, so a size change before BuildForm has made the list must do nothing;
    // the code below uses the buttons and labels unchecked.
    if (m_list == nullptr || GetWidget() == nullptr)
        return;
    const QSize client = GetWidget()->size();
    const int y0 = PlaceBand();
    const int columnLeft = client.width() - Sp(kGoodsGap) - m_buttons.front()->width();
    int top = y0;
    for (QAbstractButton* button : m_buttons) {
        button->move(columnLeft, top);
        top += button->height() + Sp(kGoodsGap);
    }
    const int labelHeight = m_count->sizeHint().height();
    const int countBottom = client.height() - Sp(kCountAboveBottom);
    // Placed upwards from the bottom edge: with a height of 500, labels of 20 and unscaled
    // lengths, the count starts at 490 - 20 = 470 and its title at 467 - 20 = 447.
    m_count->setGeometry(columnLeft, countBottom - labelHeight, client.width() - columnLeft, labelHeight);
    const int titleBottom = m_count->y() - Sp(kGoodsGap);
    m_countTitle->setGeometry(columnLeft, titleBottom - labelHeight, client.width() - columnLeft, labelHeight);
    // The list fills what the button column leaves. With a width of 800, buttons of 80 and
    // unscaled gaps, columnLeft is 717 and the list is 717 - 3 - 2 = 712 wide. The lower bound of
    // 0 covers a window too small for the column or the band.
    m_list->setGeometry(kGoodsListLeft, y0, std::max(0, columnLeft - Sp(kGoodsGap) - kGoodsListLeft),
                        std::max(0, client.height() - y0));
    GetWidget()->update();
}

// ---- holdings list --------------------------------------------------------------------------

std::string CViewQueryFundGoods::HoldingText(int tableRow, const char* column) const
{
    // Does not look at m_holdingsArrived: a table left from before a Refresh is still read here.
    // Code that acts on a row therefore goes through TableRowOf first.
    const CTextTable* table = m_positionDetailTable.get();
    return table != nullptr ? std::string(::TableText(*table, tableRow, column)) : std::string();
}

// Turns a list row into a row of the holdings table. The two differ once the list is sorted, so a
// selected or clicked row must pass through here before the table is read. The result is at least
// 1, or -1 for a row out of range or holdings that are not in.
int CViewQueryFundGoods::TableRowOf(int listRow) const
{
    if (listRow < 0 || listRow >= m_model->rowCount())
        return -1;
    const int tableRow = m_model->TableRow(listRow);
    const CTextTable* table = m_holdingsArrived ? m_positionDetailTable.get() : nullptr;
    return table != nullptr && tableRow >= 1 && tableRow < table->GetRowCount() ? tableRow : -1;
}

int CViewQueryFundGoods::CostColumn() const
{
    return m_costColumn;
}

// Gives the model its texts, by table row and not by list row. The more special sources come
// first: the watch mark, a name found for the row, a cost the user typed, then the computed or
// shared texts.
std::string CViewQueryFundGoods::GetCellText(int tableRow, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    if (column == m_pinColumn)
        return IsTableRowPinned(tableRow) ? kWatchedMark : kUnwatchedMark;
    if (column == m_nameColumn) {
        if (const auto name = m_names.find(tableRow); name != m_names.end())
            return name->second;
    }
    // A typed cost covers the table's value as long as m_costTexts has an entry for the row;
    // without one the lookup falls through to the table.
    if (column == CostColumn()) {
        if (const auto typed = m_costTexts.find(tableRow); typed != m_costTexts.end())
            return typed->second;
    }
    const std::string& field = m_columns[static_cast<std::size_t>(column)].key;
    if (field == "incomepercent")
        return IncomePercentText(HoldingText(tableRow, "profitprice"), HoldingText(tableRow, "lastprice"));
    if (field == "secuid")
        return HoldingText(tableRow, "secuid");
    // The shared holdings texts: cost per share, asset share, market name, the value received.
    return GetHoldingCellText(const_cast<CViewQueryFundGoods*>(this), tableRow, column);
}

int CViewQueryFundGoods::SelectedRow() const
{
    if (m_list == nullptr)
        return -1;
    const std::vector<int> selected = m_list->GetSelectedRows();
    return selected.empty() ? -1 : selected.front();
}

// Opens another view and hands it the chosen stock. Without a target path for this jump nothing
// happens, while a row of -1 still opens the view, with an empty code.
void CViewQueryFundGoods::Jump(EFundJump jump, int listRow)
{
    ITradeBusiWndManager* manager = GetManager();
    const char* path = FundJumpPath(jump, m_menuPath);
    if (manager == nullptr || path == nullptr)
        return;
    const int tableRow = TableRowOf(listRow);
    const std::string code = tableRow >= 1 ? HoldingText(tableRow, "stkcode").substr(0, kStockJumpCodeLength) : "";
    // The item is stored before the view opens, because the view is told just the item's number
    // and fetches the item by it. If opening fails, it is taken back so that it does not stay in
    // the store.
    const int item = HandOverStockJumpItem(SStockJumpItem(code, 0.0F));
    // A window that did not open never takes its item.
    if (!manager->OpenBusinessFunction(path, item))
        (void)TakeStockJumpItem(item);
}

// The menu as pairs of command and text, apart from the QMenu that shows it. Command 0 stands for
// a separator, a value RunCommand has no case for.
std::vector<std::pair<int, std::string>> CViewQueryFundGoods::ContextMenuEntries() const
{
    std::vector<std::pair<int, std::string>> entries = {{kCommandBuy, "买入"}, {kCommandSell, "卖出"}, {0, {}}};
    ITradeBusiWndManager* manager = PluginManager();
    if (manager != nullptr && manager->GetProductId() == kConditionalEdition)
        entries.emplace_back(kCommandConditionalSell, "条件下单卖");
    // Without the conditional entry two separators follow each other here; QMenu collapses
    // neighbouring separators by default, so one line is seen.
    entries.insert(entries.end(), {{0, {}},
                                   {kCommandExport, "输出"},
                                   {0, {}},
                                   {kCommandPinOnTop, m_pinOnTop ? "取消置顶关注股票" : "置顶关注股票"},
                                   {kCommandRefresh, "刷新"}});
    return entries;
}

void CViewQueryFundGoods::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    for (const auto& [command, text] : ContextMenuEntries()) {
        if (command == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(text))->setData(command);
    }
    // Qt gives the point of a scrolling view's context menu in viewport coordinates, hence the
    // mapping through the viewport. exec waits for the choice and returns null when the menu is
    // dismissed, and then no command runs.
    if (const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(point)))
        RunCommand(chosen->data().toInt());
}

// Takes the same six commands that RunCommand knows, read from the low word of the parameter, and
// leaves any other to the base class.
BOOL CViewQueryFundGoods::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    switch (command) {
    case kCommandRefresh:
    case kCommandBuy:
    case kCommandSell:
    case kCommandExport:
    case kCommandConditionalSell:
    case kCommandPinOnTop: RunCommand(command); return TRUE;
    default: return CWidgetWnd::OnCommand(wParam, lParam);
    }
}

// The common end of buttons, menu and window commands. The jumps read the selection at this
// moment, and an unknown command does nothing.
void CViewQueryFundGoods::RunCommand(int command)
{
    switch (command) {
    case kCommandRefresh: Refresh(); break;
    case kCommandBuy: Jump(EFundJump::Buy, SelectedRow()); break;
    case kCommandSell: Jump(EFundJump::Sell, SelectedRow()); break;
    case kCommandConditionalSell: Jump(EFundJump::ConditionalSell, SelectedRow()); break;
    case kCommandExport: Export(); break;
    case kCommandPinOnTop: TogglePinOnTop(); break;
    default: break;
    }
}

void CViewQueryFundGoods::Export()
{
    if (ITradeBusiWndManager* manager = GetManager())
        manager->ExportListCtrl(kExportTitle, GetSafeHwnd(), 0);
}
