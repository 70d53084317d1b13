#pragma once

// The logged-in fund accounts of the session, in the order of their first logins, one of them
// current. A record is never edited in place but for its credentials: a second login of the
// same account text and the shareholder-list merge replace it whole, so readers must not keep
// a record across either. UI thread; no lock.
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"

#include <memory>
#include <span>
#include <vector>

class CTextTable;
class SLoginParam;

class CAccountList {
public:
    // A shareholder list with more distinct accounts than this is not merged.
    static constexpr int kMaxShareholderAccounts = 1000;

    enum class AddOutcome { Appended, Replaced, Failed };
    struct SAdded {
        AddOutcome outcome = AddOutcome::Failed;
        int index = -1;  // where the record now stands
    };

    // Null when the list is empty or the current index is not inside it.
    [[nodiscard]] SAccountInfo* Current() const;
    [[nodiscard]] int CurrentIndex() const { return m_current; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_accounts.size()); }
    [[nodiscard]] SAccountInfo* At(int index) const;

    // A new record from the login's kind, account text and password and one login record per
    // answer record. It replaces the record of the same account text (exact bytes), the
    // current index staying; else it is appended and becomes current. Failed (list unchanged)
    // when memory runs out.
    SAdded Add(const SLoginParam& login, std::span<const SKyvernAccountRecord> records);

    // Takes the shareholder-list answer (row 0 the titles; market, secuid, name, custid) into
    // the record at index (the current one without): the accounts it does not have yet become
    // new login records. True when the record was replaced.
    bool MergeShareholderList(const CTextTable& answer) { return MergeShareholderList(answer, m_current); }
    bool MergeShareholderList(const CTextTable& answer, int index);

    // False (nothing changed) for an index outside the list.
    bool SetCurrent(int index);
    void Clear();
    // Undoes a login: the record it put at index goes, and the account that was current before
    // (at previousIndex then) is current again.
    void RemoveLogin(int index, int previousIndex);

    // In the current record: the password (cut to 30 bytes) and, in every login record, the
    // certificate (read from at most 129 bytes of custCert, cut to 128).
    void UpdateCurrentCredentials(const char* custCert, const char* password);

private:
    std::vector<std::unique_ptr<SAccountInfo>> m_accounts;
    int m_current = 0;
};
