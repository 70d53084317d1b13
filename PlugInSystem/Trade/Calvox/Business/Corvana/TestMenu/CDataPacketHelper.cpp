/*
 * Builds request packets for the test menu and shows the answer to one of them. The constructor
 * writes the account's head once; the text requests then pass through BuildText, which lays that
 * head over the front of a fresh buffer, while the quote record is built without it. All builders
 * share m_buffer, so a packet handed out is good only until the next build or the helper's end.
 * ShowAnswer takes the stock query's answer, parses it into a table and puts its values in a
 * message box.
 */
#include "Business/Corvana/TestMenu/CDataPacketHelper.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Requests/CRequestSender.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A risk-confirmation request goes to the exchange's gateway, which reads its own prefix
// before the function number.
constexpr std::string_view kRiskGatewayPrefix = "XP=02&";

// A column that isn't there comes back as null, which must not reach the std::string constructor;
// it becomes an empty text.
std::string Value(const CTextTable& table, int row, const char* name)
{
    const char* value = table.GetValue(row, name);
    return value != nullptr ? value : "";
}

}  // namespace

CDataPacketHelper::CDataPacketHelper(const SAccountInfo* account, unsigned* requestId, HWND replyWnd,
                                     STestMenuSettings settings)
    : m_requestId(requestId), m_replyWnd(replyWnd), m_settings(std::move(settings))
{
    // Without an account record the head isn't written, yet the builders still work and send
    // whatever m_head holds from its initialisation.
    if (account == nullptr || account->RecordCount() < 1)
        return;
    // Only the first login record is used, even if the account has several.
    const SKyvernAccountRecord record = account->LoginRecord(0);
    SBizRequestHead head;
    head.customerId = record.customerId;
    head.branchCode = record.branchCode;
    head.password = account->Password();
    head.customerCert = record.customerCert;
    // The test head carries the fixed MAC text where a real one carries the terminal's, and
    // no network address.
    head.terminalText = m_settings.macText;
    WriteBizRequestHead(head, std::span<BYTE, kBizHeadFieldsSize>(m_head));
}

CDataPacketHelper::~CDataPacketHelper()
{
    // The head holds the account's password.
    std::fill(m_head.begin(), m_head.end(), BYTE{0});
    // The last packet built may still contain a copy of the head, so wiping m_head alone would
    // leave the password in memory.
    std::fill(m_buffer.begin(), m_buffer.end(), BYTE{0});
}

int CDataPacketHelper::BuildText(BYTE** out, const std::string& text)
{
    // Wiped before the assignment, because that may release the old storage with the password
    // still in it.
    std::fill(m_buffer.begin(), m_buffer.end(), BYTE{0});
    m_buffer = MakeTextRequestBuffer(text);
    // The head overwrites the start of the new buffer, so MakeTextRequestBuffer must return at
    // least as many bytes as m_head has; there is no check here.
    std::copy(m_head.begin(), m_head.end(), m_buffer.begin());
    // The caller gets a pointer into m_buffer and must not free it. With a null out the packet is
    // still built and its length returned.
    if (out != nullptr)
        *out = m_buffer.data();
    return static_cast<int>(m_buffer.size());
}

int CDataPacketHelper::BuildFundCompanyQuery(BYTE** out)
{
    return BuildText(out, CRequestSender::OneRowText("417416", {{"tacode", ""}, {"count", "100"}}));
}

int CDataPacketHelper::BuildFundQuoteQuery(BYTE** out)
{
    // The empty fields are sent as well, so the request names every column and sets only qryflag
    // and count.
    return BuildText(out, CRequestSender::OneRowText("410810", {{"tacode", ""},
                                                                {"ofcode", ""},
                                                                {"protype", ""},
                                                                {"risklevel", ""},
                                                                {"investmentperiod", ""},
                                                                {"investmenttype", ""},
                                                                {"exincometype", ""},
                                                                {"qryflag", "1"},
                                                                {"count", "100"},
                                                                {"poststr", ""}}));
}

int CDataPacketHelper::BuildAccountRightsQuery(BYTE** out, std::int64_t fundId)
{
    const std::string id = std::to_string(fundId);
    return BuildText(out, CRequestSender::OneRowText("410330", {{"fundid", id}}));
}

int CDataPacketHelper::BuildAddAccountRight(BYTE** out, std::int64_t fundId)
{
    const std::string id = std::to_string(fundId);
    // Uses its own function number, 410331, next to the query's 410330, and names the one right
    // "0J" for the given fund id.
    return BuildText(out, CRequestSender::OneRowText("410331", {{"fundid", id}, {"rightid", "0J"}, {"action", "A"}}));
}

int CDataPacketHelper::BuildStockInfoQuery(BYTE** out, std::string_view market, std::string_view secuid,
                                           std::string_view fundId, std::string_view stockCode)
{
    // The one request whose answer ShowAnswer displays: the number here has to stay the same as
    // the one compared there. Price and quantity are sent as zeros.
    return BuildText(out, CRequestSender::OneRowText("410409", {{"market", market},
                                                                {"secuid", secuid},
                                                                {"fundid", fundId},
                                                                {"stkcode", stockCode},
                                                                {"price", "0.0"},
                                                                {"qty", "0"}}));
}

int CDataPacketHelper::BuildRiskConfirmRequest(BYTE** out, std::string_view customerNumber, std::string_view serial)
{
    // The prefix has to come first, so the text starts with "XP=02&" and the row is appended after
    // it. The function number then appears twice, as the request's function and again in p_gnbh; a
    // change must touch both.
    std::string text(kRiskGatewayPrefix);
    text += CRequestSender::OneRowText("15420502", {{"p_gybh", m_settings.operatorNumber},
                                                    {"p_gymm", m_settings.operatorPassword},
                                                    {"p_czzd", m_settings.siteAddress},
                                                    {"p_gnbh", "15420502"},
                                                    {"p_kzcs", ""},
                                                    {"ygbh", "7"},
                                                    {"sfbd", "0"},
                                                    {"khbh", customerNumber},
                                                    {"cpdm", "300094"},
                                                    {"qdbhs", ""},
                                                    {"splx", ""},
                                                    {"dzxs", ""},
                                                    {"zsqx", ""},
                                                    {"syqx", ""},
                                                    {"dzdw", "3"},
                                                    {"dzsl", "1"},
                                                    {"cpdj", "0"},
                                                    {"sfdj", "0"},
                                                    {"sfjg", "0"},
                                                    {"fxqrlsh", serial},
                                                    {"xywbdm", ""},
                                                    {"signtype", ""},
                                                    {"version", ""},
                                                    {"jsons", ""}});
    const int length = BuildText(out, text);
    // This clears only the local text. The packet in m_buffer keeps its copy, which the caller
    // still needs, until the next build or the destructor wipes it.
    std::fill(text.begin(), text.end(), '\0');  // it held the operator's password
    return length;
}

int CDataPacketHelper::BuildQuoteRecord(BYTE** out, std::string_view marketWord, std::string_view code)
{
    // Cleared first because assign may reuse the storage and set only the first kQuoteRecordSize
    // bytes, leaving the rest of a longer packet, head included, behind in it.
    std::fill(m_buffer.begin(), m_buffer.end(), BYTE{0});
    m_buffer.assign(kQuoteRecordSize, BYTE{0});
    // The four characters in memory order are the little-endian word.
    std::memcpy(m_buffer.data(), marketWord.data(), std::min<std::size_t>(marketWord.size(), 4));
    // The code starts at byte 4 whatever the length of the market word. Both copies are capped at
    // their field's size and shorter input leaves zeros: a two-character market word fills bytes 0
    // and 1, and bytes 2 and 3 stay 0.
    std::memcpy(m_buffer.data() + 4, code.data(), std::min(code.size(), kQuoteCodeSize));
    if (out != nullptr)
        *out = m_buffer.data();
    return kQuoteRecordSize;
}

void CDataPacketHelper::ShowAnswer(const TradeEventRecord* record)
{
    // The text offset is cast to signed so that a negative dataLength fails the test; compared as
    // unsigned it would become a huge number and pass. A length equal to the offset means there is
    // no text and is refused too.
    if (record == nullptr || record->functionCode != RequestKindTextTable || record->data == nullptr ||
        record->dataLength <= static_cast<std::int32_t>(kTextAnswerTextOffset))
        return;
    std::string function;
    CTextTable table;
    if (!ParseAnswerBody(record->data, &function, &table, FALSE))
        return;
    // Answers to the other requests parse just as well but have different columns, so they are
    // dropped without a message.
    if (!plat::EqualsNoCase(function, "410409"))
        return;
    // The values are read from row 1, so a table with only row 0 has no stock in it.
    if (table.GetRowCount() < 2) {
        (void)plat::MessageBox(kNullHwnd, "未能查到相应股票信息！", "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The full name is preferred; a missing column and an empty value both come back as "" and
    // lead to the short name.
    std::string name = Value(table, 1, "stkfullname");
    if (name.empty())
        name = Value(table, 1, "stkname");
    // A value the answer lacks shows as nothing after its label, so the box always has the same
    // six lines.
    const std::string text = "股票名称：" + name + " \r\n股票代码：" + Value(table, 1, "stkcode") + " \r\n证券可用" +
                             Value(table, 1, "stkavl") + "\r\n涨停价：" + Value(table, 1, "upprice") + "\r\n跌停价：" +
                             Value(table, 1, "downprice") + "\r\n最新价：" + Value(table, 1, "lastprice") + "\r\n";
    (void)plat::MessageBox(kNullHwnd, text, "", MB_OK | MB_ICONINFORMATION);
}
