#pragma once

// What the bond plug-in's tests share: the central plug-in as the plug-in sees it (the request
// parts' scripted manager with registrations, column layouts, names and the export), the bond
// request part with its answer operations logged and its members in view, and a shown owner
// window whose "WM_KYVERN_EVENT" goes to the part.
#include "Business/Lumeno/BondRequest/CBondDataReq.h"
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/ReqData/PluginTestManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumeno_test {

using namespace reqdata_test;

class LumenoTestManager : public PluginTestManager {
public:
    BOOL GetMarketName(char market, std::string* name) override
    {
        static const std::map<char, std::string> kNames{{'0', "深圳A股"}, {'1', "上海A股"}};
        const auto found = kNames.find(market);
        if (found == kNames.end())
            return FALSE;
        *name = found->second;
        return TRUE;
    }
    std::string GetCurrencyName(char currency) override { return currency == '0' ? "人民币" : "?"; }
    const char* GetBsFlagName(const char* bsflag) override
    {
        return std::string(bsflag != nullptr ? bsflag : "") == "0B" ? "买入" : "其他";
    }
    const char* GetStockNameSuffix(const char* code, std::string) override
    {
        return std::string(code != nullptr ? code : "") == "019547" ? "(质)" : "";
    }
    void ExportListCtrl(const char* name, HWND list, int) override
    {
        exportName = name;
        exportList = list;
    }
    std::string GetOrderStatusText(char status) override { return std::string("状态") + status; }

    HWND exportList{};
};

class LoggingBondReq : public CBondDataReq {
public:
    std::vector<std::string> calls;

    using CBondDataReq::m_fundsId;
    using CBondDataReq::m_maxQuantityId;
    using CBondDataReq::m_orderId;
    using CBondDataReq::m_positionDetailId;
    using CBondDataReq::m_quoteId;
    using CBondDataReq::m_repoDaysId;
    using CBondDataReq::m_securityId;
    using CBondDataReq::m_securityTable;
    using CBondDataReq::m_standardBondId;
    using CBondDataReq::m_unexpiredRepoId;
    using CBondDataReq::m_watchListId;
    using CBondDataReq::m_watchUpdateId;

protected:
    void OnOrderAnswer() override { calls.push_back("order"); }
    void OnSecurityInfoAnswer() override { calls.push_back("security"); }
    void OnQuoteAnswer(std::span<const BYTE> data) override { calls.push_back("quote:" + std::to_string(data.size())); }
    void OnMaxQuantityAnswer() override { calls.push_back("maxQuantity"); }
    void OnRepoDaysAnswer() override { calls.push_back("repoDays"); }
    void OnStandardBondsAnswer() override
    {
        calls.push_back("standardBonds:" + std::to_string(StandardBondTable()->GetRowCount() - 1));
    }
    void OnUnexpiredReposAnswer() override
    {
        calls.push_back("unexpiredRepos:" + std::to_string(UnexpiredRepoTable()->GetRowCount() - 1));
    }
    void OnFundsAnswer() override { calls.push_back("funds"); }
    void OnPositionsAnswer() override { calls.push_back("positions"); }
    void OnPositionDetailAnswer() override
    {
        calls.push_back("detail:" + std::to_string(PositionDetailTable()->GetRowCount() - 1));
    }
    void OnTodayIssuesAnswer() override { calls.push_back("issues"); }
    void OnStockInterestList(std::span<const BYTE> data) override
    {
        calls.push_back("watchList:" + std::to_string(data.size()));
    }
    void OnStockInterestUpdated(std::span<const BYTE> data) override
    {
        calls.push_back("watchUpdate:" + std::to_string(data.size()));
    }
};

// A shown owner window whose "WM_KYVERN_EVENT" goes to its request part, and the part.
struct BondOwner {
    CWidgetWnd window;
    std::unique_ptr<LoggingBondReq> data;
    OwnerItems items;

    explicit BondOwner(ITradeBusiWndManager* manager)
    {
        (void)window.CreateWidgetWindow(nullptr);
        window.GetWidget()->show();
        data = std::make_unique<LoggingBondReq>();
        data->SetOwner(&window);
        data->SetManager(manager);
        data->SetOwnerItems(&items);
        LoggingBondReq* part = data.get();
        window.OnMessage(::WM_KYVERN_EVENT, [part](WPARAM w, LPARAM) {
            return part->OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w));
        });
    }

    [[nodiscard]] HWND Hwnd() const { return window.GetSafeHwnd(); }
    void Deliver(const Event& event) { (void)data->OnTradeEvent(&event.record); }
};

// The view around a holdings list: its request part hands the list what the list shows.
class HoldingsOwner final : public CBondDataReq {
public:
    CBondHoldingsList* list = nullptr;

protected:
    void OnPositionDetailAnswer() override { list->Fill(); }
    void OnStandardBondsAnswer() override { list->Fill(); }
    void OnStockInterestList(std::span<const BYTE> data) override { list->OnStockInterestList(data); }
    void OnStockInterestUpdated(std::span<const BYTE> data) override { list->OnStockInterestUpdated(data); }
};

// A page of count rows of a paged query, each with its "poststr" (prefix and row number from
// first).
inline std::string PageRows(int first, int count, const std::string& prefix = "p")
{
    std::string table = "stkcode,market,poststr;";
    for (int i = 0; i < count; ++i)
        table += std::to_string(100000 + first + i) + ",1," + prefix + std::to_string(first + i) + ";";
    return table;
}

}  // namespace lumeno_test
