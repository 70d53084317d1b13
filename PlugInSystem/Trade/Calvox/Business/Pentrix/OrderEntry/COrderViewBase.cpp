#include "Business/Pentrix/OrderEntry/COrderViewBase.h"

#include "Business/Pentrix/OrderEntry/CViewList.h"
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/OrderEntry/OrderViewLinks.h"
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/OrderViewLayout.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Records/SStockJumpItem.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/BondPriceExtra.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderRequest.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

// A handed-over security: at most this much of its code, and a price only above this.
constexpr std::size_t kJumpCodeLength = 8;
constexpr float kNoJumpPrice = 0.0001f;
constexpr RECT kDocumentRect{0, 0, 1024, 768};

}  // namespace

COrderViewBase::COrderViewBase(const char* path, EOrderSide side, bool refreshesFunds)
    : CReqData(this), m_path(path), m_side(side), m_refreshesFunds(refreshesFunds)
{
}

COrderViewBase::~COrderViewBase()
{
    if (m_panel != nullptr)
        m_panel->Close();
}

void* COrderViewBase::QueryInterface(int id)
{
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

BOOL COrderViewBase::Create(IView* host)
{
    if (PentrixManager() == nullptr || host == nullptr)
        return FALSE;
    return CreateUnder(CWnd::FromHandle(host->GetHwnd()));
}

BOOL COrderViewBase::CreateUnder(CWnd* parent)
{
    ITradeBusiWndManager* manager = PentrixManager();
    if (manager == nullptr || !CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    // The form's texts grow with the host's dpi, as the list and the price panel beside it do.
    if (const std::optional<QFont> font = PentrixFormFont())
        GetWidget()->setFont(*font);
    SetManager(manager);
    SetOwnerItems(&m_ownerItems);
    BuildForm();
    BindCommonMessages();
    m_list = std::make_unique<CViewList>();
    m_list->SetOwnerPath(m_path);
    if (!m_list->Create(this))
        return FALSE;
    m_list->ShowWindow(SW_SHOW);
    FillShareholderCombo();
    m_panel = manager->ShowPricePanel(this);
    if (m_panel == nullptr)
        return FALSE;
    SetTimer(kQuoteTimerId, kQuoteIntervalMs);
    FinishCreate();
    LayoutParts();
    Refresh();
    return TRUE;
}

void COrderViewBase::BindCommonMessages()
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return HandleTradeEvent(w, l); });
    OnMessage(::WM_HQWND_PRICESEL_CHANGE, [this](WPARAM w, LPARAM l) {
        OnPriceSelected(w, l);
        return LRESULT{0};
    });
    OnMessage(::WM_LISTCTRL_DBLCLK, [this](WPARAM w, LPARAM l) {
        const std::string code = plat::MessageTextUtf8(l);
        plat::FreeMessageText(l);
        OnHoldingPicked(static_cast<int>(w), code);
        return LRESULT{1};
    });
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        OnAccountSwitched();
        return LRESULT{0};
    });
    OnMessage(::WM_CHANGEWND_ITEMDATA, [this](WPARAM, LPARAM l) {
        const auto* item = reinterpret_cast<const SChangeWndItemData*>(l);
        if (item == nullptr)
            return LRESULT{-1};
        OnJumpItem(*item);
        return LRESULT{0};
    });
}

void COrderViewBase::OnJumpItem(const SChangeWndItemData& item)
{
    // A query window's jump arrives as a handed-over record whose number is the item; the
    // trading view's own jumps carry the code in the record. Neither: a plain opening, the form
    // stays as it is.
    std::string code = item.code;
    float price = item.price;
    if (code.empty() && item.itemData != 0) {
        if (const std::optional<SStockJumpItem> handed = TakeStockJumpItem(item.itemData)) {
            code = handed->Code();
            price = handed->Price();
        }
    }
    if (code.empty())
        return;
    CodeEdit()->setText(QString::fromStdString(code.substr(0, kJumpCodeLength)));
    if (price > kNoJumpPrice)
        OnJumpPrice(price);
}

void COrderViewBase::OnHoldingPicked(int row, const std::string& code)
{
    // Setting the code forgets a remembered shareholder; the row's comes after it.
    CodeEdit()->setText(QString::fromStdString(code));
    if (!Buying())
        m_rememberedSecuid = HoldingRowShareholder(row);
}

BOOL COrderViewBase::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN)) {
        if (QWidget* next = NextField(QApplication::focusWidget())) {
            next->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(next))
                edit->selectAll();
        } else if (msg->wParam == VK_RETURN) {
            CallLater([this] { Submit(); });
        }
    }
    if (m_panel != nullptr && msg != nullptr)
        (void)m_panel->RelayToolTipEvent(msg);
    return TRUE;
}

void COrderViewBase::Close()
{
    // The request part cancels what is still out when it goes; the panel and the list go first
    // because they live in this window.
    if (m_panel != nullptr) {
        m_panel->Close();
        m_panel = nullptr;
    }
    if (m_list) {
        m_list->DestroyWindow();
        m_list.reset();
    }
    if (GetSafeHwnd() != kNullHwnd) {
        KillTimer(kQuoteTimerId);
        DestroyWindow();
    }
    delete this;
}

void COrderViewBase::Refresh()
{
    if (m_refreshesFunds)
        RequestFunds();
    if (m_list)
        m_list->RefreshData();
}

void COrderViewBase::OnTimer(UINT_PTR id)
{
    if (id == kQuoteTimerId)
        RequestQuote();
    else
        CWidgetWnd::OnTimer(id);
}

void COrderViewBase::OnShowWindow(BOOL show, UINT status)
{
    CWidgetWnd::OnShowWindow(show, status);
    m_visible = show;
    if (show)
        Refresh();
}

void COrderViewBase::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    LayoutParts();
}

bool COrderViewBase::PanelShown() const
{
    return m_panel != nullptr && m_panel->GetHwnd() != kNullHwnd;
}

void COrderViewBase::LayoutParts()
{
    QComboBox* combo = ShareholderCombo();
    if (combo == nullptr || GetWidget() == nullptr)
        return;
    QWidget* panelWidget = m_panel != nullptr ? WidgetOf(CWnd::FromHandle(m_panel->GetHwnd())) : nullptr;
    const int comboRight = combo->geometry().right() + 1;
    const SOrderViewPlacement placement = PlaceOrderViewParts(
        GetWidget()->size(), comboRight, panelWidget != nullptr ? panelWidget->size() : QSize(), PluginDpi());
    if (panelWidget != nullptr)
        panelWidget->move(placement.panel.topLeft());
    if (m_list)
        m_list->MoveWindow(placement.list.x(), placement.list.y(), placement.list.width(), placement.list.height());
}

void COrderViewBase::HandleCodeEditChange()
{
    entry_routines::HandleCodeEditChange(
        CodeEdit(), [this] { ClearOrderFields(); },
        [this](const std::string& code) {
            m_rememberedSecuid.clear();
            SetSecurityCode(code);
            RequestCurrentSecurityInfo();
        });
}

void COrderViewBase::RequestSecurityInfoForMarket(const char* market)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (!IsOwnerVisible() || account == nullptr || m_securityCode.size() != 6)
        return;
    CRequestTable table("410203");
    AddSecurityInfoRow(table, market, m_securityCode, "100");
    (void)SendTableRequest(&table, &m_securityInfoId, account, GetOwnerHwnd());
}

std::string COrderViewBase::Field(const char* column) const
{
    std::string value;
    GetSecurityField(&value, column);
    return value;
}

void COrderViewBase::LookUpShownCode()
{
    const std::string code = CodeEdit() != nullptr ? CodeEdit()->text().toStdString() : std::string();
    if (!m_visible || code.size() != 6)
        return;
    SetSecurityCode(code);
    RequestCurrentSecurityInfo();
}

void COrderViewBase::StepUnitPrice(QLineEdit* edit, int direction)
{
    const int unit = std::atoi(Field("priceunit").c_str());
    if (m_securityTable.GetRowCount() < 2 || (unit != 1 && unit != 10))
        return;
    edit->setText(QString::fromStdString(entry_routines::StepSpinValue(
        edit->text().toStdString(), unit * 0.001, direction, 2, m_priceFormat.c_str(), std::nullopt)));
}

void COrderViewBase::FillShareholderCombo(QComboBox* combo)
{
    entry_routines::FillShareholderAccountCombo(combo, m_manager,
                                                m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr);
}

void COrderViewBase::SelectShareholderOf(QComboBox* combo, const std::string& market, const std::string& secuid)
{
    FillShareholderCombo(combo);
    int select = -1;
    if (SAccountInfo* account = m_manager->GetCurrentAccount())
        for (int i = 0; i < combo->count() && select < 0; ++i) {
            const SKyvernAccountRecord record = account->LoginRecord(combo->itemData(i).toInt());
            if (record.marketCode == market && (secuid.empty() || record.shareholderAccount == secuid))
                select = i;
        }
    combo->setCurrentIndex(select);
}

std::string COrderViewBase::HoldingShareholder(const std::string& code, const std::string& market) const
{
    const CTextTable* holdings = m_list ? m_list->GetHoldTable() : nullptr;
    for (int row = 1; holdings != nullptr && row < holdings->GetRowCount(); ++row) {
        const char* rowCode = holdings->GetValue(row, "stkcode");
        const char* rowMarket = holdings->GetValue(row, "market");
        const char* secuid = holdings->GetValue(row, "secuid");
        if (rowCode != nullptr && rowMarket != nullptr && secuid != nullptr && code == rowCode && market == rowMarket)
            return secuid;
    }
    return {};
}

std::string COrderViewBase::HoldingRowShareholder(int row) const
{
    const CTextTable* holdings = m_list ? m_list->GetHoldTable() : nullptr;
    if (holdings == nullptr || row <= 0 || row >= holdings->GetRowCount() ||
        holdings->GetValue(row, "secuid") == nullptr)
        return {};
    return holdings->GetValue(row, "secuid");
}

std::string COrderViewBase::ApplyCommonSecurityInfo(CCustomizeStatic* name, bool setLimitRow)
{
    const std::string code = Field("stkcode");
    const std::string stktype = Field("stktype");
    if (IsCode180(code))
        RequestReitsExpansionParams();
    else if (IsCode508(code))
        RequestFundTradeAttributes();
    m_unitText = order_rules::IsBondLikeType(stktype) || order_rules::IsFinancingType(stktype) ? "张" : "股";
    if (setLimitRow && order_rules::IsFinancingType(stktype)) {
        m_panel->ShowLimitRow(FALSE);
    } else if (setLimitRow && !order_rules::IsBondLikeType(stktype)) {
        const bool boardRule =
            order_rules::HasBoardPriceRule(Field("jysstktype"), Field("market"), stktype, Field("stklevel"));
        m_panel->ShowLimitRow(order_rules::ShowsLimitRow(boardRule, stktype) ? TRUE : FALSE);
    }
    m_panel->SetDisplayMode(order_rules::PanelDisplayMode(stktype));

    std::string fullName = Field("stkfullname");
    if (fullName.empty())
        fullName = Field("stkname");
    AppendStarBoardTags(&m_securityTable, &fullName, name);
    name->setText(QString::fromStdString(fullName));

    m_securityApplied = TRUE;
    m_priceFormat = m_manager->GetPriceFormat(std::atoi(Field("priceunit").c_str()));
    if (m_priceFormat.empty())
        m_priceFormat = "%.2f";
    return stktype;
}

void COrderViewBase::ShowQuoteOnPanel(const SQuoteRecord& quote)
{
    const std::string stktype = Field("stktype");
    const auto limitUp = static_cast<float>(std::atof(Field("maxrisevalue").c_str()));
    const auto limitDown = static_cast<float>(std::atof(Field("maxdownvalue").c_str()));
    if (!m_securityApplied) {
        m_panel->SetQuote(quote, m_priceFormat.c_str(), 0, 0);
    } else if (order_rules::IsBondLikeType(stktype)) {
        const auto interest = static_cast<float>(std::atof(Field("bondintr").c_str()));
        ShowBondQuote(*m_panel, quote, m_priceFormat.c_str(),
                      BondPriceExtraOf(quote, stktype, limitUp, limitDown, interest));
    } else {
        m_panel->SetQuote(quote, m_priceFormat.c_str(), limitUp, limitDown);
    }
}

void COrderViewBase::OnOrderAnswer()
{
    CodeEdit()->clear();
    Refresh();
}

void COrderViewBase::OnReitsExpansionParams()
{
    if (IsInDateRange(&m_reitsExpansionTable))
        ShowReitsExpansionNotice();
}

void COrderViewBase::OnFundTradeAttributes()
{
    if (HasOpenBusiStatus(&m_fundTradeAttributesTable))
        ShowReitsExpansionNotice();
}

void COrderViewBase::ShowReitsExpansionNotice()
{
    ShowBoxText("当前基金处于扩募期，如有扩募申报需求，您可至“基金-场内基金-REITs非定向扩募”菜单进行扩募申报委托。",
                "提示", MB_OK);
}

std::string COrderViewBase::LastFundsText(const std::string& moneytype) const
{
    std::string available = "0";
    for (int row = 1; row < m_fundsTable.GetRowCount(); ++row) {
        const char* type = m_fundsTable.GetValue(row, "moneytype");
        const char* value = m_fundsTable.GetValue(row, "fundavl");
        if (type != nullptr && value != nullptr && moneytype == type)
            available = value;
    }
    return order_form::Format(moneytype == "0" ? "%.02f" : "%.03f", std::atof(available.c_str()));
}

std::string COrderViewBase::SummedFundsText(const std::string& moneytype) const
{
    double available = 0;
    for (int row = 1; row < m_fundsTable.GetRowCount(); ++row) {
        const char* type = m_fundsTable.GetValue(row, "moneytype");
        const char* value = m_fundsTable.GetValue(row, "fundavl");
        if (type != nullptr && value != nullptr && moneytype == type)
            available += std::atof(value);
    }
    return order_form::Format(moneytype == "0" ? "%.02f" : "%.03f", available);
}

void COrderViewBase::ShowBoxText(const char* text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, type);
}

std::optional<std::pair<int, SKyvernAccountRecord>>
COrderViewBase::ChosenShareholder(QComboBox* combo, const char* noShareholderText, const char* noShareholderCaption)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return std::nullopt;
    if (combo->currentIndex() < 0) {
        ShowBoxText(noShareholderText, noShareholderCaption);
        return std::nullopt;
    }
    const int record = combo->currentData().toInt();
    if (record < 0 || record >= account->RecordCount()) {
        ShowBoxText("未找到对应的股东项！", "错误");
        return std::nullopt;
    }
    return std::pair(record, account->LoginRecord(record));
}

bool COrderViewBase::RunBuyChecks(const std::string& stktype, const std::string& code, const std::string& market,
                                  const char* bsflag, bool riskTipsNeeded, QPushButton* submit,
                                  std::string* risksignsno)
{
    submit->setEnabled(false);
    m_firstTradeResult = -1;
    std::string error;
    // The part has shown what failed with a text; a failure without one goes on.
    if (!QueryCustomerProperty(&error) && !error.empty()) {
        submit->setEnabled(true);
        return false;
    }
    if (order_rules::IsFundDocumentType(stktype) && !CheckFirstTrade(bsflag, &error) && !error.empty()) {
        submit->setEnabled(true);
        return false;
    }
    submit->setEnabled(true);

    IPentrixServices* object = PentrixObject();
    const SRiskTipSettings riskTips = object != nullptr ? object->GetRiskTipSettings() : SRiskTipSettings{};
    if (riskTips.bookType.empty() || riskTips.bookVersion.empty() || riskTips.isOpenRiskTipBook.empty() ||
        (riskTipsNeeded && riskTips.riskTips.empty())) {
        ShowBoxText("RiskTipInfo风险配置文件不存在或者为空，请升级软件！", "提示");
        return false;
    }
    return RunDocumentSteps(stktype, code, market, bsflag, risksignsno);
}

bool COrderViewBase::RunDocumentSteps(const std::string& stktype, const std::string& code, const std::string& market,
                                      const char* bsflag, std::string* risksignsno)
{
    IPentrixServices* object = PentrixObject();
    if (object == nullptr)
        return false;
    const SRiskTipSettings riskTips = object->GetRiskTipSettings();
    const HWND self = GetSafeHwnd();
    std::string error;
    std::string answer;
    // The document's address from the service; empty after the failure was shown.
    auto documentAddress = [&](bool summary) {
        answer.clear();
        (void)(summary ? object->QueryFundSummaryInfo(code, answer) : object->QueryFundDocument(code, answer));
        if (answer.empty()) {
            (void)plat::MessageBox(self, summary ? "获取基金概要信息失败！" : "获取基金风险揭示书信息失败！", "错误",
                                   MB_ICONINFORMATION);
            return std::string();
        }
        std::string address = object->ParseDocumentAddress(answer);
        if (address.empty())
            (void)plat::MessageBox(self,
                                   summary
                                       ? std::string("为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，"
                                                     "还请见谅！")
                                       : std::string("为了确保您的权益，该产品目前没有检索到风险揭示书，我们会尽快"
                                                     "解决，如有疑问请致电客服热线") +
                                             ProgramOrderViewLinks().servicePhone + "，还请见谅！",
                                   summary ? "提示" : "错误", MB_ICONINFORMATION);
        return address;
    };
    if (riskTips.isOpenRiskTipBook == "1" && order_rules::IsFundSecurityType(stktype)) {
        const std::string address = documentAddress(true);
        if (address.empty())
            return false;
        CFundInfoBrowserDlg summary(address, "基金概要信息", kDocumentRect, this);
        if (summary.DoModal() != IDOK)
            return false;
        if (!SignRiskDisclosure(riskTips.bookType.c_str(), riskTips.bookVersion.c_str(), market.c_str(), code.c_str(),
                                bsflag, &error)) {
            (void)plat::MessageBox(self, code, "提示", MB_ICONINFORMATION);
            return false;
        }
        *risksignsno = std::to_string(static_cast<unsigned>(m_riskSignSerial));
    }
    if (m_firstTradeResult == 1) {
        const std::string address = documentAddress(false);
        if (address.empty())
            return false;
        CFundRiskTipBrowserDlg disclosure(address, "风险揭示书", kDocumentRect, this);
        if (disclosure.DoModal() != IDOK)
            return false;
        const std::string version = ParseDocumentVersion(answer);
        if (!SignRiskDisclosure("首次交易风险揭示书", version.c_str(), market.c_str(), code.c_str(), bsflag, &error)) {
            (void)plat::MessageBox(self, code, "提示", MB_ICONINFORMATION);
            return false;
        }
        const std::string serial = std::to_string(static_cast<unsigned>(m_riskSignSerial));
        if (!RecordRiskSignSerial(serial.c_str(), version.c_str(), bsflag, &error))
            return false;
        // The order carries the serial signed last.
        *risksignsno = serial;
    }
    return true;
}

void COrderViewBase::SendOrder(int record, const std::string& code, const std::string& bsflag, const std::string& price,
                               int quantity, const std::string& risksignsno, unsigned* idSlot)
{
    SAccountInfo* account = m_manager->GetCurrentAccount();
    if (account == nullptr || record < 0 || record >= account->RecordCount())
        return;
    const SKyvernAccountRecord login = account->LoginRecord(record);
    const std::optional<std::string> function = order_rules::OrderFunctionOfMarket(login.marketCode);
    if (!function)
        return;
    (void)SendOrderRequest(*m_manager, *account, record, *function,
                           {login.marketCode,
                            login.shareholderAccount,
                            account->FundAccount(record),
                            code,
                            bsflag,
                            price,
                            quantity,
                            risksignsno,
                            {}},
                           idSlot != nullptr ? idSlot : &m_orderId, GetSafeHwnd());
}
