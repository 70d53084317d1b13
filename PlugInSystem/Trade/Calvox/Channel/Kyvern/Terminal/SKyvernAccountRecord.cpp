/*
 * Translates account records between raw bytes and strings and integers. ForEachText holds the
 * text fields for both directions, while the two integers are handled separately.
 * ChannelLostFundAccount bypasses the struct and reads the raw record.
 */
#include "Channel/Kyvern/Terminal/SKyvernAccountRecord.h"

#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Record is const when writing and mutable when reading; a text added here takes part in both
// directions.
template <typename Record, typename Visit> void ForEachText(Record& r, Visit visit)
{
    using namespace account_field;
    visit(kMarketCode, r.marketCode);
    visit(kShareholderAccount, r.shareholderAccount);
    visit(kShareholderName, r.shareholderName);
    visit(kCustomerName, r.customerName);
    visit(kBranchCode, r.branchCode);
    visit(kCustomerCert, r.customerCert);
    visit(kText220, r.text220);
    visit(kText229, r.text229);
    visit(kText238, r.text238);
    visit(kText303, r.text303);
}

}  // namespace

bool ReadAccountRecord(std::span<const BYTE> in, SKyvernAccountRecord& out)
{
    // On a short input out keeps its old values.
    if (in.size() < kAccountRecordSize)
        return false;
    ForEachText(out, [&](const account_field::Field& f, std::string& text) {
        text = GetRecordText(in.subspan(f.offset, f.size));
    });
    out.fundAccount = static_cast<std::int64_t>(le::Get64(in.data() + account_field::kFundAccount));
    out.customerId = static_cast<std::int64_t>(le::Get64(in.data() + account_field::kCustomerId));
    return true;
}

void WriteAccountRecord(const SKyvernAccountRecord& record, std::span<BYTE, kAccountRecordSize> out)
{
    // Bytes outside the listed fields, such as 70 to 81 and 336 to 413, stay zero, so reading a
    // record and writing it back does not preserve them.
    std::fill(out.begin(), out.end(), BYTE{0});
    ForEachText(record, [&](const account_field::Field& f, const std::string& text) {
        PutRecordText(out.subspan(f.offset, f.size), text);
    });
    le::Put64(out.data() + account_field::kFundAccount, static_cast<std::uint64_t>(record.fundAccount));
    le::Put64(out.data() + account_field::kCustomerId, static_cast<std::uint64_t>(record.customerId));
}

std::int64_t ChannelLostFundAccount(std::span<const BYTE> record, std::string_view brokerId)
{
    if (record.size() < kAccountRecordSize)
        return 0;
    // In this build the number's 32 bytes overlap the market code, shareholder account and
    // shareholder name, so it is taken from the raw bytes and not from those fields.
    if (brokerId == kBrokerIdPlrh) {
        const std::string text = GetRecordText(record.subspan(0, account_field::kLeadingText.size));
        return std::strtoll(text.c_str(), nullptr, 10);
    }
    return static_cast<std::int64_t>(le::Get64(record.data() + account_field::kFundAccount));
}
