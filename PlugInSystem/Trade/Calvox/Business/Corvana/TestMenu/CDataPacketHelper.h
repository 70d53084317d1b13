#pragma once

// The developer test menu's request builder: copies the request head of the current account
// once, then wraps any request text behind it. A built buffer stays valid until the next
// build or the helper's end. ShowAnswer shows what a test request answered. UI thread.
#include "Business/Corvana/TestMenu/STestMenuSettings.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SAccountInfo;
struct TradeEventRecord;

class CDataPacketHelper {
public:
    static constexpr int kQuoteRecordSize = 17;
    static constexpr std::size_t kQuoteCodeSize = 13;

    // Without an account or a login record the head stays all zero.
    CDataPacketHelper(const SAccountInfo* account, unsigned* requestId, HWND replyWnd, STestMenuSettings settings);
    virtual ~CDataPacketHelper();
    CDataPacketHelper(const CDataPacketHelper&) = delete;
    CDataPacketHelper& operator=(const CDataPacketHelper&) = delete;

    // Each build answers the buffer's length and points out at it.
    int BuildFundCompanyQuery(BYTE** out);
    int BuildFundQuoteQuery(BYTE** out);
    int BuildAccountRightsQuery(BYTE** out, std::int64_t fundId);
    int BuildAddAccountRight(BYTE** out, std::int64_t fundId);
    int BuildStockInfoQuery(BYTE** out, std::string_view market, std::string_view secuid, std::string_view fundId,
                            std::string_view stockCode);
    int BuildRiskConfirmRequest(BYTE** out, std::string_view customerNumber, std::string_view serial);
    // marketWord: four characters read as one little-endian word ("SHHQ").
    int BuildQuoteRecord(BYTE** out, std::string_view marketWord, std::string_view code);

    [[nodiscard]] const std::array<BYTE, kBizHeadFieldsSize>& Head() const { return m_head; }
    [[nodiscard]] unsigned* RequestId() const { return m_requestId; }
    [[nodiscard]] HWND ReplyWindow() const { return m_replyWnd; }

    // Shows the stock-information answer (410409) of a test request; others show nothing.
    static void ShowAnswer(const TradeEventRecord* record);

private:
    int BuildText(BYTE** out, const std::string& text);

    std::vector<BYTE> m_buffer;
    std::array<BYTE, kBizHeadFieldsSize> m_head{};
    unsigned* m_requestId;
    HWND m_replyWnd;
    STestMenuSettings m_settings;
};
