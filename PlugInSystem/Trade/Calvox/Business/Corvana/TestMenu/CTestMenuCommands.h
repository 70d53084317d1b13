#pragma once

// What the developer test menu does with a chosen command: builds the request for the current
// account and sends it as the view's one test request, cancelling the one still pending.
// UI thread.
#include "Business/Corvana/TestMenu/STestMenuSettings.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <string>
#include <vector>

class SAccountInfo;

struct STestMenuEntry {
    const char* text;
    int command;
    bool fundSubMenu;  // under "场外基金"
};

struct STestMenuLinks {
    std::function<const SAccountInfo*()> currentAccount;
    std::function<bool(unsigned* requestId, int functionCode, const void* buffer, unsigned length)> send;
    std::function<void(unsigned* requestId)> cancel;
    // The stock-information query's input: the login-record index and the six-digit code, or
    // false when the user cancelled. Empty: that query is not offered.
    std::function<bool(const SAccountInfo& account, int& recordIndex, std::string& code)> askStock;
};

class CTestMenuCommands {
public:
    static constexpr int kRiskRightsQuery = 15420306;
    static constexpr int kAccountRightsQuery = 410330;
    static constexpr int kAddAccountRight = 410331;
    static constexpr int kFundPurchase = 410801;
    static constexpr int kFundCompanies = 417416;
    static constexpr int kFundQuotes = 410810;
    static constexpr int kStockInfo = 410409;
    static constexpr int kQuoteRecord = 500;
    static constexpr int kQuoteFunctionCode = 500;
    static constexpr const char* kRiskSerial = "36362";

    CTestMenuCommands(STestMenuLinks links, STestMenuSettings settings);

    // The fixed entries in menu order.
    [[nodiscard]] static const std::vector<STestMenuEntry>& Entries();
    // True when a request was sent; requestId is the view's test request id.
    bool Run(int command, unsigned* requestId, HWND replyWnd);

private:
    STestMenuLinks m_links;
    STestMenuSettings m_settings;
};
