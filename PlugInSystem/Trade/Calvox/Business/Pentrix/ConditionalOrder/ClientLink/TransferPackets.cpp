/*
 * Reads the requests of a market-data client and builds the packets that answer them, as flat
 * bytes at fixed offsets. ReadTransferRequest checks a packet and hands out a view of its body;
 * the data builders turn such a body into a block of data, which BuildTransferSuccess puts behind
 * an answer head, while BuildTransferFailure sends a text instead. New packets start zeroed in
 * ClientPacket, so a field that is not written reads as zero. No state is kept between calls.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/ZeltPacketHead.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// The request packet.
constexpr std::size_t kNumberAt = 8;
constexpr std::size_t kTimeoutAt = 9;
constexpr std::size_t kBodyLengthAt = 10;
// The kind fills bytes 14 to 17 and the body starts at 34; the bytes between are not read.
constexpr std::size_t kKindAt = 14;
// The answer packet.
constexpr std::size_t kAnswerNumberAt = 8;
constexpr std::size_t kAnswerResultAt = 9;
constexpr std::size_t kAnswerTextAt = 13;
// The text field takes 100 bytes and a terminator from 13 on, and 13 + 101 = 114, so another text
// limit would move this offset and the next.
constexpr std::size_t kAnswerDataLengthAt = 114;
constexpr std::size_t kAnswerDataKindAt = 118;
// The local requests' bodies and data.
constexpr std::size_t kBodyValueAt = 8;
constexpr std::size_t kBodySecondValueAt = 12;
constexpr std::size_t kImportedCountAt = 28;
constexpr std::size_t kShareholdersCountAt = 32;
constexpr std::size_t kResubmitAt = 32;
constexpr std::size_t kRestrictionOnAt = 33;
// Not a multiple of four, so the value must not be written through a plain DWORD pointer.
constexpr std::size_t kRestrictionPercentAt = 34;

// The shareholder record takes the login record's fields at the same places: its texts (each
// with room for its terminator) and the fund id and customer number.
struct STextSpan {
    std::size_t offset;
    std::size_t size;
};
// Together with the two ids the texts fill the record without a gap: 13 + 21 ends at 34, the ids
// take 34 to 49, and the next text starts at 50.
constexpr STextSpan kSecuItemTexts[] = {
    {0, 2},   {2, 11},   {13, 21}, {50, 21}, {71, 5},  {76, 129},  // market .. certificate
    {205, 5}, {210, 65}, {275, 5}, {280, 5}, {285, 3}, {288, 65},  // the six further texts
};
constexpr std::size_t kSecuFundIdAt = 34;
constexpr std::size_t kSecuCustomerIdAt = 42;
static_assert(288 + 65 == kSecuItemLiteSize);

}  // namespace

// The body in the result is a view into packet, so the packet must outlive the request.
std::optional<STransferRequest> ReadTransferRequest(std::span<const BYTE> packet)
{
    // The lower bound has to come first: the head reads below and the unsigned subtraction for the
    // body length rely on it.
    if (packet.size() < kRequestHeadSize || packet.size() > kRequestMaxSize)
        return std::nullopt;
    const SZeltPacketHead head = ReadZeltPacketHead(packet.data());
    if (head.size != packet.size())
        return std::nullopt;
    const DWORD bodyLength = le::Get32(packet.data() + kBodyLengthAt);
    // A packet of 50 bytes has room for 16 body bytes: a length of 17 is refused, while 10 is
    // accepted and the 6 bytes left over are ignored.
    if (bodyLength > packet.size() - kRequestHeadSize)
        return std::nullopt;
    STransferRequest request;
    request.number = packet[kNumberAt];
    request.timeoutSeconds = packet[kTimeoutAt];
    request.kind = le::Get32(packet.data() + kKindAt);
    request.body = packet.subspan(kRequestHeadSize, bodyLength);
    return request;
}

std::vector<BYTE> BuildTransferAck(DWORD kind)
{
    return ClientPacket(kind, kTransferAckSize);
}

std::vector<BYTE> BuildTransferSuccess(BYTE number, DWORD dataKind, std::span<const BYTE> data)
{
    std::vector<BYTE> packet = ClientPacket(transfer_kind::kRequest, kTransferAnswerHeadSize + data.size());
    packet[kAnswerNumberAt] = number;
    // Result 1 marks success; a failure leaves this field at zero. With 10 bytes of data the
    // packet is 148 bytes long and the data starts at 138.
    le::Put32(packet.data() + kAnswerResultAt, 1);
    le::Put32(packet.data() + kAnswerDataLengthAt, static_cast<DWORD>(data.size()));
    le::Put32(packet.data() + kAnswerDataKindAt, dataKind);
    std::copy(data.begin(), data.end(), packet.begin() + kTransferAnswerHeadSize);
    return packet;
}

std::vector<BYTE> BuildTransferFailure(BYTE number, std::string_view text)
{
    std::vector<BYTE> packet = ClientPacket(transfer_kind::kRequest, kTransferAnswerHeadSize);
    packet[kAnswerNumberAt] = number;
    // The span ends where the data length begins, so the text cannot run into it; data length and
    // data kind stay zero.
    PutRecordText(std::span(packet).subspan(kAnswerTextAt, kTransferErrorMaxBytes + 1), text);
    return packet;
}

// A body that is too short gives 0, which looks the same as a date of 0, so
// BuildImportedGroupsData checks the length itself.
DWORD ImportedGroupsDate(std::span<const BYTE> body)
{
    return body.size() >= kBodyValueAt + 4 ? le::Get32(body.data() + kBodyValueAt) : 0;
}

std::optional<std::vector<BYTE>> BuildImportedGroupsData(std::span<const BYTE> body,
                                                         std::span<const std::int32_t> groupIds)
{
    if (body.size() < kBodyValueAt + 4)
        return std::nullopt;
    // Three ids make 32 + 12 = 44 bytes, with the ids at 32, 36 and 40; an empty list still gives
    // a valid head with count 0.
    std::vector<BYTE> data =
        ClientPacket(transfer_kind::kImportedGroups, kImportedGroupsHeadSize + 4 * groupIds.size());
    le::Put32(data.data() + kBodyValueAt, ImportedGroupsDate(body));
    le::Put32(data.data() + kImportedCountAt, static_cast<DWORD>(groupIds.size()));
    for (std::size_t i = 0; i < groupIds.size(); ++i)
        le::Put32(data.data() + kImportedGroupsHeadSize + 4 * i, static_cast<DWORD>(groupIds[i]));
    return data;
}

// Only a short body gives nothing. A null account or an unknown fund id gives a packet with count
// 0.
std::optional<std::vector<BYTE>> BuildShareholdersData(std::span<const BYTE> body, const SAccountInfo* account)
{
    if (body.size() < kBodySecondValueAt + 4)
        return std::nullopt;
    const std::uint64_t fundId = le::Get64(body.data() + kBodyValueAt);
    // The matches are collected first because their number sets the packet size. The spans point
    // into the account's records, which must stay in place until the copy is done.
    std::vector<std::span<const BYTE>> records;
    for (int i = 0; account != nullptr && i < account->RecordCount(); ++i)
        if (static_cast<std::uint64_t>(account->FundAccount(i)) == fundId)
            records.push_back(account->LoginRecordBytes(i));
    std::vector<BYTE> data =
        ClientPacket(transfer_kind::kShareholders, kShareholdersHeadSize + kSecuItemLiteSize * records.size());
    std::copy_n(body.begin() + kBodyValueAt, 8, data.begin() + kBodyValueAt);
    le::Put32(data.data() + kShareholdersCountAt, static_cast<DWORD>(records.size()));
    std::span<BYTE> out = std::span(data).subspan(kShareholdersHeadSize);
    // Each login record must hold at least 353 bytes, since its fields are taken at fixed places.
    for (const std::span<const BYTE> record : records) {
        for (const STextSpan text : kSecuItemTexts)
            PutRecordText(out.subspan(text.offset, text.size), GetRecordText(record.subspan(text.offset, text.size)));
        std::copy_n(record.begin() + kSecuFundIdAt, 16, out.begin() + kSecuFundIdAt);
        out = out.subspan(kSecuItemLiteSize);
    }
    static_assert(kSecuCustomerIdAt == kSecuFundIdAt + 8, "the two ids are copied as one run");
    return data;
}

std::optional<std::vector<BYTE>> BuildGroupSettingsData(std::span<const BYTE> body, const SGroupSettingsValues& values)
{
    if (body.size() < kBodySecondValueAt + 4)
        return std::nullopt;
    std::vector<BYTE> data = ClientPacket(transfer_kind::kGroupSettings, kGroupSettingsSize);
    std::copy_n(body.begin() + kBodyValueAt, 8, data.begin() + kBodyValueAt);
    data[kResubmitAt] = values.resubmitCount;
    data[kRestrictionOnAt] = values.restrictionOn;
    // The float's bit pattern is sent, not a rounded number: 2.5 goes out as 0x40200000.
    le::Put32(data.data() + kRestrictionPercentAt, std::bit_cast<DWORD>(values.restrictionPercent));
    return data;
}

void PutClientPacketHead(std::span<BYTE> packet, DWORD kind)
{
    le::Put32(packet.data(), kind);
    le::Put32(packet.data() + 4, static_cast<DWORD>(packet.size()));
}

std::vector<BYTE> ClientPacket(DWORD kind, std::size_t size)
{
    std::vector<BYTE> packet(size, 0);
    PutClientPacketHead(packet, kind);
    return packet;
}

// The copy lets the caller drop its packet at once. After the hand-over it is not freed here, even
// when the manager answers FALSE.
bool SendClientPacket(ITradeBusiWndManager* manager, std::span<const BYTE> packet)
{
    if (manager == nullptr || packet.empty())
        return false;
    void* copy = std::malloc(packet.size());
    if (copy == nullptr)
        return false;
    std::memcpy(copy, packet.data(), packet.size());
    return manager->SendToZeltClient(copy) != FALSE;
}
