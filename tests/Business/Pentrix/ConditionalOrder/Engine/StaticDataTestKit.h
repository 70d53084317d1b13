/*
 * Lays out static-data answers byte by byte at fixed little-endian offsets, for tests that feed
 * them to a parser. CodeRecord and OpeningBytes each make one record, and StaticAnswer puts a
 * 45-byte head in front of any number of them.
 */
#pragma once

// The market static data as the server sends it in answers 503: code-table and opening records
// and the answer around them.
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <cstring>
#include <string>
#include <vector>

namespace static_data_test {

inline constexpr DWORD kSH = MarketWord("SHHQ");
inline constexpr DWORD kSZ = MarketWord("SZHQ");
// Only bits 24 to 31 reach a record: bit 28 is written as 0x10 and bit 29 as 0x20.
inline constexpr DWORD kRiskBit28 = 1u << 28, kRiskBit29 = 1u << 29;

struct SStaticCode {
    DWORD id;
    DWORD type;
    const char* code;
    const char* name;
    DWORD minimum = kCodeRecordMinimum;
    DWORD riskBits = 0;
};

inline std::vector<BYTE> CodeRecord(const SStaticCode& c)
{
    std::vector<BYTE> record(kCodeTableRecordSize, 0);
    le::Put32(record.data(), c.id);
    le::Put32(record.data() + 4, c.type);
    // Copied without terminator, as the record is zeroed; the code has 13 bytes before the name at
    // 21.
    std::memcpy(record.data() + 8, c.code, std::strlen(c.code));
    const std::string name = plat::Utf8ToGbk(c.name);
    // The GBK form, not the UTF-8 one, must fit the 21 bytes before offset 42.
    std::memcpy(record.data() + 21, name.data(), name.size());
    le::Put32(record.data() + 42, c.minimum);
    // The risk bits lie in byte 47, past the value at 42-45.
    record[47] = static_cast<BYTE>(c.riskBits >> 24);
    return record;
}

inline std::vector<BYTE> OpeningBytes(DWORD id, float preClose)
{
    std::vector<BYTE> record(kOpeningRecordSize, 0);
    le::Put32(record.data(), id);
    std::memcpy(record.data() + 4, &preClose, 4);
    return record;
}

inline std::vector<BYTE> StaticAnswer(DWORD market, WORD kind, DWORD date,
                                      const std::vector<std::vector<BYTE>>& records, BYTE content = 1,
                                      DWORD count = ~0u)
{
    std::vector<BYTE> answer(45, 0);
    le::Put32(answer.data(), market);
    le::Put16(answer.data() + 4, kind);
    answer[6] = content;
    // The default ~0u writes the true record count; another value lets the head disagree with the
    // records.
    le::Put32(answer.data() + 9, count == ~0u ? static_cast<DWORD>(records.size()) : count);
    le::Put32(answer.data() + 13, date);
    for (int i = 0; i < 16; ++i)
        answer[17 + i] = static_cast<BYTE>(0xA0 + i);
    for (const auto& record : records)
        answer.insert(answer.end(), record.begin(), record.end());
    return answer;
}

}  // namespace static_data_test
