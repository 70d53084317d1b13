/*
 * Keeps fixed-width text fields in one byte array and joins them into the terminal text of a
 * request. TakeFromChannel starts the record afresh, SetFundAccount adds the account, and
 * BuildTerminalText reads the fields and writes the time stamp back. That order matters, because a
 * new channel record overwrites what was set before.
 */
#include "Business/Corvana/Requests/CTerminalRecord.h"

#include "Common/Records/TerminalText.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>

namespace {

// A writable view into the record, not a copy. The field must end within the 333 bytes, as subspan
// does not test it.
std::span<BYTE> FieldOf(std::span<BYTE> bytes, const terminal_field::Field& field)
{
    return bytes.subspan(field.offset, field.size);
}

}  // namespace

void CTerminalRecord::TakeFromChannel(std::span<const BYTE, kTerminalInfoSize> channelRecord,
                                      std::string_view loginVersion)
{
    m_bytes.fill(0);
    std::copy(channelRecord.begin(), channelRecord.end(), m_bytes.begin());
    // Must follow the copy, which would otherwise put the channel's own version back.
    SetText(terminal_field::kVersion, loginVersion);
}

std::string CTerminalRecord::Text(const terminal_field::Field& field) const
{
    return GetRecordText(std::span<const BYTE>(m_bytes).subspan(field.offset, field.size));
}

void CTerminalRecord::SetText(const terminal_field::Field& field, std::string_view text)
{
    PutRecordText(FieldOf(m_bytes, field), text);
}

// The field starts at byte 288, inside the 302 bytes taken from the channel, so until this call it
// still shows channel data.
void CTerminalRecord::SetFundAccount(std::int64_t fundAccount)
{
    SetText(terminal_record_field::kFundAccount, std::to_string(fundAccount));
}

std::string BuildTerminalText(CTerminalRecord* record, const SYSTEMTIME& now)
{
    using namespace terminal_field;
    using terminal_record_field::kAccount;
    using terminal_record_field::kFundAccount;
    using terminal_record_field::kFurther;
    using terminal_record_field::kTimeStamp;
    // An otherwise empty record takes the place of a null one, so both cases run through the same
    // code below.
    CTerminalRecord none;
    none.SetText(kType, "PC");
    const CTerminalRecord& r = record != nullptr ? *record : none;
    const auto text = [&r](const terminal_field::Field& field) { return r.Text(field); };

    const std::string type = text(kType), iip = text(kInternetAddress), port = text(kInternetPort),
                      lip = text(kLocalAddress), mac = text(kCardAddress), disk = text(kDiskSerial),
                      name = text(kComputerName), cpu = text(kProcessorId), volume = text(kVolumeText),
                      serial = text(kVolumeSerial);
    std::string out = TerminalMachineText({type, iip, port, lip, mac, disk, name, cpu, volume, serial});

    // Empty values are skipped along with their separator. With application id "A1", no version,
    // fund account "880012" and no account, the tail reads "@A1;880012;OS=" before the time.
    const auto tail = [&out](std::string_view separator, const std::string& value) {
        if (!value.empty())
            (void)AppendTerminalPiece(out, separator, value);
    };
    tail("@", text(kApplicationId));
    tail(";", text(kVersion));
    tail(";", text(kFundAccount));
    // Every head carries the ";OS=" key, with the account or without a value.
    (void)AppendTerminalPiece(out, ";OS=", text(kAccount));
    tail(";", text(kFurther));

    const std::string stamp = TerminalTimeStamp(now);
    // The record gets the stamp even if the text has no room left for it.
    if (record != nullptr)
        record->SetText(kTimeStamp, stamp);
    (void)AppendTerminalPiece(out, ";", stamp);
    return out;
}
