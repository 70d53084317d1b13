#pragma once

// The menu paths whose lists the fund cell texts know, and the fourteen paths of the generic
// fund query list with what each one asks, shows and exports.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include <optional>
#include <string_view>

enum class EFundListPath {
    Other,
    FundCompanies,
    FundAccounts,
    FundCodes,
    FundOrders,
    FundTrades,
    CoolingOffOrders,
    EContracts,
    EContractStatus,
    FundRiskLevel,
    StockRiskLevel,
    ExchangeOrders,
    ExchangeTrades,
    ExchangeOrderHistory,
    ExchangeTradeHistory,
    FundShares,
    DividendSetting,
    EContractSigning,
};

// How a listed row is coloured.
enum class EFundRowColour { Blue, Red, RedForBuy };

struct SFundListPath {
    const char* menuPath;
    EFundListPath path;
    EFundKind kind;  // the answer the list shows
    bool dateRange;
    const char* columnPath;  // the key of the column layout
    const char* exportTitle;
    EFundRowColour colour;
};

inline constexpr const char* kFundSharesPath = "\\基金\\场外基金\\场外基金查询\\基金份额查询";

// The path a menu path names (case-insensitive), Other for one no rule knows.
[[nodiscard]] EFundListPath FundListPathOf(std::string_view menuPath);
// The generic list's row of a menu path, nothing for a path it does not serve.
[[nodiscard]] const SFundListPath* FindFundListPath(std::string_view menuPath);
[[nodiscard]] const SFundListPath* FindFundListPath(EFundListPath path);
[[nodiscard]] bool IsRiskLevelPath(EFundListPath path);
