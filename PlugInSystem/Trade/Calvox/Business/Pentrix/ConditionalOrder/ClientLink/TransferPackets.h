#pragma once

// The data-transfer packets between the market-data client and the conditional-order data
// service: the client opens a run (8200), asks one request at a time (8201) and closes the run
// (8202); the service acknowledges, answers each request with its data or an error text, and
// builds the three kinds of data it serves itself. Little-endian; every reader checks the
// lengths before it reads.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ITradeBusiWndManager;
class SAccountInfo;

namespace transfer_kind {
inline constexpr DWORD kRunStart = 8200;
inline constexpr DWORD kRequest = 8201;
inline constexpr DWORD kRunEnd = 8202;
inline constexpr DWORD kImportedGroups = 8160;  // served here: ids of imported groups
inline constexpr DWORD kShareholders = 8170;    // served here: the account's shareholder accounts
inline constexpr DWORD kGroupSettings = 8180;   // served here: the conditional-order settings
}  // namespace transfer_kind

inline constexpr std::size_t kTransferAckSize = 24;
inline constexpr std::size_t kTransferAnswerHeadSize = 138;
inline constexpr std::size_t kTransferErrorMaxBytes = 100;
inline constexpr std::size_t kRunStartMinSize = 12;
inline constexpr std::size_t kRequestHeadSize = 34;
// The largest request the client may send: its head and a 200 KiB body.
inline constexpr std::size_t kRequestMaxSize = 204'834;
// Request number of failures that concern the whole run.
inline constexpr BYTE kRunFailureNumber = 255;

inline constexpr std::size_t kSecuItemLiteSize = 353;
inline constexpr std::size_t kImportedGroupsHeadSize = 32;
inline constexpr std::size_t kShareholdersHeadSize = 36;
inline constexpr std::size_t kGroupSettingsSize = 158;

// A request (8201) as read from its packet; nothing when the packet is malformed: shorter
// than its head, a body running past the packet, or larger than the limit.
struct STransferRequest {
    BYTE number = 0;
    BYTE timeoutSeconds = 0;
    DWORD kind = 0;
    std::span<const BYTE> body;
};
[[nodiscard]] std::optional<STransferRequest> ReadTransferRequest(std::span<const BYTE> packet);

[[nodiscard]] std::vector<BYTE> BuildTransferAck(DWORD kind);
[[nodiscard]] std::vector<BYTE> BuildTransferSuccess(BYTE number, DWORD dataKind, std::span<const BYTE> data);
// text: UTF-8, cut to 100 code-page bytes on a character boundary.
[[nodiscard]] std::vector<BYTE> BuildTransferFailure(BYTE number, std::string_view text);

// The data of the requests served here; each needs the body bytes it reads (8160: 12, 8170
// and 8180: 16), else nothing.
[[nodiscard]] std::optional<std::vector<BYTE>> BuildImportedGroupsData(std::span<const BYTE> body,
                                                                       std::span<const std::int32_t> groupIds);
// The 32-bit trade date the 8160 body asks for (the body holds at least 12 bytes).
[[nodiscard]] DWORD ImportedGroupsDate(std::span<const BYTE> body);
// One 353-byte record per login record of the account whose fund id is the one asked for.
// The records carry login texts of the account: never log them.
[[nodiscard]] std::optional<std::vector<BYTE>> BuildShareholdersData(std::span<const BYTE> body,
                                                                     const SAccountInfo* account);
struct SGroupSettingsValues {
    BYTE resubmitCount = 0;
    BYTE restrictionOn = 0;
    float restrictionPercent = 0;
};
[[nodiscard]] std::optional<std::vector<BYTE>> BuildGroupSettingsData(std::span<const BYTE> body,
                                                                      const SGroupSettingsValues& values);

// A zeroed packet of size bytes with its head (kind, size).
[[nodiscard]] std::vector<BYTE> ClientPacket(DWORD kind, std::size_t size);
// Writes the head (kind, size) into a packet of at least 8 bytes.
void PutClientPacketHead(std::span<BYTE> packet, DWORD kind);
// Hands a copy of the packet to the central plug-in, which owns and frees it from then on.
bool SendClientPacket(ITradeBusiWndManager* manager, std::span<const BYTE> packet);
