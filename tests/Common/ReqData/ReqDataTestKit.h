#pragma once

// What the request-part tests share: a manager that records what is sent and cancelled and
// parses answers as the central plug-in does, a request part that logs its answer operations
// and shows its members, the events the channel delivers, and an owner window.
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/ReqData/CReqData.h"
#include "Common/ReqData/IReqDataOwnerItems.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/StubTradeBusiWndManager.h"

#include <QWidget>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reqdata_test {

struct SentRequest {
    unsigned* slot = nullptr;
    unsigned id = 0;
    int code = 0;            // the channel function code; 2015 also for the ready-made queries
    std::string text;        // a text request's text (UTF-8), or the ready-made query's name
    std::vector<BYTE> body;  // the request's bytes as sent
    HWND reply{};
};

class ScriptedManager : public StubTradeBusiWndManager {
public:
    ScriptedManager()
    {
        m_account = std::make_unique<SAccountInfo>(2);
        for (int i = 0; i < 2; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = i == 0 ? "1" : "0";
            record.shareholderAccount = i == 0 ? "A123456789" : "0123456789";
            record.fundAccount = 880001 + i;
            m_account->SetLoginRecord(i, record);
        }
    }
    ~ScriptedManager() = default;

    std::vector<SentRequest> sent;
    std::vector<unsigned> cancelled;
    BOOL sendResult = TRUE;
    bool hasAccount = true;
    int serverDate = 20240315;
    // Runs after every send that went out (the tests answer from here, inside a wait).
    std::function<void(const SentRequest&)> onSend;

    SAccountInfo* GetCurrentAccount() override { return hasAccount ? m_account.get() : nullptr; }

    BOOL SendRequestDefault(unsigned* requestId, int code, const void* buffer, unsigned length, HWND reply) override
    {
        SentRequest request{requestId, 0, code, {}, {}, reply};
        const auto* bytes = static_cast<const BYTE*>(buffer);
        if (code == RequestKindTextTable)
            request.text = plat::GbkToUtf8(RequestTextOf({bytes, length}));
        request.body.assign(bytes, bytes + length);
        return Record(std::move(request));
    }
    void SendFundQuery(unsigned* requestId, HWND reply) override
    {
        (void)Record({requestId, 0, RequestKindTextTable, "funds", {}, reply});
    }
    void SendQuery410504(unsigned* requestId, HWND reply) override
    {
        (void)Record({requestId, 0, RequestKindTextTable, "positions", {}, reply});
    }
    void SendPositionQuery(unsigned* requestId, HWND reply, const char* poststr) override
    {
        (void)Record({requestId,
                      0,
                      RequestKindTextTable,
                      std::string("detail:") + (poststr != nullptr ? poststr : "<null>"),
                      {},
                      reply});
    }
    void CancelRequest(unsigned* requestId) override { cancelled.push_back(requestId != nullptr ? *requestId : 0); }

    // "FUN=<function>&TBL_OUT=<table>" from byte 20, as the central plug-in reads text answers.
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        if (body == nullptr || table == nullptr)
            return FALSE;
        const std::string text(static_cast<const char*>(body) + kTextAnswerTextOffset);
        const std::size_t amp = text.find("&TBL_OUT=");
        if (text.rfind("FUN=", 0) != 0 || amp == std::string::npos)
            return FALSE;
        if (function != nullptr)
            *function = text.substr(4, amp - 4);
        const std::string tableText = text.substr(amp + 9);
        return (append ? table->ParseAppend(tableText) : table->Parse(tableText)) ? TRUE : FALSE;
    }
    void GetServerDateTime(int* date, int* time) override
    {
        *date = serverDate;
        *time = 93000;
    }

    [[nodiscard]] SAccountInfo& Account() { return *m_account; }
    // An account of recordCount empty login records in place of the two-record one.
    SAccountInfo& ResetAccount(int recordCount)
    {
        m_account = std::make_unique<SAccountInfo>(recordCount);
        return *m_account;
    }

private:
    BOOL Record(SentRequest request)
    {
        if (!sendResult)
            return FALSE;
        request.id = ++m_nextId;
        if (request.slot != nullptr)
            *request.slot = request.id;
        sent.push_back(request);
        if (onSend)
            onSend(sent.back());
        return TRUE;
    }

    std::unique_ptr<SAccountInfo> m_account;
    unsigned m_nextId = 100;
};

// The request part with its members in view and its answer operations logged. Tests derive
// from it to act inside an answer operation, and OwnerWindow deletes it through unique_ptr, so
// its destructor is virtual (the product's base is never deleted through itself).
class LoggingReqData : public CReqData {
public:
    explicit LoggingReqData(CWnd* owner) : CReqData(owner) {}
    virtual ~LoggingReqData() = default;

    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> maxQuantityTables;  // rows of each table handed over

    using CReqData::m_autoFillPrice;
    using CReqData::m_customerProperty;
    using CReqData::m_customerPropertyId;
    using CReqData::m_firstTradeCheckId;
    using CReqData::m_firstTradeRecordId;
    using CReqData::m_firstTradeResult;
    using CReqData::m_fundAttachmentId;
    using CReqData::m_fundAttachmentTable;
    using CReqData::m_fundsId;
    using CReqData::m_fundsTable;
    using CReqData::m_fundSummaryId;
    using CReqData::m_fundSummaryTable;
    using CReqData::m_fundTradeAttributesId;
    using CReqData::m_lastError;
    using CReqData::m_maxQuantityId;
    using CReqData::m_noBoxOpen;
    using CReqData::m_orderId;
    using CReqData::m_positionDetailId;
    using CReqData::m_positionDetailTable;
    using CReqData::m_positionsId;
    using CReqData::m_positionsTable;
    using CReqData::m_priceLimitStatus;
    using CReqData::m_priceLimitStatusId;
    using CReqData::m_quoteId;
    using CReqData::m_reitsExpansionId;
    using CReqData::m_reitsExpansionTable;
    using CReqData::m_repoDaysId;
    using CReqData::m_requeryAfterOrder;
    using CReqData::m_riskSignId;
    using CReqData::m_riskSignSerial;
    using CReqData::m_securityInfoId;
    using CReqData::m_securityTable;
    using CReqData::m_stockInterestListId;
    using CReqData::m_stockInterestUpdateId;
    using CReqData::m_stockMaxId;
    using CReqData::m_stockMaxTable;
    using CReqData::m_totalMarketValue;

protected:
    void OnQuoteAnswer(std::span<const BYTE> data) override { calls.push_back("quote:" + std::to_string(data.size())); }
    void OnSecurityInfoAnswer() override { calls.push_back("security"); }
    void OnSecurityInfoRefused(const std::string& reason) override { calls.push_back("securityRefused:" + reason); }
    void OnFundsAnswer() override { calls.push_back("funds"); }
    void OnPositionsAnswer() override { calls.push_back("positions"); }
    void OnPositionDetailAnswer() override { calls.push_back("detail"); }
    void OnMaxQuantityAnswer(CTextTable* table) override
    {
        calls.push_back("maxQuantity");
        std::vector<std::string> rows;
        for (int r = 1; r < table->GetRowCount(); ++r)
            rows.emplace_back(table->GetValue(r, "maxstkqty") != nullptr ? table->GetValue(r, "maxstkqty") : "");
        maxQuantityTables.push_back(rows);
    }
    void OnOrderAnswer() override { calls.push_back("order"); }
    void OnRepoDaysAnswer() override { calls.push_back("repoDays"); }
    void OnStockInterestList(std::span<const BYTE> data) override
    {
        calls.push_back("watchList:" + std::to_string(data.size()));
    }
    void OnStockInterestUpdated(std::span<const BYTE> data) override
    {
        calls.push_back("watchUpdate:" + std::to_string(data.size()));
    }
    void OnReitsExpansionParams() override { calls.push_back("reits"); }
    void OnFundTradeAttributes() override { calls.push_back("fundAttributes"); }
};

// An event of the channel with the bytes it points to.
struct Event {
    std::vector<BYTE> bytes;
    TradeEventRecord record;

    Event(std::int32_t event, unsigned id, HWND window, std::uint16_t code, std::vector<BYTE> data)
        : bytes(std::move(data))
    {
        record.event = event;
        record.requestId = id;
        record.window = window;
        record.functionCode = code;
        record.data = bytes.empty() ? nullptr : bytes.data();
        record.dataLength = static_cast<std::int32_t>(bytes.size());
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] WPARAM Param() const { return reinterpret_cast<WPARAM>(&record); }
};

// A text answer: "FUN=<function>&TBL_OUT=<table>" (UTF-8) from byte 20, terminated.
inline std::unique_ptr<Event> TextAnswer(unsigned id, HWND window, const std::string& function,
                                         const std::string& table)
{
    const std::string gbk = plat::Utf8ToGbk("FUN=" + function + "&TBL_OUT=" + table);
    std::vector<BYTE> data(kTextAnswerTextOffset + gbk.size() + 1, 0);
    le::Put32(data.data(), static_cast<DWORD>(gbk.size() + 1));
    std::memcpy(data.data() + kTextAnswerTextOffset, gbk.data(), gbk.size());
    return std::make_unique<Event>(KyvernEventAnswer, id, window, RequestKindTextTable, std::move(data));
}

// An error answer: number at 4, the text (code page) from 8, terminated.
inline std::unique_ptr<Event> ErrorAnswer(unsigned id, HWND window, const std::string& text)
{
    const std::string gbk = plat::Utf8ToGbk(text);
    std::vector<BYTE> data(kErrorAnswerTextOffset + gbk.size() + 1, 0);
    le::Put32(data.data() + kErrorAnswerNumberOffset, 1);
    std::memcpy(data.data() + kErrorAnswerTextOffset, gbk.data(), gbk.size());
    return std::make_unique<Event>(KyvernEventAnswer, id, window, RequestKindErrorText, std::move(data));
}

// A document answer: payload length at 0, error code at 20, payload from 24 with nothing after.
inline std::unique_ptr<Event> DocumentAnswer(unsigned id, HWND window, std::int32_t errorCode,
                                             const std::string& payloadUtf8)
{
    const std::string gbk = plat::Utf8ToGbk(payloadUtf8);
    std::vector<BYTE> data(24 + gbk.size(), 0);
    le::Put32(data.data(), static_cast<DWORD>(gbk.size()));
    le::Put32(data.data() + 20, static_cast<DWORD>(errorCode));
    std::memcpy(data.data() + 24, gbk.data(), gbk.size());
    return std::make_unique<Event>(KyvernEventAnswer, id, window, RequestKindBinaryDocument, std::move(data));
}

inline std::unique_ptr<Event> Timeout(unsigned id, HWND window)
{
    return std::make_unique<Event>(KyvernEventTimeout, id, window, RequestKindTextTable, std::vector<BYTE>{});
}

inline std::unique_ptr<Event> BinaryAnswer(unsigned id, HWND window, std::uint16_t code, std::size_t size)
{
    return std::make_unique<Event>(KyvernEventAnswer, id, window, code, std::vector<BYTE>(size, 0x5A));
}

// The owner's shareholder combo and price field.
class OwnerItems final : public IReqDataOwnerItems {
public:
    std::map<int, std::intptr_t> selections;
    std::map<int, std::string> texts;

    bool GetComboSelectionData(int id, std::intptr_t& data) const override
    {
        const auto it = selections.find(id);
        if (it == selections.end())
            return false;
        data = it->second;
        return true;
    }
    std::string GetItemText(int id) const override
    {
        const auto it = texts.find(id);
        return it != texts.end() ? it->second : std::string();
    }
};

// A shown owner window whose "WM_KYVERN_EVENT" goes to its request part, and the part.
struct OwnerWindow {
    CWidgetWnd window;
    std::unique_ptr<LoggingReqData> data;
    OwnerItems items;

    explicit OwnerWindow(ScriptedManager* manager)
    {
        (void)window.CreateWidgetWindow(nullptr);
        window.GetWidget()->show();
        data = std::make_unique<LoggingReqData>(&window);
        data->SetManager(manager);
        data->SetOwnerItems(&items);
        LoggingReqData* part = data.get();
        window.OnMessage(::WM_KYVERN_EVENT, [part](WPARAM w, LPARAM l) { return part->OnTradeEvent(w, l); });
    }

    [[nodiscard]] HWND Hwnd() const { return window.GetSafeHwnd(); }
    void Deliver(const Event& event) { (void)data->OnTradeEvent(event.Param(), 0); }
};

// A security table of one row with the market and code.
inline std::string SecurityTable(const std::string& market, const std::string& code)
{
    return "market,stkcode,stkname,stklevel;" + market + "," + code + ",测试证券,0;";
}

}  // namespace reqdata_test
