// CFlashOrderDlg: the submit, from the checks of the form through the pre-trade steps and the
// confirmation to the order and the wait for its answer.
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"
#include "Business/Pentrix/SpecialOrders/FlashOrderRules.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/TradeHelpers/OrderViewLinks.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr RECT kDocumentRect{0, 0, 1024, 768};
// COLORREF keeps red in its lowest byte, so 255 is full red; 0x8000 sets only the green byte, to
// 0x80.
constexpr COLORREF kBuyAccent = 255;
constexpr COLORREF kSellAccent = 0x8000;

}  // namespace

// Carries one submit from step to step. ReadSubmitInput fills nearly all of it, RunDocumentSteps
// adds the signing serial, AddReitsNotes extends the text, and ConfirmAndSend only reads it. It is
// built afresh for each press, so nothing from a refused attempt reaches the next one.
struct CFlashOrderDlg::SSubmitInput {
    std::string code;
    std::string price;
    std::string quantityText;
    std::int32_t quantity = 0;
    const SFlashOrderType* type = nullptr;
    std::string stktype;
    bool fundDocuments = false;
    bool fundSecurity = false;
    int record = -1;
    SKyvernAccountRecord login;
    SRiskTipSettings riskTips;
    std::string text;
    std::string confirmButton;
    // Stays empty unless a document was signed in this submit; if both documents were, it holds
    // the serial of the later one.
    std::string risksignsno;
};

// Runs the steps in a fixed order, and the first false ends the run with the dialog still open.
// The steps show boxes and wait for answers, so messages are handled meanwhile and the dialog can
// be destroyed before they return.
void CFlashOrderDlg::OnOK()
{
    // A second OK can arrive while a box of the first run is open; the flag turns it away before
    // another press is taken.
    if (m_submitting)
        return;
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    m_submitting = true;
    // The copy keeps the flag readable after the dialog is gone: the destructor sets it to false,
    // and the shared pointer outlives the object.
    const std::shared_ptr<bool> alive = m_alive;
    SSubmitInput input;
    const bool sent =
        ReadSubmitInput(input) && RunPreTradeChecks(input) && AddReitsNotes(input) && ConfirmAndSend(input, press);
    // No member may be touched from here if the dialog has been destroyed, not even to reset
    // m_submitting.
    if (!*alive)
        return;
    m_submitting = false;
    if (sent)
        Finish(IDOK);
}

// Checks the form from the code down to the shareholder and then composes the confirmation text.
// Each refusal shows its box and yields false through the comma operator, so only the first
// problem found is reported.
bool CFlashOrderDlg::ReadSubmitInput(SSubmitInput& input)
{
    const bool buying = flash_order::IsBuySide(m_command.side);
    input.code = m_command.code;
    if (input.code.empty())
        return ShowBoxText("请输入证券代码！"), false;
    if (input.code.size() < 6)
        return ShowBoxText("请输入完整的股票代码！"), false;
    // The name comes from the security answer, so an empty one means there is no usable answer for
    // this code yet.
    if (m_name.empty())
        return ShowBoxText("请输入正确的股票代码！"), false;
    if (m_orderType->currentIndex() < 0)
        return ShowBoxText("获取委托类型索引失败！"), false;
    input.type = SelectedType();
    if (input.type == nullptr)
        return ShowBoxText("获取委托类型数组位置失败！"), false;
    const std::string typedPrice = m_price->text().toStdString();
    const bool protection = ProtectionExpected();
    // A price goes as the number read, printed afresh ("9." is 9); a market order without one
    // goes with the word its edit shows.
    if (typedPrice == flash_order::kMarketOrderWord) {
        input.price = typedPrice;
    } else if (const std::optional<order_numbers::SOrderNumber> price =
                   order_numbers::ParseNumber(typedPrice, m_price->Decimals(), order_numbers::kLargestPrice)) {
        input.price = price->Text();
    }
    if (input.price.empty())
        return ShowBoxText(protection ? "请输入保护限价！" : "请输入委托价格！"), false;
    input.quantityText = m_quantity->text().toStdString();
    input.quantity = m_quantityValue;
    if (input.quantity == 0)
        return ShowBoxText("请输入委托数量！"), false;
    // The quantity read whole with its range: the typed number itself, or a refusal.
    const std::optional<int> typed = order_rules::PlainQuantity(input.quantityText);
    // The text must agree with the number the dialog keeps: with 100 kept and 1000 in the edit,
    // the order is refused and the edit emptied.
    if (!typed || *typed != input.quantity) {
        m_quantity->clear();
        return ShowBoxText("请输入合理的委托数量！"), false;
    }

    bool boardRule = false;
    // Without a data row the type stays empty and both fund flags stay false, so the first-trade
    // check, the fund summary and the REITs notes are skipped.
    if (m_securityTable.GetRowCount() > 1) {
        const std::string memo = Field("memotext");
        if (!memo.empty()) {
            const std::optional<int> answer =
                AskWhileAlive([&] { return plat::MessageBox(GetSafeHwnd(), memo, "提示", MB_OKCANCEL); });
            // Cancel and a dialog destroyed under the box both end here, since the missing answer
            // is read as IDCANCEL.
            if (answer.value_or(IDCANCEL) == IDCANCEL)
                return false;
        }
        input.stktype = Field("stktype");
        boardRule =
            order_rules::HasBoardPriceRule(Field("jysstktype"), Field("market"), input.stktype, Field("stklevel"));
        input.fundDocuments = order_rules::IsFundDocumentType(input.stktype);
        input.fundSecurity = order_rules::IsFundSecurityType(input.stktype);
    }
    IPentrixServices* object = PentrixObject();
    // Without the services object the settings stay unfilled, and RunPreTradeChecks refuses the
    // submit because of that.
    if (object != nullptr)
        input.riskTips = object->GetRiskTipSettings();

    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return ShowBoxText("当前没有登录的资金账户，无法委托！", "错误", MB_ICONERROR), false;
    if (m_shareholder->currentIndex() < 0)
        return ShowBoxText("请选择股东账号！"), false;
    // The item data is the index of the account's login record, which need not equal the row in
    // the list; it is checked against the current account before use.
    input.record = m_shareholder->currentData().toInt();
    if (input.record < 0 || input.record >= account->RecordCount())
        return ShowBoxText("未找到对应的股东项！", "错误"), false;
    // Held by value, so the later steps work with the market and shareholder that the confirmation
    // text shows.
    input.login = account->LoginRecord(input.record);

    const std::string side = buying ? "买入" : "卖出";
    input.text = "操作类型：" + side + "\r\n股票代码：" + input.code + " " + m_name + "\r\n" +
                 (protection ? "保护限价：" : "委托价格：") + input.price + "\r\n委托数量：" + input.quantityText +
                 "股\r\n委托方式：" + input.type->name + "\r\n股东代码：" + input.login.shareholderAccount + "\r\n";
    // The price rule is added only for an order type whose market field is empty.
    if (*input.type->market == '\0') {
        if (const std::string rule = order_rules::PriceRuleText(buying, boardRule, input.stktype); !rule.empty())
            input.text += "\r\n\r\n" + rule;
    }
    input.text += "\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // Exceeding the maximum only warns. With a maximum of 500, a quantity of 500 adds nothing and
    // 600 adds the line; before a maximum has arrived the value is 0, so 100 adds it too.
    if (m_maximumValue < input.quantity)
        input.text += std::string("\r\n\r\n") + (buying ? "买入数量若大于最大可买，交易可能不会成功！"
                                                        : "卖出数量若大于最大可卖，交易可能不会成功！");
    input.confirmButton = buying ? "买入确认" : "卖出确认";
    return true;
}

// Asks the account queries first, because the first-trade result decides which documents
// RunDocumentSteps shows.
bool CFlashOrderDlg::RunPreTradeChecks(SSubmitInput& input)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Cleared so that a 1 left by an earlier submit cannot bring up the risk disclosure when this
    // one skips the first-trade check.
    m_firstTradeResult = -1;
    std::string error;
    // A step that failed without a reason lets the submit go on, as the buy windows do. The
    // press's hold keeps the submit off meanwhile.
    if (!QueryCustomerProperty(&error) && (!*alive || !error.empty()))
        return false;
    if (input.fundDocuments && !CheckFirstTrade("0B", &error) && (!*alive || !error.empty()))
        return false;
    const SRiskTipSettings& tips = input.riskTips;
    // All four settings are required for every order, including one that will show no document.
    if (tips.bookType.empty() || tips.bookVersion.empty() || tips.isOpenRiskTipBook.empty() || tips.riskTips.empty())
        return ShowBoxText("RiskTipInfo风险配置文件不存在或者为空，请升级软件！"), false;
    return RunDocumentSteps(input);
}

// Two independent parts, each of which queries a document, shows it and has it signed: the summary
// for a fund security when the settings ask for it, and the risk disclosure when the first-trade
// result is 1. One submit can go through both.
bool CFlashOrderDlg::RunDocumentSteps(SSubmitInput& input)
{
    IPentrixServices* object = PentrixObject();
    if (object == nullptr)
        return false;
    const std::shared_ptr<bool> alive = m_alive;
    const std::string market = input.login.marketCode;
    std::string error;
    std::string answer;
    // A step's reason, unless the request part has shown it already.
    auto showReason = [this, &error] {
        if (!error.empty() && error != m_lastError)
            ShowBoxText(error);
    };
    if (input.riskTips.isOpenRiskTipBook == "1" && input.fundSecurity) {
        (void)object->QueryFundSummaryInfo(input.code, answer);
        if (!*alive)
            return false;
        // The query's return value is ignored; an empty answer is what counts as failure.
        if (answer.empty())
            return ShowBoxText("获取基金概要信息失败！", "错误"), false;
        const std::string address = object->ParseDocumentAddress(answer);
        if (address.empty())
            return ShowBoxText("为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，还请见谅！"), false;
        CFundInfoBrowserDlg summary(address, "基金概要信息", kDocumentRect, this);
        // Closing the document with anything but IDOK counts as declining, and the submit stops
        // without a further box.
        if (summary.DoModal() != IDOK || !*alive)
            return false;
        if (!SignRiskDisclosure(input.riskTips.bookType.c_str(), input.riskTips.bookVersion.c_str(), market.c_str(),
                                input.code.c_str(), "0B", &error)) {
            if (*alive)
                showReason();
            return false;
        }
        input.risksignsno = std::to_string(m_riskSignSerial);
    }
    if (m_firstTradeResult == 1) {
        answer.clear();
        (void)object->QueryFundDocument(input.code, answer);
        if (!*alive)
            return false;
        if (answer.empty())
            return ShowBoxText("获取基金风险揭示书信息失败！", "错误"), false;
        const std::string address = object->ParseDocumentAddress(answer);
        if (address.empty())
            return ShowBoxText("为了确保您的权益，该产品目前没检索到风险揭示书，我们会尽快解决，也可以拨打" +
                                   ProgramOrderViewLinks().servicePhone + "进行反馈，造成不便，还请见谅！",
                               "错误"),
                   false;
        CFundRiskTipBrowserDlg disclosure(address, "风险揭示书", kDocumentRect, this);
        if (disclosure.DoModal() != IDOK || !*alive)
            return false;
        // The disclosure is signed with the version found in its own answer, whereas the summary
        // above takes type and version from the risk-tip settings.
        const std::string version = ParseDocumentVersion(answer);
        if (!SignRiskDisclosure("首次交易风险揭示书", version.c_str(), market.c_str(), input.code.c_str(), "0B",
                                &error)) {
            if (*alive)
                showReason();
            return false;
        }
        input.risksignsno = std::to_string(static_cast<unsigned>(m_riskSignSerial));
        // Needs the serial the signing has just given; if recording it fails, the order is not
        // placed although the disclosure was signed.
        if (!RecordRiskSignSerial(input.risksignsno.c_str(), version.c_str(), "0B", &error))
            return false;
    }
    // Recording may have outlasted the dialog, and AddReitsNotes reads members next, so the flag
    // decides the result.
    return *alive;
}

// Applies to type "u" only; other types pass through unchanged. It must run after ReadSubmitInput,
// whose text it extends and whose button caption it replaces.
bool CFlashOrderDlg::AddReitsNotes(SSubmitInput& input)
{
    if (input.stktype != "u")
        return true;
    // The flash order's text carries the page itself: it has no link line.
    const std::optional<SReitsConfirmNote> note = ReitsConfirmNote(ProgramOrderViewLinks(), input.login.marketCode);
    if (!note)
        return false;  // no exchange page to send the investor to: the order is not placed
    input.text += note->text + note->page;
    // Only the first and last characters count: "1,0" and "0,1" both ask, "0,0" does not. The
    // empty test has to come first because front() and back() need a character. No answer counts
    // as IDNO.
    if (!m_priceLimitStatus.empty() && (m_priceLimitStatus.front() == '1' || m_priceLimitStatus.back() == '1') &&
        AskWhileAlive([this] {
            return plat::MessageBox(
                GetSafeHwnd(), "特殊风险：该REITs基金近20日涨跌幅超20%或当日涨跌幅超5%，注意风险；是否继续该委托？",
                "提示", MB_YESNO);
        }).value_or(IDNO) != IDYES)
        return false;
    input.confirmButton = "确定";
    return true;
}

// Uses m_manager without a test because ReadSubmitInput has already refused when there was no
// manager or account.
bool CFlashOrderDlg::ConfirmAndSend(const SSubmitInput& input, const COrderPressHold::CPress& press)
{
    const bool buying = flash_order::IsBuySide(m_command.side);
    const std::optional<int> confirmed = AskWhileAlive([&] {
        return m_manager->ShowConfirmDialog(input.text.c_str(), buying ? "买入交易确认" : "卖出交易确认",
                                            static_cast<int>(buying ? kBuyAccent : kSellAccent),
                                            input.confirmButton.c_str());
    });
    if (confirmed.value_or(IDCANCEL) == IDCANCEL)
        return false;
    // The login record's market picks the order function; a market without one ends the submit
    // before anything is sent.
    const std::optional<std::string> function = order_rules::OrderFunctionOfMarket(input.login.marketCode);
    if (!function)
        return ShowBoxText("该功能不支持当前市场!"), false;
    SAccountInfo* account = m_manager->GetCurrentAccount();
    // If the account has gone by now the id is 0, and SendOrderAndWait reports a failed request
    // instead of sending.
    const std::int64_t fundid = account != nullptr ? account->FundAccount(input.record) : 0;
    // True once the order was sent and its wait ended, by an answer or by the time limit, so OnOK
    // closes the dialog in both cases. False means it was not sent or the window went away.
    return SendOrderAndWait(input.record, *function,
                            {input.login.marketCode,
                             input.login.shareholderAccount,
                             fundid,
                             input.code,
                             input.type->bsflag,
                             input.price,
                             input.quantity,
                             input.risksignsno,
                             {}},
                            press);
}
