/*
 * Drives the channel codec from both ends: a fixture plays the server with its own cipher, feeds
 * packets in small pieces and checks what the codec reports to a recording event sink. Control
 * follows the order a connection needs, which is key agreement, login, then business packets, and
 * the helpers assert the state reached at each step. The server's cipher exists only once keys are
 * agreed. Table-driven tests cover headers that settle a packet's fate without its body, and
 * server keys that must be refused.
 */
#include "Channel/Kyvern/Packet/CKyvernChannelCodec.h"

#include "Channel/Kyvern/Crypto/CDhKeyAgreement.h"
#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/GzipMembers.h"
#include "Channel/Kyvern/Packet/IKyvernChannelEvents.h"
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"
#include "Channel/Kyvern/Packet/KyvernServerKeyPacket.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Test values of the tests' own: a 300-bit prime and a vector.
constexpr const char* kModulus = "EBF6F51E708AD0F1DDD23BD8A27D2673011B58D0DB0FBF40A8D838BC737F720C7DC9033DD2D";
const Sm4Block kIv = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};

// Copies what the callbacks hand over, so a test can inspect it after Receive has returned; a zero
// count shows that a callback did not run.
struct Recorder final : IKyvernChannelEvents {
    int keysAgreed = 0;
    SServerKeyPacket serverKey;
    int loginAccepted = 0;
    std::vector<BYTE> records;
    DWORD recordCount = 0;
    std::vector<std::string> refusals;
    std::vector<std::pair<KyvernPacketHeader, std::vector<BYTE>>> packets;

    void OnKeysAgreed(const SServerKeyPacket& packet) override
    {
        ++keysAgreed;
        serverKey = packet;
    }
    void OnLoginAccepted(std::span<const BYTE> r, DWORD count) override
    {
        ++loginAccepted;
        records.assign(r.begin(), r.end());
        recordCount = count;
    }
    void OnLoginRefused(const std::string& text) override { refusals.push_back(text); }
    void OnPacket(const KyvernPacketHeader& h, std::span<const BYTE> body) override
    {
        packets.emplace_back(h, std::vector<BYTE>(body.begin(), body.end()));
    }
    void OnPacketIgnored(const KyvernPacketHeader& h) override { ignored.push_back(h); }
    std::vector<KyvernPacketHeader> ignored;
};

std::vector<BYTE> Wire(KyvernPacketHeader h, const std::vector<BYTE>& body)
{
    // h is a copy, and its bodyLength is replaced with the real size, so a value set by the caller
    // is lost. Tests that need a header to disagree with its body write the header themselves.
    h.bodyLength = static_cast<DWORD>(body.size());
    std::vector<BYTE> bytes(kPacketHeaderSize);
    WritePacketHeader(h, std::span<BYTE, kPacketHeaderSize>(bytes.data(), kPacketHeaderSize));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<BYTE> ServerKeyPacket(const std::string& publicHex, BYTE hello)
{
    // The body is 44 fixed bytes, the public value as hex text and a closing zero byte, which is
    // the 1 in the size.
    std::vector<BYTE> body(44 + publicHex.size() + 1, 0);
    body[0] = 10, body[1] = 0, body[2] = 0, body[3] = 7;
    body[6] = hello;
    // Low byte first: 0xA0 + 0x86 * 256 + 1 * 65536 = 160 + 34304 + 65536.
    body[8] = 0xA0, body[9] = 0x86, body[10] = 0x01;  // 100000
    std::copy(publicHex.begin(), publicHex.end(), body.begin() + 44);
    KyvernPacketHeader h;
    h.functionCode = 101;
    h.unpackedLength = static_cast<DWORD>(body.size());
    return Wire(h, body);
}

// The server's side of the exchange, with the same key-agreement code and its own cipher.
class ChannelCodec : public ::testing::Test {
protected:
    CDhKeyAgreement dh{kModulus};
    CKyvernChannelCodec codec{dh, kIv, 4};
    Recorder events;
    std::unique_ptr<CKyvernSessionCipher> serverCipher;

    // Feeds bytes in uneven pieces, as a socket delivers them.
    CKyvernChannelCodec::ReceiveResult Feed(const std::vector<BYTE>& bytes, std::size_t piece = 7)
    {
        // Stops at the first Close and leaves the rest unfed. Piece sizes run 7, 10, 13, 3, 6, 9,
        // 12, 15, 5 and so on, so packet boundaries fall at changing places inside the pieces. A
        // larger starting piece such as 4096 holds for the first call only; 4 follows it.
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::min(piece, bytes.size() - at);
            if (codec.Receive({bytes.data() + at, n}, events) == CKyvernChannelCodec::ReceiveResult::Close)
                return CKyvernChannelCodec::ReceiveResult::Close;
            at += n;
            piece = piece % 13 + 3;
        }
        return CKyvernChannelCodec::ReceiveResult::Continue;
    }

    // The codec must speak first, because its packet carries the public value the server side
    // needs. An ASSERT that fails in here leaves this helper but not the calling test.
    void AgreeKeys(BYTE hello = 0)
    {
        const auto ours = codec.StartKeyAgreement();
        ASSERT_TRUE(ours);
        ASSERT_EQ(codec.State(), KyvernStateConnecting);
        KyvernPacketHeader h;
        ASSERT_TRUE(ReadPacketHeader(*ours, h));
        EXPECT_EQ((*ours)[kPacketHeaderSize + 5], 2);  // product 4
        // Read as a C string from byte 44 of the body, so it ends at the zero byte that closes the
        // text.
        const std::string clientPublic(reinterpret_cast<const char*>(ours->data()) + kPacketHeaderSize + 44);
        std::string xs, ys, z;
        // The server draws its own pair, xs private and ys public, and combines the client's
        // public value with xs. The codec does the same with ys and its own private value, which
        // gives both sides the same z and so the same session key.
        ASSERT_TRUE(dh.MakeKey(xs, ys));
        ASSERT_TRUE(dh.Agree(clientPublic, xs, z));
        serverCipher = std::make_unique<CKyvernSessionCipher>(SessionKeyFromSharedText(z), kIv);
        ASSERT_EQ(Feed(ServerKeyPacket(ys, hello)), CKyvernChannelCodec::ReceiveResult::Continue);
        ASSERT_EQ(codec.State(), KyvernStateKeysAgreed);
    }

    std::vector<BYTE> ServerAnswer(WORD code, DWORD id, const std::vector<BYTE>& body)
    {
        // Server packets come from the same writer as requests. AgreeKeys has to run first, or
        // there is no cipher to pass.
        return *BuildRequestPacket(code, id, body, serverCipher.get());
    }

    void LogIn(const std::vector<BYTE>& answer)
    {
        const auto login = codec.BuildLogin(std::vector<BYTE>(843, 0x41));
        ASSERT_TRUE(login);
        // Reporting the login packet as written is what moves the state on; HeaderAlone uses this
        // call by itself to reach the same state.
        codec.OnPacketWritten(2010);
        ASSERT_EQ(codec.State(), KyvernStateLoggingIn);
        ASSERT_EQ(Feed(ServerAnswer(2010, 0, answer)), CKyvernChannelCodec::ReceiveResult::Continue);
    }

    static std::vector<BYTE> LoginAnswer(DWORD count)
    {
        // An 8-byte head, with 1 at offset 0 and the record count at offset 4, then 414 bytes per
        // record: two records make 836 bytes. Only the low byte of the count is written, so it
        // must stay below 256.
        std::vector<BYTE> body(8 + count * 414, 0);
        body[0] = 1;
        body[4] = static_cast<BYTE>(count);
        for (std::size_t i = 8; i < body.size(); ++i)
            body[i] = static_cast<BYTE>(i);
        return body;
    }
};

TEST_F(ChannelCodec, AgreesKeysWithTheServerAndReportsWhatItSaw)
{
    AgreeKeys(1);
    EXPECT_EQ(events.keysAgreed, 1);
    EXPECT_EQ(codec.HelloFlag(), 1);
    EXPECT_TRUE(codec.KeepAliveAllowed());
    EXPECT_EQ(ReportedAddressText(events.serverKey.clientAddress), "10.0.0.7");
    EXPECT_EQ(events.serverKey.clientPort, 100000u);
    EXPECT_TRUE(codec.HasSessionKey());
}

TEST_F(ChannelCodec, CarriesAWholeSessionFromVerificationToBusinessAnswers)
{
    AgreeKeys();
    EXPECT_FALSE(codec.KeepAliveAllowed());
    EXPECT_TRUE(codec.ReadyToSend(112));
    EXPECT_FALSE(codec.ReadyToSend(2015));

    // The verification image arrives plain before login.
    const auto image = Bytes("GIF89a...");
    ASSERT_EQ(Feed(ServerAnswer(112, 3, image)), CKyvernChannelCodec::ReceiveResult::Continue);
    ASSERT_EQ(events.packets.size(), 1u);
    EXPECT_EQ(events.packets[0].first.requestId, 3u);
    EXPECT_EQ(events.packets[0].second, image);
    codec.OnPacketWritten(112);
    EXPECT_TRUE(codec.VerificationSent());

    LogIn(LoginAnswer(2));
    EXPECT_EQ(codec.State(), KyvernStateLoggedIn);
    EXPECT_EQ(events.loginAccepted, 1);
    EXPECT_EQ(events.recordCount, 2u);
    const auto sent = LoginAnswer(2);
    EXPECT_EQ(events.records, std::vector<BYTE>(sent.begin() + 8, sent.end()));
    EXPECT_TRUE(codec.ReadyToSend(2015));

    // A request the codec builds is what the server deciphers.
    const auto request = Bytes("FUN=410501&TBL_IN=a;1;");
    const auto wire = codec.BuildRequest(2015, 11, request);
    ASSERT_TRUE(wire);
    KyvernPacket p;
    ASSERT_TRUE(ReadPacketHeader(*wire, p.header));
    p.body.assign(wire->begin() + kPacketHeaderSize, wire->end());
    ASSERT_TRUE(serverCipher->DecryptInPlace(p.body));
    // Enciphering pads the body to whole blocks; cutting it to plainLength removes the padding.
    p.body.resize(p.header.plainLength);
    EXPECT_EQ(p.body, request);

    // A gzipped answer of two members, enciphered.
    std::vector<BYTE> text(6000);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<BYTE>('a' + i % 23);
    // Two complete gzip members one after the other, 2,500 and 3,500 bytes unpacked. An inflater
    // that stopped at the end of the first would return only 2,500.
    auto gz = MakeGzipMember({text.data(), 2500});
    const auto second = MakeGzipMember({text.data() + 2500, text.size() - 2500});
    gz.insert(gz.end(), second.begin(), second.end());
    KyvernPacketHeader h;
    h.functionCode = 2015;
    h.requestId = 11;
    h.compression = kCompressionGzip;
    h.unpackedLength = static_cast<DWORD>(text.size());
    // The two checksums cover different stages: this one the unpacked text together with the
    // function code, plainChecksum the gzip bytes before enciphering.
    h.contentChecksum = ContentChecksum(text, 2015);
    h.encrypted = 1;
    h.plainLength = static_cast<DWORD>(gz.size());
    h.plainChecksum = ByteSum(gz);
    ASSERT_EQ(Feed(Wire(h, serverCipher->EncryptPadded(gz)), 1000), CKyvernChannelCodec::ReceiveResult::Continue);
    ASSERT_EQ(events.packets.size(), 2u);
    EXPECT_EQ(events.packets[1].first.requestId, 11u);
    // The reported header is adjusted: bodyLength is the unpacked 6,000, not the size on the wire.
    EXPECT_EQ(events.packets[1].first.bodyLength, text.size());
    EXPECT_EQ(events.packets[1].second, text);
}

TEST_F(ChannelCodec, AcceptsALoginAnswerWithoutRecords)
{
    AgreeKeys();
    // A count of 0 makes a body of just the 8-byte head, which is still an accepted login.
    LogIn(LoginAnswer(0));
    EXPECT_EQ(codec.State(), KyvernStateLoggedIn);
    EXPECT_EQ(events.recordCount, 0u);
    EXPECT_TRUE(events.records.empty());
}

TEST_F(ChannelCodec, RefusedLoginReportsTheTextAndCloses)
{
    AgreeKeys();
    ASSERT_TRUE(codec.BuildLogin(std::vector<BYTE>(843, 0)));
    codec.OnPacketWritten(2010);
    // One record needs 8 + 414 = 422 bytes and 9 arrive. LogIn is not used here because it insists
    // on Continue.
    const std::vector<BYTE> answer = {1, 0, 0, 0, 1, 0, 0, 0, 9};  // one record promised, one byte sent
    EXPECT_EQ(Feed(ServerAnswer(2010, 0, answer)), CKyvernChannelCodec::ReceiveResult::Close);
    ASSERT_EQ(events.refusals.size(), 1u);
    EXPECT_EQ(events.refusals[0], "返回的登录数据包长度不正确！");
    EXPECT_EQ(events.loginAccepted, 0);
}

TEST_F(ChannelCodec, ClosesOnABodyOf51201BytesBeforeLogin)
{
    AgreeKeys();
    KyvernPacketHeader h;
    h.functionCode = 2015;
    h.bodyLength = 51'201;
    std::vector<BYTE> header(kPacketHeaderSize);
    WritePacketHeader(h, std::span<BYTE, kPacketHeaderSize>(header.data(), kPacketHeaderSize));
    // No body byte follows, so the announced length alone closes the connection. The next test
    // sends the same size after login and gets it through.
    EXPECT_EQ(codec.Receive(header, events), CKyvernChannelCodec::ReceiveResult::Close);
}

TEST_F(ChannelCodec, AfterLoginABodyOf51201BytesIsAnAnswer)
{
    AgreeKeys();
    LogIn(LoginAnswer(1));
    const std::vector<BYTE> big(51'201, 'x');
    ASSERT_EQ(Feed(ServerAnswer(2015, 8, big), 4096), CKyvernChannelCodec::ReceiveResult::Continue);
    ASSERT_EQ(events.packets.size(), 1u);
    EXPECT_EQ(events.packets[0].second, big);
}

TEST_F(ChannelCodec, ClosesOnACodeTheStateDoesNotAccept)
{
    AgreeKeys();
    EXPECT_EQ(Feed(ServerAnswer(2015, 1, Bytes("early"))), CKyvernChannelCodec::ReceiveResult::Close);
    EXPECT_TRUE(events.packets.empty());
}

TEST_F(ChannelCodec, HandsServerPairsOnRawInEveryState)
{
    KyvernPacketHeader h;
    h.functionCode = 110;
    h.encrypted = 1;  // not deciphered, whatever it says
    // Eight bytes are half an SM4 block and no session key exists yet, so this body could not be
    // deciphered; it has to pass through unchanged.
    const std::vector<BYTE> pair = {1, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_TRUE(codec.StartKeyAgreement());
    ASSERT_EQ(Feed(Wire(h, pair)), CKyvernChannelCodec::ReceiveResult::Continue);
    ASSERT_EQ(events.packets.size(), 1u);
    EXPECT_EQ(events.packets[0].second, pair);
}

// A header whose every body gets the same verdict has it as soon as the header is in: the
// body (4,096 bytes here) never comes, as when its length was changed on the way.
struct HeaderAloneCase {
    const char* name;
    int state;  // KyvernStateLoggingIn or KyvernStateLoggedIn
    WORD code;
    BYTE encrypted;
    DWORD plainLength;
    DWORD bodyLength;
    BYTE compression;
    DWORD unpackedLength;
    bool closes;   // else, when ignores is false too, the body decides
    bool ignores;  // the packet is ignored at once, the connection stays
};

class HeaderAlone : public ChannelCodec, public ::testing::WithParamInterface<HeaderAloneCase> {};

TEST_P(HeaderAlone, SettlesWhatTheHeaderDecides)
{
    const HeaderAloneCase& c = GetParam();
    AgreeKeys();
    if (c.state == KyvernStateLoggedIn) {
        LogIn(LoginAnswer(1));
    } else {
        codec.OnPacketWritten(2010);
    }
    ASSERT_EQ(codec.State(), c.state);
    KyvernPacketHeader h;
    h.functionCode = c.code;
    h.requestId = 5;
    // Written directly and not through Wire, which would set the length to that of the body
    // actually present.
    h.bodyLength = c.bodyLength;
    h.encrypted = c.encrypted;
    h.plainLength = c.plainLength;
    h.compression = c.compression;
    h.unpackedLength = c.unpackedLength;
    std::vector<BYTE> header(kPacketHeaderSize);
    WritePacketHeader(h, std::span<BYTE, kPacketHeaderSize>(header.data(), kPacketHeaderSize));
    EXPECT_EQ(Feed(header),
              c.closes ? CKyvernChannelCodec::ReceiveResult::Close : CKyvernChannelCodec::ReceiveResult::Continue);
    ASSERT_EQ(events.ignored.size(), c.ignores ? 1u : 0u);
    if (c.ignores) {
        EXPECT_EQ(events.ignored[0].requestId, 5u);
    }
    // Holds for the sound rows too: they return Continue with nothing ignored, and the codec goes
    // on waiting for the body.
    EXPECT_TRUE(events.packets.empty());
}

constexpr DWORD kBody = 4'096;
// A block is 16 bytes, so 4,096 is 256 whole blocks and 4,104 is not. Deflate cannot expand beyond
// 1,032 to 1, so 4,096 bytes yield at most 4,227,072 and a claim of one more is impossible. A body
// of broken blocks is ignored for an answer after login but closes the connection for the login
// answer. The last row sets odd encryption and compression values, which code 110 lets pass.
const HeaderAloneCase kHeaderAloneCases[] = {
    {"loginAfterLogin", KyvernStateLoggedIn, 2010, 1, kBody, kBody, 0, kBody, true, false},
    {"answerWhileLoggingIn", KyvernStateLoggingIn, 2015, 1, kBody, kBody, 0, kBody, true, false},
    {"compressionSeven", KyvernStateLoggedIn, 2015, 1, kBody, kBody, 7, kBody, true, false},
    {"plainCompressionSeven", KyvernStateLoggedIn, 2015, 0, 0, kBody, 7, kBody, true, false},
    {"gzipClaimingMoreThanInflates", KyvernStateLoggedIn, 2015, 1, kBody, kBody, 2, kBody * 1'032 + 1, true, false},
    {"bodyNotWholeBlocks", KyvernStateLoggedIn, 2015, 1, kBody, kBody + 8, 0, kBody, false, true},
    {"plainLengthBeyondBody", KyvernStateLoggedIn, 2015, 1, kBody + 1, kBody, 0, kBody + 1, false, true},
    {"plainLengthZero", KyvernStateLoggedIn, 2015, 1, 0, kBody, 0, 0, false, true},
    {"loginAnswerNotWholeBlocks", KyvernStateLoggingIn, 2010, 1, kBody, kBody + 8, 0, kBody, true, false},
    {"soundAnswer", KyvernStateLoggedIn, 2015, 1, kBody - 3, kBody, 0, kBody - 3, false, false},
    {"soundGzipAnswer", KyvernStateLoggedIn, 2015, 1, kBody, kBody, 2, kBody * 1'032, false, false},
    {"serverPair", KyvernStateLoggedIn, 110, 7, 0, kBody + 8, 7, 0, false, false},
};

INSTANTIATE_TEST_SUITE_P(CKyvernChannelCodec, HeaderAlone, ::testing::ValuesIn(kHeaderAloneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelCodec, AnIgnoredPacketsBodyIsCountedOffAndTheNextPacketIsRead)
{
    AgreeKeys();
    LogIn(LoginAnswer(1));
    KyvernPacketHeader h;
    h.functionCode = 2015;
    h.requestId = 6;
    h.encrypted = 1;
    h.plainLength = 40;
    const std::vector<BYTE> notWholeBlocks(41, 0x33);
    const auto answer = Bytes("answer after it");
    auto wire = Wire(h, notWholeBlocks);
    const auto next = ServerAnswer(2015, 7, answer);
    wire.insert(wire.end(), next.begin(), next.end());
    ASSERT_EQ(codec.Receive({wire.data(), kPacketHeaderSize + 1}, events),
              CKyvernChannelCodec::ReceiveResult::Continue);
    ASSERT_EQ(events.ignored.size(), 1u);  // before the rest of its body came
    EXPECT_EQ(events.ignored[0].requestId, 6u);
    // The 40 remaining body bytes must be skipped exactly; one more or less and the next header
    // would be read from the wrong place.
    ASSERT_EQ(Feed({wire.begin() + kPacketHeaderSize + 1, wire.end()}), CKyvernChannelCodec::ReceiveResult::Continue);
    EXPECT_EQ(events.ignored.size(), 1u);
    ASSERT_EQ(events.packets.size(), 1u);
    EXPECT_EQ(events.packets[0].first.requestId, 7u);
    EXPECT_EQ(events.packets[0].second, answer);
}

struct BadKeyCase {
    const char* name;
    std::string publicHex;
    std::size_t cutBytes;  // taken off the end of the body
};

class BadServerKey : public ::testing::TestWithParam<BadKeyCase> {};

TEST_P(BadServerKey, ClosesTheConnection)
{
    CDhKeyAgreement dh(kModulus);
    CKyvernChannelCodec codec(dh, kIv, 3);
    Recorder events;
    ASSERT_TRUE(codec.StartKeyAgreement());
    auto packet = ServerKeyPacket(GetParam().publicHex, 0);
    // Framing the shortened body again gives it a matching bodyLength. With the old one the codec
    // would wait for the missing byte instead of judging the key.
    if (GetParam().cutBytes != 0) {
        packet.resize(packet.size() - GetParam().cutBytes);
        KyvernPacketHeader h;
        ASSERT_TRUE(ReadPacketHeader(packet, h));
        packet = Wire(h, {packet.begin() + kPacketHeaderSize, packet.end()});
    }
    EXPECT_EQ(codec.Receive(packet, events), CKyvernChannelCodec::ReceiveResult::Close);
    EXPECT_EQ(events.keysAgreed, 0);
    EXPECT_FALSE(codec.HasSessionKey());
}

// Eight digits give 44 + 8 + 1 = 53 bytes. The other rows have 54 or more, so they are refused for
// their content: a missing closing zero, a public value of 1 or 0, which would make the shared
// value 1 or 0 whatever the private key, or text that is no number.
const BadKeyCase kBadKeyCases[] = {
    {"fiftyThreeBytes", "12345678", 0},  {"lastByteNotZero", "123456789ABC", 1}, {"peerValueOne", "000000001", 0},
    {"peerValueZero", "00000000000", 0}, {"noDigits", "zzzzzzzzzz", 0},
};

INSTANTIATE_TEST_SUITE_P(CKyvernChannelCodec, BadServerKey, ::testing::ValuesIn(kBadKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelCodec, ResetForgetsKeysStateAndAPartlyReceivedPacket)
{
    AgreeKeys(1);
    const auto answer = ServerAnswer(112, 1, Bytes("image"));
    // Ten bytes leave a packet unfinished in the codec. If Reset kept them, they would be joined
    // to the next connection's first packet.
    ASSERT_EQ(codec.Receive({answer.data(), 10}, events), CKyvernChannelCodec::ReceiveResult::Continue);
    codec.OnPacketWritten(112);
    codec.Reset();
    EXPECT_EQ(codec.State(), KyvernStateIdle);
    EXPECT_FALSE(codec.HasSessionKey());
    EXPECT_EQ(codec.HelloFlag(), 0);
    EXPECT_FALSE(codec.VerificationSent());
    EXPECT_FALSE(codec.BuildLogin(std::vector<BYTE>(843, 0)));
    // The next connection agrees afresh; the dropped half packet does not linger.
    AgreeKeys();
    // The recorder is not reset with the codec, so the count includes the first agreement.
    EXPECT_EQ(events.keysAgreed, 2);
}

}  // namespace
