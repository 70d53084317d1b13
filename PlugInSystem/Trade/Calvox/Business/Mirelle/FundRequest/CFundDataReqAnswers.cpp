// CFundDataReq: what arrives for the owner window (answers, error answers, time-outs) and where
// it goes.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/FundKindTable.h"
#include "Business/Mirelle/FundRequest/FundRequestRules.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr const char* kInfoCaption = "信息";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kOrderErrorPrefix = "委托已提交，证券系统返回的原因：\r\n";
constexpr const char* kOrderParseFailedText = "委托数据包解析失败！";
constexpr const char* kSubmittedText = "提交成功！";
// The time-outs of the synchronous requests, kept as their error text.
constexpr const char* kOtcFundInfoTimeoutText = "柜台基金信息查询超时！";
constexpr const char* kSigningTimeoutText = "签署风险提示书超时！";
// A synchronous answer that cannot be read, and a signing serial that is no number.
constexpr const char* kUnreadableAnswerText = "应答数据解析失败！";
constexpr const char* kBadSerialText = "风险揭示书签署流水号无效：";
// The time-out texts of the document queries, by kind 1, 2, 3.
constexpr const char* kDocumentTimeoutTexts[] = {"请求基金概要信息超时！", "请求基金首次风险提示信息超时！",
                                                 "请求基金产品附件信息超时！"};

}  // namespace

LRESULT CFundDataReq::OnTradeEvent(const TradeEventRecord* record)
{
    // Ids start at 1: an event without one (a push, a lost channel) would match every idle slot.
    if (record == nullptr || record->requestId == 0)
        return 0;
    if (record->event == KyvernEventAnswer)
        DispatchAnswer(record);
    else if (record->event == KyvernEventTimeout)
        HandleTimeout(record->requestId);
    return 0;
}

void CFundDataReq::HandleTimeout(unsigned requestId)
{
    std::string text;
    for (std::size_t i = 0; i < kKindCount; ++i) {
        if (m_ids[i] != requestId)
            continue;
        m_ids[i] = 0;
        if (const char* timeout = FundKindInfo(static_cast<EFundKind>(i)).timeoutText)
            text = timeout;
    }
    if (m_orderId == requestId) {
        m_orderId = 0;
        text = "委托请求超时！";
    }
    if (m_submitId == requestId)
        m_submitId = 0;
    // A waiting operation ends here, with its text; it shows no box of its own then, and its own
    // deadline finds the wait over.
    const std::pair<SSyncWait*, const char*> waits[] = {{&m_otcFundInfo, kOtcFundInfoTimeoutText},
                                                        {&m_signing, kSigningTimeoutText}};
    for (const auto& [wait, timeout] : waits) {
        if (wait->id != requestId)
            continue;
        wait->id = 0;
        wait->failed = true;
        wait->error = timeout;
    }
    for (SRequestItem& item : m_requestItems) {
        if (item.requestId != requestId)
            continue;
        item.Clear();
        if (item.kind >= 1 && item.kind <= 3)
            item.SetText(kDocumentTimeoutTexts[item.kind - 1]);
    }
    if (!text.empty())
        ShowBox(text, kInfoCaption, MB_OK);
}

void CFundDataReq::DispatchAnswer(const TradeEventRecord* record)
{
    if (record == nullptr || m_manager == nullptr || m_owner == nullptr || record->window != GetOwnerHwnd())
        return;
    if (record->functionCode == RequestKindErrorText)
        DispatchErrorAnswer(*record);
    else if (record->functionCode == RequestKindTextTable)
        DispatchTextAnswer(*record);
    else if (record->functionCode == RequestKindBinaryDocument)
        DispatchDocumentAnswer(*record);
}

void CFundDataReq::DispatchErrorAnswer(const TradeEventRecord& record)
{
    // The error number sits at byte 4 and the text from byte 8: a shorter body says nothing.
    if (record.data == nullptr || record.dataLength < static_cast<std::int32_t>(kErrorAnswerTextOffset))
        return;
    const std::string error = ErrorReasonText(record);
    const unsigned id = record.requestId;
    if (id == m_orderId) {
        m_orderId = 0;
        ShowBox(kOrderErrorPrefix + error, kPromptCaption, MB_ICONWARNING);
        return;
    }
    for (unsigned& slot : m_ids)
        if (slot == id)
            slot = 0;
    if (m_submitId == id)
        m_submitId = 0;
    // The operation fails even when the counter gave no text.
    const std::string failure =
        !error.empty() ? error : "请求错误： " + std::to_string(le::Get32(record.data + kErrorAnswerNumberOffset));
    for (SSyncWait* wait : {&m_otcFundInfo, &m_signing}) {
        if (wait->id != id)
            continue;
        wait->id = 0;
        wait->failed = true;
        wait->error = failure;
        return;
    }
    for (SRequestItem& item : m_requestItems) {
        if (item.requestId != id)
            continue;
        // The document query ends with it; its caller shows it.
        item.Clear();
        item.SetText(failure);
        return;
    }
    ShowBox(error, kPromptCaption, MB_ICONWARNING);
}

void CFundDataReq::DispatchTextAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    if (id == m_orderId) {
        HandleOrderAnswer(record);
        return;
    }
    if (id == m_submitId) {
        m_submitId = 0;
        ShowBox(kSubmittedText, kPromptCaption, MB_ICONINFORMATION);
        return;
    }
    for (std::size_t i = 0; i < kKindCount; ++i) {
        if (m_ids[i] == id) {
            HandleKindAnswer(static_cast<EFundKind>(i), record);
            return;
        }
    }
    if (id == m_otcFundInfo.id)
        HandleOtcFundInfoAnswer(record);
    else if (id == m_signing.id)
        HandleSigningAnswer(record);
}

bool CFundDataReq::ParseExpected(const TradeEventRecord& record, const char* function, CTextTable& table, bool append)
{
    return ParseTextAnswerOf(*m_manager, record, table, {function}, append);
}

void CFundDataReq::HandleOrderAnswer(const TradeEventRecord& record)
{
    m_orderId = 0;
    CTextTable table;
    std::string function;
    if (record.data == nullptr || !m_manager->ParseAnswer(record.data, &function, &table, FALSE)) {
        ShowBox(kOrderParseFailedText, kPromptCaption, MB_ICONINFORMATION);
        return;
    }
    OnOrderAnswer(&table);
}

void CFundDataReq::HandleKindAnswer(EFundKind kind, const TradeEventRecord& record)
{
    const auto index = static_cast<std::size_t>(kind);
    m_ids[index] = 0;
    const SFundKindInfo& info = FundKindInfo(kind);
    if (info.pageSize > 0) {
        HandlePage(kind, record);
        return;
    }
    CTextTable& table = *m_tables[index];
    if (kind == EFundKind::RedeemableDetail || kind == EFundKind::RedeemableQuantity)
        table.RemoveAll();
    if (ParseExpected(record, info.function, table, false))
        Callback(kind);
}

void CFundDataReq::HandlePage(EFundKind kind, const TradeEventRecord& record)
{
    const auto index = static_cast<std::size_t>(kind);
    const SFundKindInfo& info = FundKindInfo(kind);
    CTextTable& table = *m_tables[index];
    const int rowsBefore = table.GetRowCount();
    if (!ParseExpected(record, info.function, table, true)) {
        // The sequence ends here with what it has, so the window does not wait for nothing.
        m_pagingFailed[index] = true;
        Callback(kind);
        return;
    }
    if (HasMorePages(rowsBefore, table, info.pageSize)) {
        const char* next = table.GetValue(table.GetRowCount() - 1, "poststr");
        // A page without a cursor, or with the one it was asked with, has no page after it.
        if (next != nullptr && *next != '\0' && m_cursors[index] != next) {
            RequestNextPage(kind, next);
            if (m_ids[index] != 0)
                return;
            m_pagingFailed[index] = true;  // the next page could not be sent
        }
    }
    Callback(kind);
}

void CFundDataReq::HandleOtcFundInfoAnswer(const TradeEventRecord& record)
{
    m_otcFundInfo.id = 0;
    if (!ParseExpected(record, FundKindInfo(EFundKind::OtcFundList).function, *m_otcFundInfoTable, false)) {
        m_otcFundInfo.failed = true;
        m_otcFundInfo.error = kUnreadableAnswerText;
        return;
    }
    OnOtcFundInfoAnswer();
}

void CFundDataReq::HandleSigningAnswer(const TradeEventRecord& record)
{
    m_signing.id = 0;
    CTextTable table;
    if (!ParseExpected(record, "411018", table, false)) {
        m_signing.failed = true;
        m_signing.error = kUnreadableAnswerText;
        return;
    }
    if (table.GetRowCount() < 2)
        return;  // signed without a serial: 0
    const char* text = table.GetValue(1, "risksignsno");
    const std::optional<std::uint32_t> serial = ParseSigningSerial(text != nullptr ? text : "");
    if (!serial) {
        m_signing.failed = true;
        m_signing.error = std::string(kBadSerialText) + (text != nullptr ? text : "");
        return;
    }
    m_riskSignSerial = *serial;
}
