// CReqData: what arrives for the owner window (answers, error answers, time-outs) and where
// it goes.
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/ReqData/CReqData.h"
#include "Common/ReqData/DocumentQuery.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The first data row of an answer table.
constexpr int kFirstRow = 1;
// The position detail comes in pages of this many rows; a full page asks for the next one.
constexpr int kDetailPageRows = 100;
// How much of a first-trade-record error the success and failure words are looked for in.
constexpr std::size_t kRecordErrorProbeBytes = 49;

// Needed because atoi, atof and string concatenation must not be given a null pointer, which
// stands for a missing value here.
const char* AnswerTextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The length is signed: cast directly, -1 would become an enormous size, so null data and lengths
// of 0 or less become an empty span.
std::span<const BYTE> AnswerData(const TradeEventRecord& record)
{
    if (record.data == nullptr || record.dataLength <= 0)
        return {};
    return {record.data, static_cast<std::size_t>(record.dataLength)};
}

}  // namespace

// Entry point for what the channel posts to the owner window. The record is read in place and not
// kept, so it has to stay valid until this returns, including the time a message box raised by a
// handler is open.
LRESULT CReqData::OnTradeEvent(WPARAM recordParam, LPARAM)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(recordParam);
    // Ids start at 1; an event without one (a push, a lost channel) matches no slot, while a
    // comparison with 0 would match every idle one.
    if (record == nullptr || record->requestId == 0)
        return 0;
    if (record->event == KyvernEventAnswer)
        DispatchAnswer(*record);
    else if (record->event == KyvernEventTimeout)
        HandleTimeout(record->requestId);
    // A dropped request keeps its slot until the next request of its kind overwrites it.
    return 0;
}

// Finds the slot that holds the timed-out id, clears it and reports as its table entry says. An id
// found in no listed slot changes nothing.
void CReqData::HandleTimeout(unsigned requestId)
{
    // Box only informs the user. ErrorText stores the text in m_lastError and fails a step waiting
    // for the id, without a box. BoxAndErrorText does both.
    enum class Report { Box, ErrorText, BoxAndErrorText };
    struct STimeout {
        unsigned CReqData::*slot;
        const char* text;
        Report report;
    };
    // The synchronous steps' slots also keep their text as the last error, so that a step whose
    // request times out in the channel fails instead of succeeding with nothing.
    static constexpr std::array kTimeouts{
        STimeout{&CReqData::m_positionsId, "请求持仓信息超时！", Report::Box},
        STimeout{&CReqData::m_positionDetailId, "请求持仓明细超时！", Report::Box},
        STimeout{&CReqData::m_fundsId, "请求资金超时", Report::Box},
        STimeout{&CReqData::m_repoDaysId, "请求回购资金占用天数超时!", Report::Box},
        STimeout{&CReqData::m_riskSignId, "签署风险揭示书流水超时！", Report::BoxAndErrorText},
        STimeout{&CReqData::m_customerPropertyId, "查询客户属性超时", Report::BoxAndErrorText},
        STimeout{&CReqData::m_firstTradeCheckId, "首次交易校验超时", Report::BoxAndErrorText},
        STimeout{&CReqData::m_firstTradeRecordId, "记录首次交易风险揭示书签署流水号", Report::BoxAndErrorText},
        STimeout{&CReqData::m_priceLimitStatusId, "REITs基金涨跌幅状态", Report::Box},
        STimeout{&CReqData::m_fundSummaryId, "基金概要信息超时!", Report::Box},
        STimeout{&CReqData::m_fundAttachmentId, "基金产品附件信息超时!", Report::Box},
        STimeout{&CReqData::m_reitsExpansionId, "查询基础设施基金扩募交易超时!", Report::ErrorText},
        STimeout{&CReqData::m_fundTradeAttributesId, "查询基金申购赎回交易属性超时!", Report::ErrorText},
    };
    // Must come before the table lookup: both document slots are listed there as well, and the
    // lookup would raise the box that the waiting query's caller is meant to show.
    if (m_documentWaitId != 0 && requestId == m_documentWaitId) {
        // The waiting document query reports it; one box, shown by its caller.
        for (unsigned CReqData::*slot : {&CReqData::m_fundSummaryId, &CReqData::m_fundAttachmentId})
            if (this->*slot == requestId)
                this->*slot = 0;
        // Clearing the slot alone would look like an answer that had arrived; this flag lets the
        // waiting query tell the two apart.
        m_documentTimedOut = true;
        return;
    }
    for (const STimeout& entry : kTimeouts) {
        if (this->*entry.slot != requestId)
            continue;
        // Cleared before anything is shown, so code running while the box is open already sees the
        // request as finished and may send a new one.
        this->*entry.slot = 0;
        if (entry.report != Report::Box) {
            m_lastError = entry.text;
            // The step gets its own copy of the text before the box opens, because a step started
            // meanwhile may overwrite m_lastError.
            NoteStepError(requestId, m_lastError);
        }
        if (entry.report != Report::ErrorText)
            ShowBox(entry.text, "信息", MB_OK);
        return;
    }
    // The quote, security, maximum-quantity, order, stock-maximum and watched-list slots stay
    // set: a late answer is still welcome.
}

// Sorts an answer by its kind. Quote and watched-list answers go to their operations as raw bytes,
// while text, error and document answers are matched to a slot in their own dispatchers. An id
// that no slot holds, as after a cancel, is dropped.
void CReqData::DispatchAnswer(const TradeEventRecord& record)
{
    // The manager test protects ParseExpected, which dereferences it for the text and document
    // answers.
    if (record.window != GetOwnerHwnd() || m_manager == nullptr)
        return;
    const unsigned id = record.requestId;
    switch (record.functionCode) {
    case RequestKindQuote:
        if (id == m_quoteId) {
            OnQuoteAnswer(AnswerData(record));
            m_quoteId = 0;
        }
        break;
    case RequestKindStockInterestList:
        if (id == m_stockInterestListId) {
            OnStockInterestList(AnswerData(record));
            m_stockInterestListId = 0;
        }
        break;
    case RequestKindStockInterestUpdate:
        if (id == m_stockInterestUpdateId) {
            OnStockInterestUpdated(AnswerData(record));
            m_stockInterestUpdateId = 0;
        }
        break;
    case RequestKindBinaryDocument: DispatchDocumentAnswer(record); break;
    case RequestKindErrorText: DispatchErrorAnswer(record); break;
    case RequestKindTextTable: DispatchTextAnswer(record); break;
    default: break;
    }
}

bool CReqData::ParseExpected(const TradeEventRecord& record, CTextTable& table,
                             std::initializer_list<const char*> functions, bool append)
{
    // The views only point at the callers' strings, so those must live until the parse returns.
    const std::vector<std::string_view> names(functions.begin(), functions.end());
    // With append set, rows already in the table are kept, which the paged position detail relies
    // on.
    return ParseTextAnswerOf(*m_manager, record, table, names, append);
}

// Recomputes the sum from nothing, so calling it again does not count a row twice. Only rows with
// moneytype "0" and mtkcalflag "1" count: values of 1000.5 (0/1), 200 (1/1) and 300 (0/0) give
// 1000.5. A row lacking either column is skipped, and a missing mktval adds 0.
void CReqData::UpdateTotalMarketValue(const CTextTable& table)
{
    m_totalMarketValue = 0.0;
    for (int row = kFirstRow; row < table.GetRowCount(); ++row) {
        const char* moneytype = table.GetValue(row, "moneytype");
        const char* calcflag = table.GetValue(row, "mtkcalflag");
        if (moneytype != nullptr && std::strcmp(moneytype, "0") == 0 && calcflag != nullptr &&
            std::strcmp(calcflag, "1") == 0)
            m_totalMarketValue += std::atof(AnswerTextOrEmpty(table.GetValue(row, "mktval")));
    }
}

// Matches the id against the slots one after another and takes the first hit. The function numbers
// passed to ParseExpected are a second check: an answer with another function does not reach the
// answer operation. The id is not 0, which OnTradeEvent has ensured, so idle slots cannot match.
void CReqData::DispatchTextAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    // A slot cleared "after" the answer operation is cleared only while it still holds this
    // answer's id: the operation may have asked again, and that request is still out.
    auto clearAfter = [id](unsigned& slot) {
        // If answer 7 leads its operation to send request 8, the slot holds 8 by now and is kept;
        // otherwise it still holds 7 and becomes 0.
        if (slot == id)
            slot = 0;
    };

    if (id == m_fundsId) {
        if (ParseExpected(record, m_fundsTable, {"410502"}))
            OnFundsAnswer();
        clearAfter(m_fundsId);
    } else if (id == m_positionsId) {
        if (ParseExpected(record, m_positionsTable, {"410504"})) {
            // The total is brought up to date before the operation runs, so the window can read it
            // there.
            UpdateTotalMarketValue(m_positionsTable);
            OnPositionsAnswer();
        }
        clearAfter(m_positionsId);
    } else if (id == m_positionDetailId) {
        HandlePositionDetailAnswer(record);
    } else if (id == m_maxQuantityId) {
        // A local table, since a window may ask several maxima and the result is only lent to the
        // operation. Both numbers are accepted because MaxQuantityFunction picks one of them by
        // market.
        CTextTable table(kTableBlock);
        if (ParseExpected(record, table, {"410410", "410614"}))
            OnMaxQuantityAnswer(&table);
        clearAfter(m_maxQuantityId);
    } else if (id == m_stockMaxId) {
        // No operation is called for this answer; the owner finds the rows in m_stockMaxTable.
        m_stockMaxId = 0;
        (void)ParseExpected(record, m_stockMaxTable, {"410409"});
    } else if (id == m_orderId) {
        HandleOrderAnswer(record);
    } else if (id == m_securityInfoId) {
        m_securityInfoId = 0;
        // Emptied before parsing, so an answer that does not parse cannot leave the previous
        // security's data behind for HasSecurityInfo and the quote request.
        m_securityTable.RemoveAll();
        if (ParseExpected(record, m_securityTable, {"410203"})) {
            OnSecurityInfoAnswer();
            // Set after the operation, so a new security allows the price to be filled in again
            // even if the operation has just cleared the flag.
            m_autoFillPrice = 1;
        }
    } else if (id == m_repoDaysId) {
        m_repoDaysId = 0;
        if (ParseExpected(record, m_repoDaysTable, {"410462"}))
            OnRepoDaysAnswer();
    } else if (id == m_riskSignId) {
        // RunStep waits for this slot to clear, but on this same thread, so it resumes only after
        // this handler has returned and the serial below is stored.
        m_riskSignId = 0;
        CTextTable table(kTableBlock);
        // Without a data row the serial keeps its earlier value; a row without the column makes it
        // 0.
        if (ParseExpected(record, table, {"411017"}) && table.GetRowCount() > kFirstRow)
            m_riskSignSerial = std::atoi(AnswerTextOrEmpty(table.GetValue(kFirstRow, "risksignsno")));
    } else if (id == m_customerPropertyId) {
        m_customerPropertyId = 0;
        CTextTable table(kTableBlock);
        if (ParseExpected(record, table, {"410453"}) && table.GetRowCount() > kFirstRow)
            m_customerProperty = std::atoi(AnswerTextOrEmpty(table.GetValue(kFirstRow, "custprop")));
    } else if (id == m_firstTradeCheckId) {
        m_firstTradeCheckId = 0;
        // m_firstTradeResult changes only when a data row arrived; otherwise it keeps what it
        // held, initially -1.
        if (ParseExpected(record, m_firstTradeCheckTable, {"411022"}) &&
            m_firstTradeCheckTable.GetRowCount() > kFirstRow)
            m_firstTradeResult = std::atoi(AnswerTextOrEmpty(m_firstTradeCheckTable.GetValue(kFirstRow, "resultcode")));
    } else if (id == m_firstTradeRecordId) {
        m_firstTradeRecordId = 0;
        (void)ParseExpected(record, m_firstTradeRecordTable, {"411023"});
    } else if (id == m_priceLimitStatusId) {
        m_priceLimitStatusId = 0;
        CTextTable table(kTableBlock);
        // The status is copied into a std::string member because the table ends with this block.
        if (ParseExpected(record, table, {"410214"}) && table.GetRowCount() > kFirstRow)
            m_priceLimitStatus = AnswerTextOrEmpty(table.GetValue(kFirstRow, "status"));
    } else if (id == m_reitsExpansionId) {
        m_reitsExpansionId = 0;
        if (ParseExpected(record, m_reitsExpansionTable, {"411091"}))
            OnReitsExpansionParams();
    } else if (id == m_fundTradeAttributesId) {
        m_fundTradeAttributesId = 0;
        if (ParseExpected(record, m_fundTradeAttributesTable, {"410205"}))
            OnFundTradeAttributes();
    }
}

// Collects the pages of the position detail in one table and calls OnPositionDetailAnswer once,
// after the last page. Until then the window hears nothing, although m_positionDetailTable already
// holds rows.
void CReqData::HandlePositionDetailAnswer(const TradeEventRecord& record)
{
    // Cleared first, so that RequestPositionDetail finds nothing to cancel when it is called for
    // the next page.
    m_positionDetailId = 0;
    if (!m_positionDetailTable)
        return;
    CTextTable& table = *m_positionDetailTable;
    // Remembered to recognise a page that added nothing. With exactly 200 positions the table has
    // 201 rows after two pages and a third is asked for; it comes back empty, the count stays at
    // 201 and the paging ends.
    const int rowsBefore = table.GetRowCount();
    if (ParseExpected(record, table, {"410503"}, true)) {
        const int rows = table.GetRowCount();
        // A full page may have a next one: ask from the last row's position on, and answer
        // once the last page is in.
        if (rows != rowsBefore && rows > 1 && (rows - 1) % kDetailPageRows == 0) {
            // With row 0 not counted, 101 rows mean 100 positions and another request, while 141
            // mean 140 and the end. An empty position string also ends the paging.
            const char* poststr = table.GetValue(rows - 1, "poststr");
            if (poststr != nullptr && *poststr != '\0') {
                // The argument must not be null, which would discard the pages collected so far.
                // The copy keeps the text independent of the table while the request is made.
                RequestPositionDetail(std::string(poststr).c_str());
                return;
            }
        }
    }
    // Reached after the last page and also when a page did not parse; the total then covers the
    // rows that are in.
    UpdateTotalMarketValue(table);
    OnPositionDetailAnswer();
}

void CReqData::HandleOrderAnswer(const TradeEventRecord& record)
{
    CTextTable table(kTableBlock);
    // An answer of another function leaves m_orderId set, so the order's own answer or error can
    // still be matched.
    if (!ParseExpected(record, table, {"410411", "410611"}))
        return;
    // Cleared before the box, so an order sent while the confirmation is open keeps its own id.
    m_orderId = 0;
    if (table.GetRowCount() <= kFirstRow)
        return;
    const std::string text = std::string(" 委托成功：\r\n 委托序号：") +
                             AnswerTextOrEmpty(table.GetValue(kFirstRow, "ordersno")) + " \r\n 合同编号：" +
                             AnswerTextOrEmpty(table.GetValue(kFirstRow, "orderid")) + " \r\n 委托批号：" +
                             AnswerTextOrEmpty(table.GetValue(kFirstRow, "ordergroup")) + " 。";
    // ShowBox is not used because it would raise the flag again as soon as the box closes; here it
    // stays 0 until the operation and the new queries are done.
    m_noBoxOpen = 0;
    (void)plat::MessageBox(GetOwnerHwnd(), text, "消息", MB_OK);
    OnOrderAnswer();
    // With m_requeryAfterOrder at 0, funds and positions stay as they were loaded before the
    // order, unless the window asks for them itself.
    if (m_requeryAfterOrder != 0) {
        RequestFunds();
        RequestPositions();
    }
    m_noBoxOpen = 1;
}

// Clears the slot the id belongs to and chooses a prefix for the message. The prefix also decides
// the outcome: while it is empty, as for funds, positions, repo days or an unknown id, there is no
// box and m_lastError stays unchanged.
void CReqData::DispatchErrorAnswer(const TradeEventRecord& record)
{
    if (record.data == nullptr)
        return;
    const unsigned id = record.requestId;
    const std::string errorGbk = ErrorReasonGbk(record);
    std::string prefix;
    if (id == m_orderId) {
        m_orderId = 0;
        prefix = "委托已提交，证券系统返回的原因：\r\n";
    } else if (id == m_securityInfoId) {
        m_securityInfoId = 0;
        // The window decides how to show a refusal, so neither a box nor m_lastError is involved.
        OnSecurityInfoRefused(plat::GbkToUtf8(errorGbk));
        return;
    } else if (id == m_maxQuantityId) {
        m_maxQuantityId = 0;
        // An empty table lets the window drop a maximum shown for earlier input, through the same
        // operation as a normal answer.
        CTextTable empty(kTableBlock);
        OnMaxQuantityAnswer(&empty);
    } else if (id == m_stockMaxId) {
        m_stockMaxId = 0;
        prefix = "证券信息请求超时！";
    } else if (id == m_repoDaysId) {
        m_repoDaysId = 0;
    } else if (id == m_positionsId) {
        m_positionsId = 0;
    } else if (id == m_positionDetailId) {
        m_positionDetailId = 0;
    } else if (id == m_riskSignId) {
        m_riskSignId = 0;
        prefix = "签署风险揭示书流水错误：";
    } else if (id == m_customerPropertyId) {
        m_customerPropertyId = 0;
        prefix = "查询客户属性错误:";
    } else if (id == m_firstTradeCheckId) {
        m_firstTradeCheckId = 0;
        prefix = "首次交易校验错误:";
    } else if (id == m_firstTradeRecordId) {
        m_firstTradeRecordId = 0;
        // The server reports a recorded serial through the error channel too; only a text that
        // says it failed is an error.
        const std::string probe = plat::GbkToUtf8(
            std::string_view(errorGbk).substr(0, plat::GbkPrefixLength(errorGbk, kRecordErrorProbeBytes)));
        // Success words win over the failure word. A text with "ErrCode=0" leaves the prefix empty
        // and passes silently, as does one with none of these words; only "失败" without a success
        // word becomes an error.
        const bool succeeded = probe.find("成功") != std::string::npos || probe.find("ErrCode=0") != std::string::npos;
        if (!succeeded && probe.find("失败") != std::string::npos)
            prefix = "记录首次交易风险揭示书签署流水错误:";
    } else if (id == m_priceLimitStatusId) {
        m_priceLimitStatusId = 0;
        prefix = "REITs价格风险警示授权错误:";
    } else if (id == m_reitsExpansionId) {
        m_reitsExpansionId = 0;
    } else if (id == m_fundTradeAttributesId) {
        m_fundTradeAttributesId = 0;
    } else if (id == m_fundSummaryId || id == m_fundAttachmentId) {
        (id == m_fundSummaryId ? m_fundSummaryId : m_fundAttachmentId) = 0;
        // The document query fails with it, even without a text; its caller shows it.
        m_lastError = !errorGbk.empty()
                          ? plat::GbkToUtf8(errorGbk)
                          : "请求错误： " + std::to_string(le::Get32(record.data + kErrorAnswerNumberOffset));
        return;
    }
    if (prefix.empty())
        return;
    m_lastError = prefix + plat::GbkToUtf8(errorGbk);
    // Noted before the box opens, as in HandleTimeout, so the waiting step keeps this text even if
    // another step resets m_lastError meanwhile.
    NoteStepError(id, m_lastError);
    ShowBox(m_lastError, "提示", MB_ICONWARNING);
}

// Serves both document kinds: the slot that matches decides which table is filled and which
// service id is expected. The slot is cleared last, after the table and m_lastError are written,
// so code that waits for it finds both ready.
void CReqData::DispatchDocumentAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    // Taken once, before any slot changes, because the choice of table, service and slot below all
    // depend on it.
    const bool summary = id == m_fundSummaryId;
    if ((!summary && id != m_fundAttachmentId) || record.data == nullptr)
        return;
    const SDocumentAnswer answer = ReadDocumentAnswer(AnswerData(record));
    if (!answer.complete) {
        m_lastError = kIncompleteDocumentAnswerText;
    } else if (answer.errorCode == 0) {
        const std::vector<BYTE> text = WrapDocumentText(answer.text);
        // ParseExpected reads from a record, so the unpacked text is presented as one with the
        // same id and window. The record only points into text, which therefore has to outlive the
        // parse.
        const TradeEventRecord rebuilt{record.event,        record.requestId, record.window,
                                       record.functionCode, text.data(),      static_cast<std::int32_t>(text.size())};
        CTextTable& table = summary ? m_fundSummaryTable : m_fundAttachmentTable;
        // Kept in a named string because the function list passed below holds just its pointer.
        const std::string service = GetDocumentServiceId(summary ? kDocumentSummary : kDocumentRiskBook);
        const bool parsed = ParseExpected(rebuilt, table, {service.c_str()});
        // An empty text marks success. An answer that came through whole but names another service
        // counts as a failure.
        m_lastError = parsed ? "" : "功能号解析不匹配";
    } else {
        // The service answered with an error of its own, so the table is left untouched and only
        // the status text changes.
        m_lastError = DocumentErrorText(answer.errorCode, answer.text);
    }
    (summary ? m_fundSummaryId : m_fundAttachmentId) = 0;
}
