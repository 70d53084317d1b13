#pragma once

// What tells the four ETF order windows apart: money-market ETF subscription, purchase and
// redemption, and ordinary ETF subscription. Each path has its own table; the shared view reads
// nothing else to know which one it is.
#include <span>
#include <string_view>

struct SETFTradeForm {
    const char* path = "";
    const char* operation = "";        // the confirmation's kind of operation
    const char* maximumCaption = "";   // label 11101
    const char* quantityCaption = "";  // label 11102
    const char* maximumFlag = "";      // bsflag of the maximum and of the first-trade check
    const char* orderFlag = "";        // bsflag of the order and of the signing
    bool firstTrade = false;           // the first trade is checked and its disclosure read
    const char* amountLabel = "";      // the confirmation's line of the amount
    const char* unit = "";             // the amount's unit in the confirmation (the form keeps "份")
    const char* zeroQuantityText = "";
};

// The four paths' tables, in the window table's order.
[[nodiscard]] std::span<const SETFTradeForm> ETFTradeForms();
// The table of path; null for another path.
[[nodiscard]] const SETFTradeForm* ETFTradeFormOf(std::string_view path);
