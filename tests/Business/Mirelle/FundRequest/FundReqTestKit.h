#pragma once

// What the fund request tests share: the request base with its callbacks logged and its window
// members in view, and a shown owner window whose "WM_KYVERN_EVENT" goes to it. The manager and
// the channel's events are the request-part tests' (ReqDataTestKit.h).
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fundreq_test {

using namespace reqdata_test;

class LoggingFundReq : public CFundDataReq {
public:
    std::vector<std::string> calls;
    std::vector<std::string> orderTables;  // the first data row's "ordersno" of each order answer

    using CFundDataReq::IdSlot;
    using CFundDataReq::m_orderId;
    using CFundDataReq::m_requestItems;
    using CFundDataReq::m_submitId;

protected:
    void OnFundsAnswer() override { calls.push_back("funds"); }
    void OnOtcFundListAnswer() override { calls.push_back("otcFundList"); }
    void OnFundSharesAnswer() override { calls.push_back("fundShares"); }
    void OnFundOrdersAnswer() override { calls.push_back("fundOrders"); }
    void OnFundCompaniesAnswer() override { calls.push_back("fundCompanies"); }
    void OnFundAccountsAnswer() override { calls.push_back("fundAccounts"); }
    void OnCustomerInfoAnswer() override { calls.push_back("customerInfo"); }
    void OnFundOrderHistoryAnswer() override { calls.push_back("fundOrderHistory"); }
    void OnFundTradeHistoryAnswer() override { calls.push_back("fundTradeHistory"); }
    void OnEContractAgreementAnswer() override { calls.push_back("eContractAgreement"); }
    void OnEContractStatusAnswer() override { calls.push_back("eContractStatus"); }
    void OnEContractCheckAnswer() override { calls.push_back("eContractCheck"); }
    void OnEContractDocAnswer() override { calls.push_back("eContractDoc"); }
    void OnWealthProductsAnswer() override { calls.push_back("wealthProducts"); }
    void OnRiskSurveyAnswer() override { calls.push_back("riskSurvey"); }
    void OnCoolingOffOrdersAnswer() override { calls.push_back("coolingOffOrders"); }
    void OnInvestmentPlansAnswer() override { calls.push_back("investmentPlans"); }
    void OnRedeemableDetailAnswer() override { calls.push_back("redeemableDetail"); }
    void OnRedeemableQuantityAnswer() override { calls.push_back("redeemableQuantity"); }
    void OnOrderAnswer(CTextTable* table) override
    {
        calls.push_back("order");
        const char* number = table->GetValue(1, "ordersno");
        orderTables.emplace_back(number != nullptr ? number : "");
    }
    void OnRiskProfileAnswer() override { calls.push_back("riskProfile"); }
    void OnOtcFundInfoAnswer() override { calls.push_back("otcFundInfo"); }
    void OnExchangeOrdersAnswer() override { calls.push_back("exchangeOrders"); }
    void OnExchangeTradesAnswer() override { calls.push_back("exchangeTrades"); }
    void OnExchangeOrderHistoryAnswer() override { calls.push_back("exchangeOrderHistory"); }
    void OnExchangeTradeHistoryAnswer() override { calls.push_back("exchangeTradeHistory"); }
};

// A shown owner window whose "WM_KYVERN_EVENT" goes to its request part, and the part.
struct FundOwner {
    CWidgetWnd window;
    std::unique_ptr<LoggingFundReq> data;

    explicit FundOwner(ITradeBusiWndManager* manager)
    {
        (void)window.CreateWidgetWindow(nullptr);
        window.GetWidget()->show();
        data = std::make_unique<LoggingFundReq>();
        data->SetOwner(&window);
        data->SetManager(manager);
        LoggingFundReq* part = data.get();
        window.OnMessage(::WM_KYVERN_EVENT, [part](WPARAM w, LPARAM) {
            return part->OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w));
        });
    }

    [[nodiscard]] HWND Hwnd() const { return window.GetSafeHwnd(); }
    void Deliver(const Event& event) { (void)data->OnTradeEvent(&event.record); }
};

// An answer table of count fund rows "F<n>" whose cursor is "p<n>" (n from first), or without a
// cursor column.
inline std::string FundRows(int count, bool withCursor = true, int first = 1)
{
    std::string text = withCursor ? "ofcode,ofname,poststr;" : "ofcode,ofname;";
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        text += "F" + n + ",基金" + n + (withCursor ? ",p" + n : "") + ";";
    }
    return text;
}

// A text answer whose text is no answer table.
inline std::unique_ptr<Event> UnreadableAnswer(unsigned id, HWND window)
{
    const std::string text = "not an answer";
    std::vector<BYTE> data(kTextAnswerTextOffset + text.size() + 1, 0);
    std::memcpy(data.data() + kTextAnswerTextOffset, text.data(), text.size());
    return std::make_unique<Event>(KyvernEventAnswer, id, window, RequestKindTextTable, std::move(data));
}

// The account's first login record with a customer number and a branch.
inline void GiveCustomer(ScriptedManager& manager)
{
    SKyvernAccountRecord record = manager.Account().LoginRecord(0);
    record.customerId = 5001;
    record.branchCode = "0101";
    manager.Account().SetLoginRecord(0, record);
}

}  // namespace fundreq_test
