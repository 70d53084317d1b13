/*
 * Converts account records between raw bytes and SKyvernAccountRecord, with a layout table saying
 * where each field sits. One list of text fields drives both directions, while the two 64-bit
 * integers are handled separately. The record functions apply the field functions to the 414-byte
 * answer layout.
 */
#include "Common/Records/SKyvernAccountRecord.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>

namespace {

// Record is deduced as const for writing and non-const for reading, so both directions visit the
// same fields. A text field missing here would be neither read nor written.
template <typename Record, typename Visit>
void ForEachLayoutText(const SAccountRecordLayout& layout, Record& r, Visit visit)
{
    visit(layout.marketCode, r.marketCode);
    visit(layout.shareholderAccount, r.shareholderAccount);
    visit(layout.shareholderName, r.shareholderName);
    visit(layout.customerName, r.customerName);
    visit(layout.branchCode, r.branchCode);
    visit(layout.customerCert, r.customerCert);
    visit(layout.text220, r.text220);
    visit(layout.text229, r.text229);
    visit(layout.text238, r.text238);
    visit(layout.text303, r.text303);
}

}  // namespace

bool ReadAccountFields(const SAccountRecordLayout& layout, std::span<const BYTE> in, SKyvernAccountRecord& out)
{
    // Checked before the first assignment, so a short input leaves out unchanged.
    if (in.size() < layout.size)
        return false;
    ForEachLayoutText(layout, out, [&](const account_field::Field& f, std::string& text) {
        text = GetRecordText(in.subspan(f.offset, f.size));
    });
    out.fundAccount = static_cast<std::int64_t>(le::Get64(in.data() + layout.fundAccount));
    out.customerId = static_cast<std::int64_t>(le::Get64(in.data() + layout.customerId));
    return true;
}

void WriteAccountFields(const SAccountRecordLayout& layout, const SKyvernAccountRecord& record, std::span<BYTE> out)
{
    if (out.size() < layout.size)
        return;
    ForEachLayoutText(layout, record, [&](const account_field::Field& f, const std::string& text) {
        PutRecordText(out.subspan(f.offset, f.size), text);
    });
    le::Put64(out.data() + layout.fundAccount, static_cast<std::uint64_t>(record.fundAccount));
    le::Put64(out.data() + layout.customerId, static_cast<std::uint64_t>(record.customerId));
}

bool ReadAccountRecord(std::span<const BYTE> in, SKyvernAccountRecord& out)
{
    return ReadAccountFields(kAccountRecordLayout, in, out);
}

void WriteAccountRecord(const SKyvernAccountRecord& record, std::span<BYTE, kAccountRecordSize> out)
{
    // WriteAccountFields skips the gaps between fields, such as bytes 70 to 81, so they must be
    // cleared first.
    std::fill(out.begin(), out.end(), BYTE{0});
    WriteAccountFields(kAccountRecordLayout, record, out);
}
