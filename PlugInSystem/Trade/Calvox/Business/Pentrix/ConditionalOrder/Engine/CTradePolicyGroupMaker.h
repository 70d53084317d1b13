#pragma once

// Turns the orders of a local group into the policy records the conditional-order server
// takes: a 120-byte head and the order's option blocks. The calendar, the names and the market
// texts come from the derived order manager.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

class SPolicyGroup;
struct STavroPolicyGroupItem;
struct STavroPolicyItem;

// A policy record of the history data: its 120-byte head and the server's state of it.
inline constexpr std::size_t kHistoryRecordSize = 322;

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a record's market field spells the two exchanges (the derived manager's choice).
namespace market_code_style {
inline constexpr BYTE kDigits = 10;     // "1" and "0"
inline constexpr BYTE kDigitsAlt = 20;  // "1" and "2"
inline constexpr BYTE kLetters = 30;    // "SH" and "SZ"
}  // namespace market_code_style

class CTradePolicyGroupMaker {
public:
    using Records = std::vector<std::vector<BYTE>>;
    // A server order of the execution list: the counter order a history record may carry.
    using ExecGateOrder = std::array<BYTE, 136>;

    virtual ~CTradePolicyGroupMaker() = default;
    [[nodiscard]] virtual bool IsTradingDay(DWORD yyyymmdd) const = 0;
    [[nodiscard]] virtual DWORD GetNextTradingDay(DWORD yyyymmdd) const = 0;
    [[nodiscard]] virtual DWORD GetSubmitTradeDate() const = 0;
    [[nodiscard]] virtual bool GetStockName(std::string_view code, std::string_view market,
                                            std::string& name) const = 0;
    [[nodiscard]] virtual BYTE GetDefaultValue() const = 0;  // a market_code_style

    // Empty for a style not in the table.
    [[nodiscard]] std::string_view GetSHMarketText() const { return ShanghaiMarketText(GetDefaultValue()); }
    [[nodiscard]] std::string_view GetSZMarketText() const { return ShenzhenMarketText(GetDefaultValue()); }
    // The same for a style already asked for.
    [[nodiscard]] static constexpr std::string_view ShanghaiMarketText(BYTE style)
    {
        switch (style) {
        case market_code_style::kDigits:
        case market_code_style::kDigitsAlt: return "1";
        case market_code_style::kLetters: return "SH";
        default: return {};
        }
    }
    [[nodiscard]] static constexpr std::string_view ShenzhenMarketText(BYTE style)
    {
        switch (style) {
        case market_code_style::kDigits: return "0";
        case market_code_style::kDigitsAlt: return "2";
        case market_code_style::kLetters: return "SZ";
        default: return {};
        }
    }

    // Shenzhen main-board and growth-board shares or Shanghai main-board shares; false for an
    // empty code or market text.
    [[nodiscard]] bool IsAShareMarketCode(std::string_view code, std::string_view market) const;
    [[nodiscard]] bool IsClass560Code(std::string_view code, std::string_view market) const;

    // Some order of the group depends on the order with this number (0 is no dependency).
    [[nodiscard]] static bool IsDependedOn(std::span<const STradeSignalItem> items, WORD itemNo);
    // Codes compared without regard to ASCII case.
    [[nodiscard]] static std::size_t CountDistinctCodes(std::span<const STradeSignalItem> items);
    // The last buy order of the code in a rise-add position; null when there is none.
    [[nodiscard]] static const STradeSignalItem* FindRiseAddItemOfCode(std::span<const STradeSignalItem> items,
                                                                       std::string_view code);

    // One record per buy order, in order, into out (emptied first); the total bytes, or 0. A
    // group of no or more than 15 orders is refused with the error text untouched; an order
    // whose record cannot be built fails the whole group with its text and leaves out empty,
    // so a group is never sent short of one of its orders. adding: the records join a group
    // already on the server.
    [[nodiscard]] std::size_t BuildBuyPolicies(std::span<const STradeSignalItem> items, Records& out,
                                               std::string& error, bool checkDrawDown, float drawDownPercent,
                                               bool adding) const;
    // The same for the sell orders of a treasury reverse-repo group.
    [[nodiscard]] std::size_t BuildRepoSellPolicies(std::span<const STradeSignalItem> items, Records& out,
                                                    std::string& error, bool adding) const;

    // One record per enabled condition entry of a stock sell order, stop-loss first, the last
    // carrying the buy time and, on the Shanghai market, the price protection; the total bytes,
    // or 0 with the failing step's text (out emptied first; no records for no entries).
    [[nodiscard]] std::size_t BuildSellPolicies(const STradeSignalItem& item, Records& out, std::string& error) const;
    // The records of the extended fall-back entries whose second segment is pending.
    [[nodiscard]] std::size_t BuildSecondSegmentPolicies(const STradeSignalItem& item, Records& out,
                                                         std::string& error) const;

    // The option blocks of one order method, built once and copied into every record of a
    // sell order.
    struct SOptionRun {
        std::vector<BYTE> bytes;
        WORD blockCount = 0;
    };
    // The stop-loss and the take-profit order methods of a stock sell order; false (with the
    // writer's text) for a market text that names neither exchange or a block that cannot be
    // written.
    [[nodiscard]] bool BuildStopLossOrderMethod(bool aShare, std::string_view market, const STradeSignalItem& item,
                                                SOptionRun& out, std::string& error) const;
    [[nodiscard]] bool BuildTakeProfitOrderMethod(std::string_view market, const STradeSignalItem& item,
                                                  SOptionRun& out, std::string& error) const;

    // Trading-day segments of a K-line period (0 daily, 1 two-hour, 2 hourly, 3 thirty-minute):
    // the segment a time falls in (0 outside the sessions) and a segment's start (hhmmss; 0
    // for none).
    [[nodiscard]] static int GetPeriodSegment(int period, DWORD hhmmss);
    [[nodiscard]] static DWORD GetSegmentStartTime(int period, int index);
    // The date and start time of the segment count periods after the buy; false for a buy date
    // that is no trading day or a period above 3.
    [[nodiscard]] bool GetHoldingPeriodEnd(DWORD buyDate, DWORD buyTime, int period, WORD count, DWORD& endDate,
                                           DWORD& endTime) const;
    // An overtime order's window on the trade date once its holding period ends at endDate and
    // endTime; not due while the window is empty.
    struct SOvertimeWindow {
        DWORD begin = 0;
        DWORD end = 0;
        bool notDue = false;
    };
    [[nodiscard]] static SOvertimeWindow GetOvertimeWindow(DWORD tradeDate, DWORD timeBegin, DWORD timeEnd,
                                                           DWORD endDate, DWORD endTime);

    // Merges one policy record the server holds into item (zeroed by the caller before the
    // first record of an order). The option bytes are outside input: the whole run is checked
    // before anything is read from it. False for missing input, a malformed run (with the text
    // "条件单参数数据长度错误"), a full condition table or a range without a previous close; a buy or
    // reverse-repo record merges what it can and gives true.
    [[nodiscard]] bool ParsePolicyOptions(STradeSignalItem& item, SPolicyGroup* group,
                                          const STavroPolicyGroupItem* groupRecord, const STavroPolicyItem* record,
                                          std::string& error) const;
    // The records of one order merged into item in turn, as ParsePolicyOptions merges each, up to
    // the first that fails (or is null); the head texts, the stock name and the market are set
    // once for records that spell the same account, market and code.
    [[nodiscard]] bool ParseOrderPolicies(STradeSignalItem& item, SPolicyGroup& group,
                                          const STavroPolicyGroupItem& groupRecord,
                                          std::span<const STavroPolicyItem* const> records, std::string& error) const;
    // A policy the server holds, against its group head; false with the first failure's text.
    [[nodiscard]] static bool CheckServerPolicyItem(const STavroPolicyItem* policy, const STavroPolicyGroupItem* head,
                                                    std::string& text);
    // Rebuilds an order of group from one history record (kHistoryRecordSize bytes) and its
    // option blocks. True also for a record of another group or a cancelled record that stands
    // for nothing (no order then); false for a full group or a record that does not check or parse.
    [[nodiscard]] bool RestoreSignalItem(SPolicyGroup& group, std::span<const BYTE> historyRecord,
                                         std::span<const BYTE> optionData, const STavroPolicyGroupItem& head,
                                         std::string& text) const;
    // A history record and its option blocks.
    struct SHistoryPolicy {
        std::span<const BYTE> record;
        std::span<const BYTE> options;
    };
    // The records of one order (of a stock sell group, every record of the group) restored as
    // RestoreSignalItem restores each in turn, up to the first that fails; a stock sell group's
    // order merges them together.
    [[nodiscard]] bool RestoreSignalItems(SPolicyGroup& group, std::span<const SHistoryPolicy> records,
                                          const STavroPolicyGroupItem& head, std::string& text) const;
    // Takes the server's state of a history record (and of its counter order) into the item.
    [[nodiscard]] static bool FillSignalFromPolicyItem(STradeSignalItem& item, std::span<const BYTE> record,
                                                       const ExecGateOrder* order);
    // Two ids of one entry of a condition (type is the condition's table number).
    [[nodiscard]] static bool IsSamePolicyIdBlock(int type, WORD firstId, WORD secondId);
    // 1 when a > b, 0 when a >= b, else -1 (a NaN compares as -1).
    [[nodiscard]] static int CompareFloats(float a, float b);

private:
    // A history record of group read and checked against head into policy; skipped when it stands
    // for nothing there (another group's, or cancelled), failed with text when it is malformed.
    enum class EHistoryRead { Read, Skipped, Failed };
    [[nodiscard]] static EHistoryRead ReadHistoryPolicy(const SPolicyGroup& group, const SHistoryPolicy& history,
                                                        const STavroPolicyGroupItem& head, STavroPolicyItem& policy,
                                                        std::string& text);
    // The calendar walked forward from one date: a later count of trading days goes on from the
    // last one, so the overtime entries of one order walk it once. A walk whose reader only asks
    // whether the end lies after a date (past) stops once it is there: any later end gives the
    // same answer.
    struct STradingDayWalk {
        DWORD from = 0;
        DWORD date = 0;
        int days = 0;
        DWORD past = 0xFFFFFFFF;
    };
    [[nodiscard]] DWORD TradingDaysAfter(STradingDayWalk& walk, int days) const;
    [[nodiscard]] bool HoldingPeriodEnd(STradingDayWalk& walk, DWORD buyTime, int period, WORD count, DWORD& endDate,
                                        DWORD& endTime) const;
    [[nodiscard]] bool HasLatestPriceProtection(std::string_view code, std::string_view market) const;
    [[nodiscard]] std::size_t BuildSellRecords(const STradeSignalItem& item, bool secondSegments, Records& out,
                                               std::string& error) const;
};
