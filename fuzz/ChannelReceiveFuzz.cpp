// The channel codec's receive path in every state, fed as a server would feed it.
//
// The client's private exponent is fixed (the key agreement's test seam) and the scripted
// server's is too, so the session key is known before the first run and the same in every
// run: the script can send enciphered, packed and checksummed packets that the codec accepts,
// and reach the login answer and the business answers through Receive itself. Each step of
// the script is one operation:
//   raw bytes, in pieces                 the server's key packet (101)
//   a packet the script seals            a login answer (2010) with account records
//   a packed body as the script gives it the client's own writes (2010, 112)
//   a new connection
// The properties: the state is one of the five and has a session key exactly from 20 on; a
// delivered body is plain, unpacked and as long as its header says; login records are whole.
#include "Channel/Kyvern/Crypto/CDhKeyAgreement.h"
#include "Channel/Kyvern/Packet/CKyvernChannelCodec.h"
#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/IKyvernChannelEvents.h"
#include "Channel/Kyvern/Packet/KyvernFunctionCodes.h"
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"
#include "Channel/Kyvern/Packet/KyvernServerKeyPacket.h"
#include "Channel/Kyvern/PreCheck/OrderPreCheck.h"
#include "Channel/Kyvern/Terminal/ChannelLostFundAccount.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzInput.h"
#include "Services/Parser/TextSplitters.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo deployment's modulus and vector (deploy/Settings/Deployment.ini).
constexpr const char* kModulus = "C5A26CD6DCC3A339A523D8CA996209C5D0FAF9797AC05F3BB5629588403A811A15FD1D6E3D7";
constexpr Sm4Block kIv = {0x48, 0x40, 0x36, 0xf5, 0xe1, 0xac, 0x6b, 0x34,
                          0x35, 0x2c, 0xcb, 0x22, 0x26, 0xbe, 0x95, 0x21};
// Exponents of 120 bits, the client's as its seam fixes it and the scripted server's.
constexpr const char* kClientExponent = "A3F1C2B4D5E6F708192A3B4C5D6E7F";
constexpr const char* kServerExponent = "9E8D7C6B5A49382716051F2E3D4C5B";

struct SSession {
    std::unique_ptr<CDhKeyAgreement> client;
    std::string serverPublicHex;
    std::unique_ptr<CKyvernSessionCipher> cipher;  // the server's side of the session key
};
SSession* g_session = nullptr;

// Codes the client treats apart, and a few business ones; a script may also name any code.
constexpr WORD kCodes[] = {kKyvernCodeKeyAgreement,
                           kKyvernCodeServerPair,
                           kKyvernCodeVerification,
                           kKyvernCodePushA,
                           kKyvernCodePushB,
                           kKyvernCodeLogin,
                           RequestKindTextTable,
                           2009,
                           502,
                           503,
                           7001,
                           15001};

class CEvents final : public IKyvernChannelEvents {
public:
    explicit CEvents(const CKyvernChannelCodec& codec) : m_codec(codec) {}

    void OnKeysAgreed(const SServerKeyPacket& packet) override
    {
        CALVOX_FUZZ_CHECK(m_codec.State() == KyvernStateKeysAgreed && m_codec.HasSessionKey());
        (void)ReportedAddressText(packet.clientAddress);
        CALVOX_FUZZ_CHECK(ReportedPortText(packet.clientPort).size() <= kReportedPortDigits);
    }

    void OnLoginAccepted(std::span<const BYTE> records, DWORD count) override
    {
        CALVOX_FUZZ_CHECK(m_codec.State() == KyvernStateLoggedIn);
        CALVOX_FUZZ_CHECK(records.size() == std::size_t{count} * kAccountRecordSize);
        // The records as the central plug-in takes them into the account's record.
        SAccountInfo info(static_cast<int>(count));
        for (std::size_t at = 0; at < records.size(); at += kAccountRecordSize) {
            const auto record = records.subspan(at, kAccountRecordSize);
            SKyvernAccountRecord fields;
            CALVOX_FUZZ_CHECK(ReadAccountRecord(record, fields));
            (void)ChannelLostFundAccount(record, "PLRH");
            (void)ChannelLostFundAccount(record, "MXTB");
            const int index = static_cast<int>(at / kAccountRecordSize);
            info.SetLoginRecord(index, fields);
            CALVOX_FUZZ_CHECK(info.FundAccount(index) == fields.fundAccount);
            (void)info.LoginRecord(index);
        }
    }

    void OnLoginRefused(const std::string& errorText) override { (void)errorText; }

    void OnPacketIgnored(const KyvernPacketHeader&) override
    {
        CALVOX_FUZZ_CHECK(m_codec.State() == KyvernStateLoggedIn || m_codec.State() == KyvernStateKeysAgreed);
    }

    void OnPacket(const KyvernPacketHeader& header, std::span<const BYTE> body) override
    {
        if (header.functionCode != kKyvernCodeServerPair) {
            // Deciphered and unpacked: the header describes the body as it is now.
            CALVOX_FUZZ_CHECK(header.encrypted == 0 && header.compression == kCompressionNone);
            CALVOX_FUZZ_CHECK(header.bodyLength == body.size());
        }
        if (header.functionCode != RequestKindTextTable)
            return;
        // What the receivers make of a text answer: the broker build's adaptation, and the
        // answer read as the manager reads it (pairs, then the table).
        (void)AdaptTextAnswer(body);
        if (body.size() <= kTextAnswerTextOffset)
            return;
        const std::string text(reinterpret_cast<const char*>(body.data() + kTextAnswerTextOffset),
                               body.size() - kTextAnswerTextOffset);
        CKeyValueMap pairs;
        SplitKeyValues(pairs, text.c_str(), '&', '=', true);
        if (const std::string* table = pairs.Lookup("TBL_OUT")) {
            CTextTable parsed;
            (void)parsed.Parse(*table);
        }
    }

private:
    const CKyvernChannelCodec& m_codec;
};

void CheckState(const CKyvernChannelCodec& codec)
{
    const int state = codec.State();
    CALVOX_FUZZ_CHECK(state == KyvernStateIdle || state == KyvernStateConnecting || state == KyvernStateKeysAgreed ||
                      state == KyvernStateLoggingIn || state == KyvernStateLoggedIn);
    CALVOX_FUZZ_CHECK(codec.HasSessionKey() == (state >= KyvernStateKeysAgreed));
}

// Feeds bytes in pieces whose sizes the script chooses; a closed connection starts afresh, as
// the connection's next attempt would.
void Feed(CKyvernChannelCodec& codec, CEvents& events, std::span<const BYTE> bytes, std::uint8_t piece)
{
    const std::size_t step = piece == 0 ? bytes.size() : piece;
    while (!bytes.empty()) {
        const auto part = bytes.first(std::min(step, bytes.size()));
        bytes = bytes.subspan(part.size());
        const auto result = codec.Receive(part, events);
        CheckState(codec);
        if (result == CKyvernChannelCodec::ReceiveResult::Close) {
            codec.Reset();
            (void)codec.StartKeyAgreement();
            return;
        }
    }
}

// How the script's server writes its gzip members (RFC 1952): the optional header fields a
// member may carry, and the faults it may have.
struct SGzipShape {
    std::uint8_t bits = 0;        // the member flags below, and the faults from bit 5 on
    std::span<const BYTE> field;  // the extra field's, name's, comment's and padding's bytes
    static constexpr std::uint8_t kExtra = 0x04, kName = 0x08, kComment = 0x10, kHeaderCrc = 0x02;
    static constexpr std::uint8_t kBadCrc = 0x20, kBadSize = 0x40, kPadding = 0x80;
    static constexpr std::uint8_t kReservedFlag = 0x01;  // sets a flag RFC 1952 reserves
};

// Raw deflate data. The product's MakeGzipMember compresses as well as zlib can, which costs a
// fresh quarter megabyte of tables per member; the script's server reuses one small stream,
// since how well a member is packed does not matter to the reader.
std::vector<BYTE> Deflate(std::span<const BYTE> data)
{
    static z_stream* stream = [] {
        auto* s = new z_stream{};
        // -9: raw deflate in a 512-byte window; memory level 1: a 256-entry hash.
        if (deflateInit2(s, Z_BEST_SPEED, Z_DEFLATED, -9, 1, Z_DEFAULT_STRATEGY) != Z_OK)
            std::abort();
        return s;
    }();
    (void)deflateReset(stream);
    std::vector<BYTE> out(deflateBound(stream, static_cast<uLong>(data.size())) + 16);
    stream->next_in = const_cast<Bytef*>(data.data());
    stream->avail_in = static_cast<uInt>(data.size());
    stream->next_out = out.data();
    stream->avail_out = static_cast<uInt>(out.size());
    CALVOX_FUZZ_CHECK(deflate(stream, Z_FINISH) == Z_STREAM_END);
    out.resize(stream->total_out);
    return out;
}

void Append32(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// One member: the fixed header, the optional fields the shape asks for, the deflate data and
// the trailer (CRC-32 and size), each of which the shape may get wrong.
std::vector<BYTE> GzipMember(std::span<const BYTE> data, const SGzipShape& shape)
{
    const std::uint8_t flags =
        static_cast<std::uint8_t>((shape.bits & 0x1E) | ((shape.bits & SGzipShape::kReservedFlag) != 0 ? 0x20 : 0));
    std::vector<BYTE> out = {0x1f, 0x8b, 8, flags, 0, 0, 0, 0, 0, 3};
    if ((flags & SGzipShape::kExtra) != 0) {
        out.push_back(static_cast<BYTE>(shape.field.size()));
        out.push_back(static_cast<BYTE>(shape.field.size() >> 8));
        out.insert(out.end(), shape.field.begin(), shape.field.end());
    }
    for (const std::uint8_t text : {SGzipShape::kName, SGzipShape::kComment}) {
        if ((flags & text) == 0)
            continue;
        for (const BYTE b : shape.field)
            if (b != 0)
                out.push_back(b);
        out.push_back(0);
    }
    if ((flags & SGzipShape::kHeaderCrc) != 0)
        out.insert(out.end(), {0x12, 0x34});
    const std::vector<BYTE> deflated = Deflate(data);
    out.insert(out.end(), deflated.begin(), deflated.end());
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size()));
    Append32(out, static_cast<DWORD>(crc) ^ ((shape.bits & SGzipShape::kBadCrc) != 0 ? 1u : 0u));
    Append32(out, static_cast<DWORD>(data.size()) + ((shape.bits & SGzipShape::kBadSize) != 0 ? 1u : 0u));
    return out;
}

std::vector<BYTE> ServerKeyPacket(CFuzzInput& input)
{
    std::vector<BYTE> body(kKeyPacketValueOffset, 0);
    const auto head = input.Bytes(12);
    std::copy(head.begin(), head.end(), body.begin());
    const std::uint8_t how = input.Byte();
    if ((how & 1) != 0) {
        const auto text = input.Chunk(200);
        body.insert(body.end(), text.begin(), text.end());
    } else {
        body.insert(body.end(), g_session->serverPublicHex.begin(), g_session->serverPublicHex.end());
    }
    if ((how & 2) == 0)
        body.push_back(0);
    KyvernPacketHeader header;
    header.functionCode = kKyvernCodeKeyAgreement;
    header.bodyLength = static_cast<DWORD>(body.size());
    header.unpackedLength = header.bodyLength;
    return FramePacket(header, body);
}

// The packet on the wire: enciphered when flags bit 0 says so (bit 4: with a wrong checksum of
// the enciphered bytes).
std::vector<BYTE> Framed(KyvernPacketHeader& header, std::vector<BYTE> body, std::uint8_t flags)
{
    if ((flags & 0x01) != 0 && !body.empty()) {
        header.encrypted = 1;
        header.plainLength = static_cast<DWORD>(body.size());
        header.plainChecksum = ByteSum(body) + ((flags & 0x10) != 0 ? 1 : 0);
        body = g_session->cipher->EncryptPadded(body);
    }
    header.bodyLength = static_cast<DWORD>(body.size());
    return FramePacket(header, body);
}

// A packet as the server builds it, with the faults the flags ask for.
std::vector<BYTE> SealedPacket(WORD code, DWORD requestId, std::uint8_t flags, std::uint8_t skew,
                               std::span<const BYTE> plain, const SGzipShape& gzip = {})
{
    KyvernPacketHeader header;
    header.functionCode = code;
    header.requestId = requestId;
    header.unpackedLength = static_cast<DWORD>(plain.size());
    header.contentChecksum = (flags & 0x40) != 0 ? 0 : ContentChecksum(plain, code);
    if ((flags & 0x20) != 0)
        ++header.contentChecksum;
    if ((flags & 0x80) != 0)
        header.unpackedLength += skew - 128u;
    std::vector<BYTE> body(plain.begin(), plain.end());
    if ((flags & 0x02) != 0) {
        // As one or more gzip members of the given shape, the split points from the skew.
        const std::size_t members = 1 + ((flags >> 2) & 3);
        std::vector<BYTE> packed;
        std::size_t at = 0;
        for (std::size_t m = 0; m < members; ++m) {
            const std::size_t end = m + 1 == members ? plain.size() : std::min(plain.size(), at + skew);
            const std::vector<BYTE> member = GzipMember(plain.subspan(at, end - at), gzip);
            packed.insert(packed.end(), member.begin(), member.end());
            at = end;
        }
        // Padding after the last member, as a server's compressor may leave it.
        if ((gzip.bits & SGzipShape::kPadding) != 0)
            packed.insert(packed.end(), gzip.field.begin(), gzip.field.end());
        body = std::move(packed);
        header.compression = kCompressionGzip;
    }
    return Framed(header, std::move(body), flags);
}

// A packed packet whose gzip members the script writes itself, byte for byte (header fields,
// block types, trailers, what follows the last member), framed as above. The unpacked length
// is the script's too; the content checksum is left out (0: not checked).
std::vector<BYTE> PackedAsGiven(WORD code, DWORD requestId, std::uint8_t flags, DWORD unpackedLength,
                                std::span<const BYTE> members)
{
    KyvernPacketHeader header;
    header.functionCode = code;
    header.requestId = requestId;
    header.unpackedLength = unpackedLength;
    header.compression = kCompressionGzip;
    return Framed(header, std::vector<BYTE>(members.begin(), members.end()), flags);
}

std::vector<BYTE> LoginAnswer(CFuzzInput& input)
{
    const std::uint8_t how = input.Byte();
    std::vector<BYTE> body(8, 0);
    le::Put32(body.data(), (how & 1) != 0 ? 0 : 1);
    // Records as the count says (their bytes from the script), or a count that lies.
    const DWORD count = (how >> 1) & 7;
    le::Put32(body.data() + 4, (how & 0x10) != 0 ? input.U32() : count);
    if ((how & 1) != 0) {
        const auto reason = input.Chunk(300);
        body.insert(body.end(), reason.begin(), reason.end());
    } else {
        for (DWORD i = 0; i < count; ++i) {
            std::array<BYTE, kAccountRecordSize> record{};
            const auto bytes = input.Chunk(kAccountRecordSize);
            std::copy(bytes.begin(), bytes.end(), record.begin());
            body.insert(body.end(), record.begin(), record.end());
        }
    }
    const std::uint8_t flags = static_cast<std::uint8_t>(input.Byte() | 0x01);
    return SealedPacket(kKyvernCodeLogin, 0, flags, input.Byte(), body);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    auto* session = new SSession;
    CDhKeyAgreement server(kModulus);
    server.FixPrivateExponentForTesting(kServerExponent);
    std::string serverPrivate;
    if (!server.MakeKey(serverPrivate, session->serverPublicHex))
        std::abort();
    // The client agrees with the scripted server's key in most runs: computed once here.
    session->client = std::make_unique<CDhKeyAgreement>(kModulus);
    session->client->FixPrivateExponentForTesting(kClientExponent, session->serverPublicHex);
    std::string clientPrivate;
    std::string clientPublic;
    std::string shared;
    if (!session->client->MakeKey(clientPrivate, clientPublic) || !server.Agree(clientPublic, serverPrivate, shared))
        std::abort();
    const auto key = SessionKeyFromSharedText(shared);
    session->cipher = std::make_unique<CKyvernSessionCipher>(key, kIv);
    g_session = session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    CKyvernChannelCodec codec(*g_session->client, kIv, 3);
    CEvents events(codec);
    (void)codec.StartKeyAgreement();
    // A script of at most this many steps: long enough to log in and answer, and short enough
    // that a step's effect stays visible to the fuzzer.
    for (int step = 0; step < 64 && !input.Empty(); ++step) {
        const std::uint8_t op = input.Byte();
        switch (op % 8) {
        case 0: {
            const std::uint8_t piece = input.Byte();
            Feed(codec, events, input.Chunk(), piece);
            break;
        }
        case 1: Feed(codec, events, ServerKeyPacket(input), op >> 3); break;
        case 2:
        case 3: {
            const std::uint8_t which = input.Byte();
            const WORD code = which < 0xF0 ? kCodes[which % std::size(kCodes)] : input.U16();
            const DWORD requestId = input.U32();
            const std::uint8_t flags = input.Byte();
            if (op % 8 == 3) {
                const DWORD unpacked = input.U32();
                Feed(codec, events, PackedAsGiven(code, requestId, flags, unpacked, input.Chunk()), op >> 3);
                break;
            }
            const std::uint8_t skew = input.Byte();
            SGzipShape gzip;
            if ((flags & 0x02) != 0) {
                gzip.bits = input.Byte();
                if ((gzip.bits &
                     (SGzipShape::kExtra | SGzipShape::kName | SGzipShape::kComment | SGzipShape::kPadding)) != 0)
                    gzip.field = input.Chunk(512);
            }
            Feed(codec, events, SealedPacket(code, requestId, flags, skew, input.Chunk(), gzip), op >> 3);
            break;
        }
        case 4: Feed(codec, events, LoginAnswer(input), op >> 3); break;
        case 5: {
            // Only what the client would have sent in this state: the login goes out at 20
            // (its packet needs the session key), the verification exchange at 20 and 40.
            const WORD code = (op & 8) != 0 ? kKyvernCodeVerification : kKyvernCodeLogin;
            const bool sent =
                code == kKyvernCodeLogin ? codec.State() == KyvernStateKeysAgreed : codec.ReadyToSend(code);
            if (sent)
                codec.OnPacketWritten(code);
            break;
        }
        case 6:
            // A new connection, or (bit 3) one whose TCP connect is still under way.
            codec.Reset();
            if ((op & 8) == 0)
                (void)codec.StartKeyAgreement();
            break;
        case 7: {
            // The outgoing side in the state reached: what may go, and what it builds.
            const WORD code = input.U16();
            if (codec.ReadyToSend(code))
                CALVOX_FUZZ_CHECK(codec.BuildRequest(code, 1, input.Chunk(64)).has_value() || !codec.HasSessionKey());
            (void)codec.KeepAliveAllowed();
            break;
        }
        }
        CheckState(codec);
    }
    return 0;
}
