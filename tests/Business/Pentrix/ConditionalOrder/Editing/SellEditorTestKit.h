#pragma once

// What the sell-condition editor's tests share: the data it asks (a calendar on Tuesday
// 15 December 2026, holdings and a code table of a Shanghai, a Shenzhen and a risk-flagged
// Shanghai security), a sell group of one security, the manager that records the requests and
// the run of the editor through the scripted presenter with answers delivered as the channel does.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "support/ScriptedPresenter.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sell_editor_test {

struct SEditorCode {
    char market;
    const char* name;
    bool risk;
};

class FakeEditorData final : public ISellEditorData {
public:
    std::map<std::string, SEditorCode> codes{{"600000", {'1', "浦发银行", false}},
                                             {"000001", {'0', "平安银行", false}},
                                             {"600001", {'1', "风险股份", true}},
                                             {"900901", {0, "沪B股", false}}};
    std::map<std::string, float> lastPrices{{"600000", 11.0f}, {"000001", 12.0f}};
    std::map<std::string, int> available{{"600000", 800}, {"000001", 300}};
    SServerTime now{kTue, 100000};
    DWORD tradeDate = kTue;
    int concise = 0;
    BYTE boundStyle = 0;
    int holdingRequests = 0;
    std::set<DWORD> holidays{20261212, 20261213};
    bool submitOpen = true;

    void RequestSharesHold() override { ++holdingRequests; }
    DWORD TradeDate() const override { return tradeDate; }
    DWORD GetSubmitTradeDate(EGroupKind) const override { return tradeDate; }
    DWORD GetPrevTradingDay(DWORD date) const override { return date == 20261214 ? 20261211 : date - 1; }
    DWORD GetNextTradingDay(DWORD date) const override { return date == 20261218 ? 20261221 : date + 1; }
    SServerTime Now() const override { return now; }
    bool IsTradingDay(DWORD date) const override { return !holidays.contains(date); }
    bool CanSubmitNow(EGroupKind) const override { return submitOpen; }
    BYTE ResubmitCount() const override { return 3; }
    float GetHoldingLastPrice(std::string_view code) const override
    {
        const auto it = lastPrices.find(std::string(code));
        return it != lastPrices.end() ? it->second : 0.0f;
    }
    int GetHoldingAvailable(std::string_view code) const override
    {
        const auto it = available.find(std::string(code));
        return it != available.end() ? it->second : 0;
    }
    std::map<std::string, float> preCloses{{"600000", 10.5f}};
    float GetPreClosePrice(std::string_view code, DWORD) const override
    {
        const auto it = preCloses.find(std::string(code));
        return it != preCloses.end() ? it->second : 0.0f;
    }
    bool IsCodeAllowed(std::string_view code) const override { return codes.contains(std::string(code)); }
    char CodeMarket(std::string_view code, std::string& name) const override
    {
        const auto it = codes.find(std::string(code));
        name = it != codes.end() ? it->second.name : "";
        return it != codes.end() ? it->second.market : 0;
    }
    bool HasRiskFlag(std::string_view code) const override
    {
        const auto it = codes.find(std::string(code));
        return it != codes.end() && it->second.risk;
    }
    BYTE DefaultBoundStyle() const override { return boundStyle; }
    int GetConciseMode() const override { return concise; }
    void SetConciseMode(int mode) override { concise = mode; }
};

// The condition panels as the checks and the saving see them: each outcome set by the test.
class StubArea final : public ISellConditionArea {
public:
    bool checks = true;
    bool saves = true;
    bool restrictionOn = false;
    bool noneFlagged = false;
    std::function<void()> onSave;  // what the panels write

    std::map<int, int> panels;            // per condition type
    std::vector<std::string> panelCalls;  // "+type/index", "-type/index"

    int CountPanels(int type) const override
    {
        const auto it = panels.find(type);
        return it != panels.end() ? it->second : 0;
    }
    void ShowConditionPanel(bool show, int type, int index) override
    {
        panelCalls.push_back((show ? "+" : "-") + std::to_string(type) + "/" + std::to_string(index));
        panels[type] += show ? 1 : -1;
    }
    void SetAllEnableCheck(bool) override {}
    bool AllEnableChecked() const override { return false; }
    void LayoutPanels(QWidget*, bool, bool) override {}
    void ShowPanelSummaries() override {}
    void RecalcPanels() override {}
    void RecalcRestrictLimits() override {}
    void UpdatePanelLimits() override {}
    void ArmPanels() override {}
    bool CheckConditions() override { return checks; }
    bool SaveConditions() override
    {
        if (saves && onSave)
            onSave();
        return saves;
    }
    bool RestrictionOn() const override { return restrictionOn; }
    bool NoEnableChecked() const override { return noneFlagged; }
};

// A prepared sell group of one order of the code: 1000 shares bought at 10.00 in the
// sixty-minute bar 10:30-11:30 of Monday, planned for Tuesday, in force 9:45 to 14:57.
inline SPolicyGroup SellGroup(const char* code, int number = 12)
{
    SPolicyGroup group;
    group.Set(policy_group_field::kGroupNo, number);
    group.Set(policy_group_field::kGroupId, 4711);
    group.Set(policy_group_field::kDirection, WORD{1});
    group.Set(policy_group_field::kSignalType, WORD{2});
    group.Set(policy_group_field::kTradeDate, kTue);
    group.Set(policy_group_field::kTimeBegin, DWORD{94500});
    group.Set(policy_group_field::kTimeEnd, DWORD{145700});
    group.Set(policy_group_field::kMaxOrderFailedCount, BYTE{3});
    STradeSignalItem item;
    item.Set(signal_item_field::kTradeDate, kTue);
    item.SetText(signal_item_field::kStockCode, code);
    item.SetText(signal_item_field::kStockName, "存储名称");
    item.Set(stock_sell_field::kSellQty, std::int64_t{1000});
    item.Set(stock_sell_field::kBuyCostPrice, std::int64_t{100000});
    item.Set(stock_sell_field::kBuyDate, DWORD{20261214});
    item.Set(stock_sell_field::kBuyTime, DWORD{103000});
    item.Set(stock_sell_field::kBuyTimeHhmmss, DWORD{113000});
    item.Set(stock_sell_field::kBaseRangeHighPrice, std::int64_t{120000});
    item.Set(stock_sell_field::kPreClose, std::int64_t{105000});
    item.Set(take_profit_method_field::kOrderType, WORD{10});
    (void)group.AddItem(item);
    return group;
}

// A 141-byte quote whose second price (after the previous close) and last price are given.
inline std::vector<BYTE> Quote(const char* code, float second, float last)
{
    SQuoteRecord quote;
    std::memcpy(quote.market.data(), "SHHQ", 4);
    std::strncpy(quote.code.data(), code, quote.code.size() - 1);
    quote.previousClose = 10.0f;
    std::memcpy(quote.unread29.data(), &second, sizeof second);
    quote.lastPrice = last;
    std::vector<BYTE> bytes(kQuoteRecordSize);
    WriteQuoteRecord(quote, std::span<BYTE, kQuoteRecordSize>(bytes.data(), kQuoteRecordSize));
    return bytes;
}

class SellEditorFixture : public ::testing::Test {
protected:
    void SetUp() override { SetPentrixManager(&manager); }
    void TearDown() override { SetPentrixManager(nullptr); }

    // Runs the editor on group with the script; the dialog's result.
    int Run(SPolicyGroup& group, int mode, int step, std::function<void(CDlgSellPolicy&)> script, bool withData = true)
    {
        CDlgSellPolicy editor(&group, mode, step, nullptr);
        if (withData)
            editor.SetDataSource(&data);
        presenter.RunNextDialog([&](CDialog& d) {
            script(editor);
            if (d.IsModalRunning())
                d.EndDialog(IDCANCEL);
            return d.GetModalResult();
        });
        return editor.DoModal();
    }

    // The last request of the function (a text request's "FUN=" or the kind's number).
    const reqdata_test::SentRequest* LastSent(const std::string& what) const
    {
        for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it) {
            if (what == "502" ? it->code == RequestKindQuote : it->text == what || it->text.starts_with("FUN=" + what))
                return &*it;
        }
        return nullptr;
    }
    static void Deliver(CDlgSellPolicy& editor, const reqdata_test::Event& event)
    {
        (void)editor.SendMessage(::WM_KYVERN_EVENT, event.Param());
    }
    // Answers the last security request for the code as the counter does.
    void AnswerSecurity(CDlgSellPolicy& editor, const std::string& code, const std::string& market = "1")
    {
        const reqdata_test::SentRequest* sent = LastSent("410203");
        ASSERT_NE(sent, nullptr);
        Deliver(editor,
                *reqdata_test::TextAnswer(sent->id, editor.GetSafeHwnd(), "410203",
                                          "market,stkcode,stkname,stktype;" + market + "," + code + ",测试,0;"));
    }
    // Answers the last quote request with the second and the last price.
    void AnswerQuote(CDlgSellPolicy& editor, const char* code, float second, float last)
    {
        const reqdata_test::SentRequest* sent = LastSent("502");
        ASSERT_NE(sent, nullptr);
        const reqdata_test::Event answer(KyvernEventAnswer, sent->id, editor.GetSafeHwnd(), RequestKindQuote,
                                         Quote(code, second, last));
        Deliver(editor, answer);
    }
    // What the key-information check needs of a loaded group: a shareholder account and
    // enough shares to sell.
    void MakeConfirmable(CDlgSellPolicy& editor)
    {
        data.available[editor.GetDlgItemText(CDlgSellPolicy::kCodeId)] = 1'000'000;
        qobject_cast<QComboBox*>(editor.GetDlgItem(CDlgSellPolicy::kShareholderId))->addItem("A123456789(沪A)");
    }
    static void Show(CDlgSellPolicy& editor)
    {
        editor.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
    }

    ScriptedPresenter presenter;
    reqdata_test::ScriptedManager manager;
    FakeEditorData data;
};

}  // namespace sell_editor_test
