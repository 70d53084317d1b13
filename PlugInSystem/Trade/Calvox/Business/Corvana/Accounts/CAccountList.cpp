/*
 * Keeps the session's account records as owned pointers in a vector, beside one current index. Add
 * and MergeShareholderList build a complete new record first and put it into the vector as their
 * last step, so running out of memory leaves the old list as it was. Replacing or erasing an entry
 * destroys the old record, which ends every pointer that At or Current gave out for it. The
 * credentials alone are written into the existing record.
 */
#include "Business/Corvana/Accounts/CAccountList.h"

#include "Business/Corvana/Accounts/SLoginParam.h"
#include "Common/Request/CTextTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

namespace {

// The space keeps different pairs apart when the codes hold none themselves: "1" with "23" gives
// "1 23", "12" with "3" gives "12 3".
std::string PairKey(std::string_view market, std::string_view secuid)
{
    std::string key(market);
    key += ' ';
    key += secuid;
    return key;
}

// A missing cell reads as an empty text. The view points into the table and must not outlive it.
std::string_view Cell(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

SAccountInfo* CAccountList::Current() const
{
    return At(m_current);
}

SAccountInfo* CAccountList::At(int index) const
{
    // The cast turns -1 into 4294967295, so one comparison rejects negative and too large indexes
    // alike.
    if (static_cast<unsigned>(index) >= m_accounts.size())
        return nullptr;
    return m_accounts[static_cast<std::size_t>(index)].get();
}

CAccountList::SAdded CAccountList::Add(const SLoginParam& login, std::span<const SKyvernAccountRecord> records)
{
    try {
        auto account = std::make_unique<SAccountInfo>(static_cast<int>(records.size()));
        account->SetLoginFields(login.LoginKind(), login.Account(), login.Password());
        for (std::size_t i = 0; i < records.size(); ++i)
            account->SetLoginRecord(static_cast<int>(i), records[i]);
        for (std::size_t i = 0; i < m_accounts.size(); ++i) {
            // Compares the stored account bytes of both records, not the login's text, so both
            // sides have the form the record gives them.
            if (m_accounts[i]->AccountTextBytes() == account->AccountTextBytes()) {
                m_accounts[i] = std::move(account);
                return {AddOutcome::Replaced, static_cast<int>(i)};
            }
        }
        m_accounts.push_back(std::move(account));
        m_current = Count() - 1;
        return {AddOutcome::Appended, m_current};
    } catch (const std::bad_alloc&) {
        // The default result is Failed with index -1.
        return {};
    }
}

bool CAccountList::MergeShareholderList(const CTextTable& answer, int index)
{
    const SAccountInfo* a = At(index);
    // Row 0 holds the titles, so 4 rows mean 3 accounts. A number equal to the record's own ends
    // the merge before any pair is compared.
    if (a == nullptr || answer.GetRowCount() - 1 == a->RecordCount())
        return false;
    try {
        // The pairs the record has, and the distinct pairs of the record and the answer.
        std::unordered_set<std::string> own;
        for (int i = 0; i < a->RecordCount(); ++i) {
            const SKyvernAccountRecord r = a->LoginRecord(i);
            own.insert(PairKey(r.marketCode, r.shareholderAccount));
        }
        // Starting from the record's own pairs makes the set's size the final number of records.
        // With A and B in the record and A, C, C, D in the answer it is 4.
        std::unordered_set<std::string> distinct = own;
        for (int row = 1; row < answer.GetRowCount(); ++row)
            distinct.insert(PairKey(Cell(answer, row, "market"), Cell(answer, row, "secuid")));
        const int count = static_cast<int>(distinct.size());
        if (count <= 0 || count > kMaxShareholderAccounts || count <= a->RecordCount())
            return false;

        // The copy has room for all the accounts, while the old record stays in the list until the
        // copy is filled.
        auto b = std::make_unique<SAccountInfo>(*a, count);
        // The fields not read from the answer, such as the fund account and the certificate, come
        // from the first login record; without one they keep their defaults.
        SKyvernAccountRecord model;
        if (a->RecordCount() > 0)
            model = a->LoginRecord(0);
        // New accounts go behind the existing ones: in the example above C takes index 2 and D
        // index 3. The loop's limit keeps the writes below count.
        int next = a->RecordCount();
        // A pair the answer repeats takes one record: it counted once above, so a second copy
        // would take the place of a later new account.
        std::unordered_set<std::string> taken = own;
        for (int row = 1; row < answer.GetRowCount() && next < count; ++row) {
            const std::string_view market = Cell(answer, row, "market");
            const std::string_view secuid = Cell(answer, row, "secuid");
            if (!taken.insert(PairKey(market, secuid)).second)
                continue;
            // The login record's fields cut the texts: market 1, secuid 10, names 20 bytes.
            SKyvernAccountRecord r;
            r.marketCode = std::string(market);
            r.shareholderAccount = std::string(secuid);
            r.shareholderName = std::string(Cell(answer, row, "name"));
            r.customerName = r.shareholderName;
            // strtoll needs a terminated text, hence the temporary string. An empty or non-numeric
            // cell gives 0.
            r.customerId = std::strtoll(std::string(Cell(answer, row, "custid")).c_str(), nullptr, 10);
            r.fundAccount = model.fundAccount;
            r.customerCert = model.customerCert;
            r.text220 = model.text220;
            r.text229 = model.text229;
            r.text238 = model.text238;
            r.text303 = model.text303;
            b->SetLoginRecord(next++, r);
        }
        // This destroys the record that a points to, so a must not be used afterwards.
        m_accounts[static_cast<std::size_t>(index)] = std::move(b);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CAccountList::SetCurrent(int index)
{
    if (static_cast<unsigned>(index) >= m_accounts.size())
        return false;
    m_current = index;
    return true;
}

void CAccountList::Clear()
{
    m_accounts.clear();
    m_current = 0;
}

void CAccountList::RemoveLogin(int index, int previousIndex)
{
    if (static_cast<unsigned>(index) >= m_accounts.size())
        return;
    // Removing index 1 when 3 was current before gives 2, the same account at its new place. A
    // previous index in front of the removed one needs no shift.
    m_accounts.erase(m_accounts.begin() + index);
    // The accounts behind the removed one moved up by one.
    m_current = previousIndex > index ? previousIndex - 1 : previousIndex;
    // Needed when the removed record was the last one and also the previous current one: index 2
    // of 3 becomes 1. For an emptied list the maximum turns -1 into 0.
    if (m_current >= Count())
        m_current = std::max(Count() - 1, 0);
}

void CAccountList::UpdateCurrentCredentials(const char* custCert, const char* password)
{
    SAccountInfo* account = Current();
    if (account == nullptr)
        return;
    // The caller's texts are read only as far as their fields reach.
    constexpr std::size_t kPasswordBytes = 30;
    constexpr std::size_t kCertBytes = 129;
    // Null is passed on as an empty text and does not leave the old password standing.
    account->SetPassword(password != nullptr ? std::string_view(password, ::strnlen(password, kPasswordBytes)) : "");
    account->SetCustomerCertOfAll(custCert != nullptr ? std::string_view(custCert, ::strnlen(custCert, kCertBytes))
                                                      : "");
}
