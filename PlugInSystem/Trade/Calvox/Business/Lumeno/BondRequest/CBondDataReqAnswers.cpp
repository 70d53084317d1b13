// CBondDataReq: what arrives for the owner window (answers, error answers, time-outs) and where
// it goes.
#include "Business/Lumeno/BondRequest/BondPaging.h"
#include "Business/Lumeno/BondRequest/CBondDataReq.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <cstring>
#include <optional>

namespace {

// Row 0 of a parsed answer holds the titles, so data starts at row 1.
constexpr int kFirstRow = 1;
constexpr const char* kInfoCaption = "信息";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kOrderErrorPrefix = "委托已提交，证券系统返回的原因：\r\n";

// A missing or empty body becomes an empty span, and the answer operation still runs with it. The
// length is tested before the cast because a negative one would turn into a huge size.
std::span<const BYTE> AnswerData(const TradeEventRecord& record)
{
    if (record.data == nullptr || record.dataLength <= 0)
        return {};
    return {record.data, static_cast<std::size_t>(record.dataLength)};
}

}  // namespace

// Member pointers let HandlePage serve the three long queries with one routine. The answered
// operation is virtual, so calling it through the pointer still reaches the window's override.
struct CBondDataReq::SPagedKind {
    unsigned CBondDataReq::*id;
    std::unique_ptr<CTextTable> CBondDataReq::*table;
    std::string CBondDataReq::*cursor;
    const char* function;
    void (CBondDataReq::*requestPage)(const char*);
    void (CBondDataReq::*answered)();
};

LRESULT CBondDataReq::OnTradeEvent(const TradeEventRecord* record)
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

// Finds the slot by id and frees it. A paged query that times out keeps the rows of its earlier
// pages, but its answer operation is not called.
void CBondDataReq::HandleTimeout(unsigned requestId)
{
    struct STimeout {
        unsigned CBondDataReq::*slot;
        const char* text;  // null: silent
    };
    static constexpr STimeout kSlots[] = {
        {&CBondDataReq::m_orderId, "委托请求超时！"},
        {&CBondDataReq::m_quoteId, nullptr},
        {&CBondDataReq::m_securityId, nullptr},
        {&CBondDataReq::m_maxQuantityId, nullptr},
        {&CBondDataReq::m_repoDaysId, nullptr},
        {&CBondDataReq::m_unexpiredRepoId, nullptr},
        {&CBondDataReq::m_standardBondId, nullptr},
        {&CBondDataReq::m_fundsId, nullptr},
        {&CBondDataReq::m_positionsId, nullptr},
        {&CBondDataReq::m_issuesId, nullptr},
        {&CBondDataReq::m_positionDetailId, nullptr},
        {&CBondDataReq::m_watchListId, "用户关注信息查询超时!"},
        {&CBondDataReq::m_watchUpdateId, "用户修改关注信息超时!"},
    };
    for (const STimeout& entry : kSlots) {
        if (this->*entry.slot != requestId)
            continue;
        // Freed before the box is shown, so the slot no longer holds the expired id while the box
        // is open.
        this->*entry.slot = 0;
        if (entry.text != nullptr)
            ShowBox(entry.text, kInfoCaption, MB_OK);
        return;
    }
}

void CBondDataReq::DispatchAnswer(const TradeEventRecord* record)
{
    // Events for other windows stop here. The tests of owner and manager also cover the routines
    // below, which use m_manager without testing it again.
    if (record == nullptr || m_owner == nullptr || m_manager == nullptr || record->window != GetOwnerHwnd())
        return;
    // OnTradeEvent has already turned away id 0. A direct caller has to do the same, because idle
    // slots hold 0 and would match.
    const unsigned id = record->requestId;
    switch (record->functionCode) {
    case RequestKindTextTable: DispatchTextAnswer(*record); break;
    case RequestKindQuote:
        if (id == m_quoteId) {
            // Cleared before the operation runs, so a quote requested from within OnQuoteAnswer
            // keeps its new id.
            m_quoteId = 0;
            OnQuoteAnswer(AnswerData(*record));
        }
        break;
    case RequestKindStockInterestList:
        if (id == m_watchListId) {
            // The slot still holds the id while the operation runs. If the answer is 7 and the
            // operation asks again as 8, the slot reads 8 afterwards and is left alone; otherwise
            // it is cleared.
            OnStockInterestList(AnswerData(*record));
            // Only while it still holds this answer's id: the operation may have asked again.
            if (m_watchListId == id)
                m_watchListId = 0;
        }
        break;
    case RequestKindStockInterestUpdate:
        if (id == m_watchUpdateId) {
            OnStockInterestUpdated(AnswerData(*record));
            if (m_watchUpdateId == id)
                m_watchUpdateId = 0;
        }
        break;
    case RequestKindErrorText: DispatchErrorAnswer(*record); break;
    default: break;
    }
}

bool CBondDataReq::ParseExpected(const TradeEventRecord& record, const char* function, CTextTable& table, bool append)
{
    return ParseTextAnswerOf(*m_manager, record, table, {function}, append);
}

// Matches the answer by request id first: the order, then the kinds answered in one piece, then
// the paged ones. The function number is checked only afterwards, by ParseExpected, so an answer
// of another function frees the slot but reaches no operation.
void CBondDataReq::DispatchTextAnswer(const TradeEventRecord& record)
{
    struct SPlainKind {
        unsigned CBondDataReq::*id;
        CTextTable CBondDataReq::*table;
        const char* function;
        void (CBondDataReq::*answered)();
    };
    static constexpr SPlainKind kPlain[] = {
        {&CBondDataReq::m_securityId, &CBondDataReq::m_securityTable, "410203", &CBondDataReq::OnSecurityInfoAnswer},
        {&CBondDataReq::m_maxQuantityId, &CBondDataReq::m_maxQuantityTable, "410410",
         &CBondDataReq::OnMaxQuantityAnswer},
        {&CBondDataReq::m_repoDaysId, &CBondDataReq::m_repoDaysTable, "410462", &CBondDataReq::OnRepoDaysAnswer},
        {&CBondDataReq::m_fundsId, &CBondDataReq::m_fundsTable, "410502", &CBondDataReq::OnFundsAnswer},
        {&CBondDataReq::m_positionsId, &CBondDataReq::m_positionsTable, "410504", &CBondDataReq::OnPositionsAnswer},
        {&CBondDataReq::m_issuesId, &CBondDataReq::m_issuesTable, "411549", &CBondDataReq::OnTodayIssuesAnswer},
    };
    static const SPagedKind kPaged[] = {
        {&CBondDataReq::m_positionDetailId, &CBondDataReq::m_positionDetailTable, &CBondDataReq::m_positionDetailCursor,
         "410503", &CBondDataReq::RequestPositionDetail, &CBondDataReq::OnPositionDetailAnswer},
        {&CBondDataReq::m_standardBondId, &CBondDataReq::m_standardBondTable, &CBondDataReq::m_standardBondCursor,
         "410574", &CBondDataReq::RequestStandardBonds, &CBondDataReq::OnStandardBondsAnswer},
        {&CBondDataReq::m_unexpiredRepoId, &CBondDataReq::m_unexpiredRepoTable, &CBondDataReq::m_unexpiredRepoCursor,
         "410545", &CBondDataReq::RequestUnexpiredRepos, &CBondDataReq::OnUnexpiredReposAnswer},
    };

    const unsigned id = record.requestId;
    if (id == m_orderId) {
        HandleOrderAnswer(record);
        return;
    }
    for (const SPlainKind& kind : kPlain) {
        if (this->*kind.id != id)
            continue;
        // Freed before parsing, so the operation may send the same kind again, and an unreadable
        // answer does not leave the slot occupied.
        this->*kind.id = 0;
        if (ParseExpected(record, kind.function, this->*kind.table, false))
            (this->*kind.answered)();
        return;
    }
    for (const SPagedKind& kind : kPaged) {
        // HandlePage dereferences the table, so a slot whose table has not been created yet is
        // passed over.
        if (this->*kind.id == id && this->*kind.table) {
            HandlePage(kind, record);
            return;
        }
    }
    // No slot holds the id: a late answer of a request replaced since.
}

// Appends one page and either asks for the next or reports the end. With pages of 100, the first
// leaves 101 rows and asks on; 40 more make 141, 140 % 100 is 40, and the answer operation runs
// once with all 140 data rows.
void CBondDataReq::HandlePage(const SPagedKind& kind, const TradeEventRecord& record)
{
    // Has to be 0 before the next page is asked for: the test after requestPage takes a non-zero
    // id as the sign that the request went out, and a request that returns early leaves the slot
    // untouched.
    this->*kind.id = 0;
    CTextTable& table = *(this->*kind.table);
    // Taken before the parse appends to the table; 0 tells NextPageCursor that the page brings the
    // title row too.
    const int rowsBefore = table.GetRowCount();
    // A page that cannot be read ends nothing: the window asks again (its refresh) when it wants.
    if (!ParseExpected(record, kind.function, table, true))
        return;
    if (const std::optional<std::string> next = NextPageCursor(rowsBefore, table, kPageRows, this->*kind.cursor)) {
        (this->*kind.requestPage)(next->c_str());
        if (this->*kind.id != 0)
            return;
        // The next page could not be sent: what is in is the answer.
    }
    (this->*kind.answered)();
}

void CBondDataReq::HandleOrderAnswer(const TradeEventRecord& record)
{
    m_orderId = 0;
    // The answer lives only in this local table. OnOrderAnswer gets no data from it, and the
    // contract number appears in the box alone.
    CTextTable table(kTableBlock);
    // An answer with only the title row has a row count of 1 and is dropped: no box and no
    // OnOrderAnswer, though the order slot is already free.
    if (!ParseExpected(record, "410411", table, false) || table.GetRowCount() <= kFirstRow)
        return;
    const char* ordersno = table.GetValue(kFirstRow, "ordersno");
    ShowBox(std::string("委托已提交，合同号是") + (ordersno != nullptr ? ordersno : "") + "。", kPromptCaption,
            MB_ICONINFORMATION);
    OnOrderAnswer();
}

// Frees the slot that the refused request held. A refused page of a long query does not call the
// answer operation either; the rows of the earlier pages stay in the table.
void CBondDataReq::DispatchErrorAnswer(const TradeEventRecord& record)
{
    if (record.data == nullptr)
        return;
    const unsigned id = record.requestId;
    for (unsigned* slot :
         {&m_orderId, &m_quoteId, &m_securityId, &m_maxQuantityId, &m_repoDaysId, &m_standardBondId, &m_unexpiredRepoId,
          &m_fundsId, &m_positionsId, &m_issuesId, &m_positionDetailId, &m_watchListId, &m_watchUpdateId}) {
        // Slots are compared by id, and the address of the matching one then tells whether it was
        // the order.
        if (*slot != id)
            continue;
        *slot = 0;
        // Only the order's refusal is the investor's to read; the queries' errors are silent.
        if (slot == &m_orderId)
            ShowBox(kOrderErrorPrefix + ErrorReasonText(record), kPromptCaption, MB_ICONWARNING);
        return;
    }
}

void CBondDataReq::ShowBox(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetOwnerHwnd(), text, caption, type);
}
