// The submission of the on-exchange fund trade view: the form checks, the counter's steps,
// the fund documents with their signing, the confirmation and the order.
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"

#include "Business/Mirelle/Plugin/CMirelleObject.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace market_fund;

namespace {

constexpr RECT kDocumentRect{0, 0, 1024, 768};
constexpr int kConfirmDialogId = 11028;
constexpr double kSmallestQuantity = 0.01;
constexpr double kSmallestPrice = 1.1920929e-7;
// The security types whose product summary is read and signed before a buying order.
constexpr std::array<std::string_view, 7> kSummaryTypes{"4", "5", "L", "o", "r", "s", "u"};
constexpr std::array<std::string_view, 4> kSummaryFlags{"05", "03", "2t", "2s"};

bool OneOf(std::string_view value, std::span<const std::string_view> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

CMarketFundTradeView::SSubmitSettings CMarketFundTradeView::CurrentSettings() const
{
    if (m_settings)
        return *m_settings;
    SSubmitSettings settings;
    if (const CMirelleObject* object = CMirelleObject::Current()) {
        settings.bookType = object->GetRiskTipBookType();
        settings.bookVersion = object->GetRiskTipBookVersion();
        settings.isOpenRiskTipBook = object->GetIsOpenRiskTipBook();
        settings.useTestUrl = object->UseTestUrl();
    }
    settings.deployment = ReadMirelleDeployment();
    settings.links = ProgramOrderViewLinks();
    return settings;
}

bool CMarketFundTradeView::CheckForm()
{
    const std::string code = m_code->text().toStdString();
    const HWND self = GetSafeHwnd();
    auto refuse = [self](const std::string& text, const char* caption, UINT type) {
        (void)plat::MessageBox(self, text, caption, type);
        return false;
    };
    if (code.empty())
        return refuse("请输入基金代码！", "提示", MB_OK);
    if (code.size() <= 5)
        return refuse("请输入完整的基金代码！", "提示", MB_OK);
    if (m_name->text().isEmpty())
        return refuse("请输入正确的基金代码！", "提示", MB_OK);
    if (Field("stktype").empty())
        return refuse("未能获取到证券类型！", "提示", MB_OK);
    const int operation = SelectedOperation();
    if (std::atof(m_quantity->text().toStdString().c_str()) < kSmallestQuantity)
        return refuse(AmountWordingOf(operation, AmountInYuan(operation)).refusal, "提示", MB_OK);
    return true;
}

void CMarketFundTradeView::OnSubmit()
{
    // One order at a time: its answer, refusal or time-out frees the button again.
    if (m_orderOutstanding || !CheckForm())
        return;
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    const auto chosen = ChosenShareholder("请选择股东", "错误");
    if (!chosen)
        return;
    const auto& [record, login] = *chosen;
    const int operation = SelectedOperation();
    const std::optional<SOrderFlag> flag = OrderFlagOf(operation);
    if (!flag)
        return;
    const bool reits180 = m_mode && m_mode->reits && Is180();
    if (reits180 && m_price->text().isEmpty()) {
        ShowBoxText("请输入认购价格！", "提示");
        return;
    }
    if (reits180 && std::atof(m_price->text().toStdString().c_str()) <= kSmallestPrice) {
        ShowBoxText("输入的认购价格无效！", "提示");
        return;
    }
    const std::string fixprice = Field("fixprice");
    if (fixprice.empty() || std::atof(fixprice.c_str()) <= 0) {
        (void)plat::MessageBox(GetSafeHwnd(), "获取证券信息的价格失败！", "错误", MB_OK);
        return;
    }

    const std::shared_ptr<bool> alive = m_alive;
    if (!RunSuitabilitySteps(flag->bsflag, flag->firstTrade, alive))
        return;
    const SSubmitSettings settings = CurrentSettings();
    if (settings.bookType.empty() || settings.bookVersion.empty() || settings.isOpenRiskTipBook.empty()) {
        ShowBoxText("RiskTipInfo风险配置文件不存在或者为空，请升级软件！", "提示");
        return;
    }
    std::string risksignsno;
    if (!RunDocumentSteps(settings, login.marketCode, flag->bsflag, flag->firstTrade, &risksignsno, alive))
        return;

    const std::string stktype = Field("stktype");
    std::string reitsNote;
    std::string page;
    if (stktype == "u") {
        const std::optional<SReitsConfirmNote> note = ReitsConfirmNote(settings.links, login.marketCode);
        if (!note)
            return;
        reitsNote = note->text;
        page = note->page;
    }
    const SAmountWording wording = AmountWordingOf(operation, AmountInYuan(operation));
    const std::string text =
        ConfirmText({m_operation->currentText().toStdString(), m_mode && m_mode->reits, m_code->text().toStdString(),
                     m_name->text().toStdString(), reits180 ? m_price->text().toStdString() : std::string(),
                     wording.label, m_quantity->text().toStdString(), wording.unit, login.shareholderAccount},
                    reitsNote);
    CTOConfirmDlg dialog(kConfirmDialogId, page, this);
    dialog.SetContent(text, "提示", 0, stktype == "u" ? "确定" : "确认", nullptr);
    if (dialog.DoModal() != IDOK || !*alive)
        return;
    SendOrder(record, flag->bsflag, risksignsno);
}

bool CMarketFundTradeView::RunSuitabilitySteps(const char* bsflag, bool firstTrade, const std::shared_ptr<bool>& alive)
{
    m_submit->setEnabled(false);
    m_firstTradeResult = -1;
    std::string error;
    // The request part has shown a failure that came with a text; one without goes on.
    const bool refused = (!QueryCustomerProperty(&error) && !error.empty()) ||
                         (*alive && firstTrade && !CheckFirstTrade(bsflag, &error) && !error.empty());
    if (!*alive)
        return false;
    m_submit->setEnabled(true);
    return !refused;
}

bool CMarketFundTradeView::RunDocumentSteps(const SSubmitSettings& settings, const std::string& market,
                                            const char* bsflag, bool firstTrade, std::string* risksignsno,
                                            const std::shared_ptr<bool>& alive)
{
    const std::string code = m_code->text().toStdString();
    const HWND self = GetSafeHwnd();
    // One document from the document service, read to its end: false after a failure was shown
    // or the investor did not accept it.
    auto readDocument = [&](bool summary) {
        std::string path;
        if (!(summary ? QueryFundSummaryDoc(code.c_str(), &path) : QueryRiskBookDoc(code.c_str(), &path))) {
            if (*alive)
                (void)plat::MessageBox(self,
                                       !path.empty() ? path
                                       : summary     ? "获取基金概要信息失败！"
                                                     : "获取基金风险揭示书信息失败！",
                                       "错误", MB_OK);
            return false;
        }
        const std::string address = FundDocumentAddress(settings.deployment, settings.useTestUrl, path);
        if (address.empty()) {
            if (summary)
                (void)plat::MessageBox(
                    self, "为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，还请见谅！", "提示", MB_OK);
            else
                (void)plat::MessageBox(self,
                                       "为了确保您的权益，该产品目前没检索到风险揭示书，我们会尽快解决，也可以拨打" +
                                           settings.links.servicePhone + "进行反馈，造成不便，还请见谅！",
                                       "错误", MB_OK);
            return false;
        }
        const int result = summary ? CFundInfoBrowserDlg(address, "基金概要信息", kDocumentRect, this).DoModal()
                                   : CFundRiskTipBrowserDlg(address, "风险揭示书", kDocumentRect, this).DoModal();
        return result == IDOK && *alive;
    };
    // Signs what was read; the serial is the order's.
    auto sign = [&](const char* signtype, const std::string& version) {
        std::string error;
        if (SignRiskDisclosure(signtype, version.c_str(), market.c_str(), code.c_str(), bsflag, &error)) {
            *risksignsno = std::to_string(static_cast<unsigned>(m_riskSignSerial));
            return true;
        }
        if (*alive)
            (void)plat::MessageBox(self, error, "提示", MB_ICONINFORMATION);
        return false;
    };

    if (OneOf(bsflag, kSummaryFlags) && settings.isOpenRiskTipBook == "1" && OneOf(Field("stktype"), kSummaryTypes) &&
        !(readDocument(true) && sign(settings.bookType.c_str(), settings.bookVersion)))
        return false;
    if (!firstTrade || m_firstTradeResult != 1)
        return true;
    if (!readDocument(false))
        return false;
    const std::string version = GetRiskBookVersion();
    if (!sign("首次交易风险揭示书", version))
        return false;
    std::string error;
    return RecordRiskSignSerial(risksignsno->c_str(), version.c_str(), bsflag, &error) != FALSE && *alive;
}

void CMarketFundTradeView::SendOrder(int record, const char* bsflag, const std::string& risksignsno)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || record < 0 || record >= account->RecordCount())
        return;
    const SKyvernAccountRecord login = account->LoginRecord(record);
    CRequestTable table("410411");
    table.BeginRow();
    table.AddField("market", login.marketCode);
    table.AddField("secuid", login.shareholderAccount);
    table.AddField("fundid", std::to_string(account->FundAccount(record)));
    table.AddField("stkcode", m_code->text().toStdString());
    table.AddField("bsflag", bsflag);
    table.AddField("price", Field("fixprice"));
    table.AddField("qty", m_quantity->text().toStdString());
    table.AddField("ordergroup", "0");
    table.AddField("bankcode", "");
    table.AddField("remark", "");
    table.AddField("risksignsno", risksignsno);
    table.EndRow();
    if (SendTableRequest(&table, &m_orderId, account, GetSafeHwnd()) != FALSE) {
        m_orderOutstanding = true;
        m_submit->setEnabled(false);
    }
}
