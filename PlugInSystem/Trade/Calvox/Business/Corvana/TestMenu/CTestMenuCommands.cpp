/*
 * Turns a menu command into one request buffer and passes it to the send link. Run takes the
 * current account, lets a CDataPacketHelper build the text or record that belongs to the command,
 * then cancels the pending request and sends the new one. A command that yields no buffer ends in
 * false before anything is cancelled or sent.
 */
#include "Business/Corvana/TestMenu/CTestMenuCommands.h"

#include "Business/Corvana/TestMenu/CDataPacketHelper.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"

#include <utility>

CTestMenuCommands::CTestMenuCommands(STestMenuLinks links, STestMenuSettings settings)
    : m_links(std::move(links)), m_settings(std::move(settings))
{
}

const std::vector<STestMenuEntry>& CTestMenuCommands::Entries()
{
    // The stock-information and quote-record commands are not listed here, though Run accepts
    // both.
    static const std::vector<STestMenuEntry> entries = {
        {"条件单交易权限查询", kRiskRightsQuery, false}, {"资金账号权限查询", kAccountRightsQuery, false},
        {"资金账号权限添加", kAddAccountRight, false},   {"基金申购", kFundPurchase, true},
        {"基金公司查询", kFundCompanies, true},          {"基金行情", kFundQuotes, true},
    };
    return entries;
}

bool CTestMenuCommands::Run(int command, unsigned* requestId, HWND replyWnd)
{
    const SAccountInfo* account = m_links.currentAccount ? m_links.currentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    // The buffer belongs to this helper, so the helper has to live until send has returned.
    CDataPacketHelper helper(account, requestId, replyWnd, m_settings);
    BYTE* buffer = nullptr;
    int length = 0;
    int functionCode = RequestKindTextTable;
    switch (command) {
    case kRiskRightsQuery:
        length = helper.BuildRiskConfirmRequest(&buffer, m_settings.customerNumber, kRiskSerial);
        break;
    case kAccountRightsQuery: length = helper.BuildAccountRightsQuery(&buffer, account->FundAccount(0)); break;
    case kAddAccountRight: length = helper.BuildAddAccountRight(&buffer, account->FundAccount(0)); break;
    case kFundCompanies: length = helper.BuildFundCompanyQuery(&buffer); break;
    case kFundQuotes: length = helper.BuildFundQuoteQuery(&buffer); break;
    case kStockInfo: {
        int index = -1;
        std::string code;
        // A cancelled dialog or an index outside the records leaves length at 0, and the check
        // after the switch then ends the run.
        if (!m_links.askStock || !m_links.askStock(*account, index, code) || index < 0 ||
            index >= account->RecordCount())
            break;
        const SKyvernAccountRecord record = account->LoginRecord(index);
        length = helper.BuildStockInfoQuery(&buffer, record.marketCode, record.shareholderAccount,
                                            std::to_string(record.fundAccount), code);
        break;
    }
    case kQuoteRecord:
        length = helper.BuildQuoteRecord(&buffer, "SHHQ", "600000");
        // The quote record is the one request here that does not go out under the text-table kind.
        functionCode = kQuoteFunctionCode;
        break;
    default: break;  // the fund purchase entry, among others, has no request yet
    }
    if (length <= 0 || buffer == nullptr || !m_links.send)
        return false;
    // Cancelling comes after the build has succeeded, so a failed or abandoned command leaves the
    // pending request running. An id of 0 means nothing is pending.
    if (requestId != nullptr && *requestId != 0 && m_links.cancel)
        m_links.cancel(requestId);
    return m_links.send(requestId, functionCode, buffer, static_cast<unsigned>(length));
}
