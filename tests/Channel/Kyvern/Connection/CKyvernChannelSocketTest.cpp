// The channel socket against the peer: what each stage does with a server that misbehaves,
// the login answers, and the bytes the client puts on the wire.
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "Channel/Kyvern/Terminal/ChannelLostFundAccount.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kyvern_test;
using peers::trading::PeerFault;
using peers::trading::PeerStage;

namespace {

std::string ErrorText(CKyvernHelper* helper)
{
    std::string text;
    helper->GetLastErrorText(text);
    return text;
}

// Reads a text field that ends at its first zero byte, after size bytes or at the end of the body,
// whichever comes first. Callers that pass the body's own size as the limit read up to the zero or
// the end.
std::string TextAt(const std::vector<BYTE>& body, std::size_t offset, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && offset + n < body.size() && body[offset + n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(body.data() + offset), n);
}

// The result points into the given list, so the list must outlive it; callers keep a local copy of
// what the peer received. Null means no packet had that code.
const peers::trading::SPeerReceived* FirstOf(const std::vector<peers::trading::SPeerReceived>& all, std::uint16_t code)
{
    for (const auto& r : all)
        if (r.header.code == code)
            return &r;
    return nullptr;
}

// ---- the key agreement ---------------------------------------------------------------------

struct ConnectCase {
    const char* name;
    std::uint8_t helloFlag;
    PeerFault fault;
    int result;
    const char* text;  // the last error text, "" when connected
};

// All four failures give the same text, so a caller cannot tell a dropped line from a bad key by
// it.
const ConnectCase kConnectCases[] = {
    {"plainServer", 0, PeerFault::None, kKyvernConnected, ""},
    {"serverWantsAVerificationCode", 1, PeerFault::None, kKyvernConnectedVerify, ""},
    {"serverDropsTheLine", 0, PeerFault::Drop, 0, "连接超时！"},
    {"publicValueOutOfRange", 0, PeerFault::BadPublicValue, 0, "连接超时！"},
    {"keyOneByteOverTheLimit", 0, PeerFault::Oversize, 0, "连接超时！"},
    {"businessAnswerInsteadOfKey", 0, PeerFault::WrongCode, 0, "连接超时！"},
};

class ConnectResult : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectResult, FollowsTheServersKey)
{
    const ConnectCase& c = GetParam();
    peers::trading::STradingServerPeerOptions options;
    options.helloFlag = c.helloFlag;
    CKyvernChannelRig rig(options);
    // The fault has to be in place before Connect, because the key agreement runs within that
    // call.
    rig.peer.SetFault(PeerStage::KeyAgreement, c.fault);
    EXPECT_EQ(rig.helper->Connect(), c.result);
    EXPECT_EQ(ErrorText(rig.helper), c.text);
    // A failed attempt leaves flag and state at 0. State 20 is reached with and without a wanted
    // verification code, so only the result and the flag tell those two apart.
    EXPECT_EQ(rig.helper->GetHelloFlag(), c.result == 0 ? 0 : c.helloFlag);
    EXPECT_EQ(rig.helper->State(), c.result == 0 ? 0 : 20);
}

// The name field becomes part of the test's name, so within a table it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(KyvernChannelSocket, ConnectResult, ::testing::ValuesIn(kConnectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the login answer ----------------------------------------------------------------------

struct LoginCase {
    const char* name;
    const char* account;
    const char* password;
    PeerFault fault;
    int result;
    // -1 is the test's own starting value and means Login left the count alone; 0 means a login
    // that succeeded without records.
    int count;
    const char* text;
};

// Three kinds of failure show in the text: a refusal carries the server's reason behind a fixed
// opening, a wrong length has its own message, and a packet that is damaged, too large or of the
// wrong kind ends in the closed-connection text. The last row succeeds although the same fault
// closes the channel once logged in, as the answer table below shows.
const LoginCase kLoginCases[] = {
    {"twoRecords", kAccount, kPassword, PeerFault::None, 1, 2, ""},
    {"noRecords", kAccountNoRecords, kPassword, PeerFault::None, 1, 0, ""},
    {"mostRecordsTheLoginLimitAllows", kAccountMostRecords, kPassword, PeerFault::None, 1, 494, ""},
    {"oneRecordTooManyForTheLimit", kAccountTooManyRecords, kPassword, PeerFault::None, 0, -1, "登录超时，连接关闭！"},
    {"refusedByTheServer", kAccountRefused, kPassword, PeerFault::None, 0, -1,
     "登录失败，证券系统返回的原因：\r\n 该资金账号已冻结"},
    {"wrongPassword", kAccount, "654321", PeerFault::None, 0, -1,
     "登录失败，证券系统返回的原因：\r\n 资金账号或密码错误"},
    {"answerOneByteShort", kAccount, kPassword, PeerFault::ShortLogin, 0, -1, "返回的登录数据包长度不正确！"},
    {"plainChecksumWrong", kAccount, kPassword, PeerFault::BadChecksum, 0, -1, "登录超时，连接关闭！"},
    {"gzipCrcWrong", kAccount, kPassword, PeerFault::BadGzipCrc, 0, -1, "登录超时，连接关闭！"},
    {"answerOverTheLimit", kAccount, kPassword, PeerFault::Oversize, 0, -1, "登录超时，连接关闭！"},
    {"businessAnswerInsteadOfLogin", kAccount, kPassword, PeerFault::WrongCode, 0, -1, "登录超时，连接关闭！"},
    {"contentChecksumWrongIsNotLookedAt", kAccount, kPassword, PeerFault::BadContent, 1, 2, ""},
};

class LoginResult : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginResult, FollowsTheServersAnswer)
{
    const LoginCase& c = GetParam();
    CKyvernChannelRig rig;
    rig.peer.SetFault(PeerStage::Login, c.fault);
    rig.SetLogin(c.account, c.password);
    ASSERT_EQ(rig.helper->Connect(), 1);
    // A pointer to this local shows whether Login wrote to records: null would not do, since it
    // could not be told from a null that Login stored.
    char sentinel = 0;
    char* records = &sentinel;
    int count = -1;
    EXPECT_EQ(rig.helper->Login(&records, &count), c.result);
    EXPECT_EQ(ErrorText(rig.helper), c.text);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(rig.helper->IsLoggedIn(), c.result == 1 ? TRUE : FALSE);
    if (c.count > 0) {
        ASSERT_NE(records, &sentinel);
        // The records as the server sent them, the fund account at offset 32 of each.
        const auto* last = reinterpret_cast<const BYTE*>(records) + (c.count - 1) * kAccountRecordSize;
        // Checking the last record shows the whole block arrived: with 494 records it starts 493
        // record sizes in. The account text must be a number in each row that expects records, or
        // stoll throws.
        EXPECT_EQ(ChannelLostFundAccount(std::span(last, kAccountRecordSize), "MXTB"), std::stoll(c.account));
        // The block comes from the helper and goes back through it. The sentinel must not get
        // here, which the assertion above ensures.
        rig.helper->FreeBuffer(records);
    } else {
        EXPECT_EQ(records, &sentinel);  // untouched without records
    }
}

INSTANTIATE_TEST_SUITE_P(KyvernChannelSocket, LoginResult, ::testing::ValuesIn(kLoginCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- answers after login -------------------------------------------------------------------

struct AnswerCase {
    const char* name;
    PeerFault fault;
    // 0 sends the body uncompressed; a higher number splits it into that many gzip members, which
    // must be joined again into one text.
    int gzipMembers;
    bool contentChecksum;
    bool delivered;  // else the channel closes: 130 for the request, then 100
};

// A missing content checksum is accepted but a wrong one is not. Each refused row costs the whole
// channel, not just the one request.
const AnswerCase kAnswerCases[] = {
    {"plain", PeerFault::None, 0, true, true},
    {"oneGzipMember", PeerFault::None, 1, true, true},
    {"threeGzipMembers", PeerFault::None, 3, true, true},
    {"noContentChecksumGiven", PeerFault::None, 0, false, true},
    {"contentChecksumWrong", PeerFault::BadContent, 0, true, false},
    {"plainChecksumWrong", PeerFault::BadChecksum, 0, true, false},
    {"compressionByteUnknown", PeerFault::BadCompression, 0, true, false},
    {"gzipCrcWrong", PeerFault::BadGzipCrc, 2, true, false},
    {"loginAnswerAfterLogin", PeerFault::WrongCode, 0, true, false},
    {"bodyOneByteOverTheLimit", PeerFault::Oversize, 0, true, false},
    {"serverDropsTheLine", PeerFault::Drop, 0, true, false},
};

class AnswerResult : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerResult, IsDeliveredOrClosesTheChannel)
{
    const AnswerCase& c = GetParam();
    peers::trading::STradingServerPeerOptions options;
    // The options are handed to the rig when it is made, so they are set first; faults can be
    // switched later on the running peer.
    options.gzipMembers = c.gzipMembers;
    options.contentChecksum = c.contentChecksum;
    CKyvernChannelRig rig(options);
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    // Set after the login, so that the channel is up and the request below is what meets the
    // fault.
    rig.peer.SetFault(PeerStage::Answers, c.fault);
    const unsigned id = rig.SendText("410502");
    // A refused answer yields two events in a fixed order: first the end of the waiting request,
    // then the loss of the channel.
    ASSERT_TRUE(rig.WaitForEvents(c.delivered ? 1 : 2));
    const SSeenEvent& first = rig.window.events[0];
    EXPECT_EQ(first.requestId, id);
    if (c.delivered) {
        EXPECT_EQ(first.event, KyvernEventAnswer);
        EXPECT_EQ(first.functionCode, 2015);
        // The text starts at byte 20 of the answer's body, behind binary fields.
        EXPECT_EQ(TextAt(first.data, 20, first.data.size()),
                  "FUN=410502&TBL_OUT=fundid,moneytype,fundavl;100200300,0,185320.50;");
        EXPECT_TRUE(rig.helper->IsLoggedIn());
    } else {
        EXPECT_EQ(first.event, KyvernEventDropped);
        // A dropped request has no answer to take a function code from, so it reports 0.
        EXPECT_EQ(first.functionCode, 0);
        EXPECT_EQ(rig.window.events[1].event, KyvernEventChannelLost);
        EXPECT_FALSE(rig.helper->IsLoggedIn());
    }
}

INSTANTIATE_TEST_SUITE_P(KyvernChannelSocket, AnswerResult, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(KyvernChannelSocket, ErrorAnswersArriveAsCode2009WithTheServersText)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    const unsigned id = rig.SendText("410999");
    ASSERT_TRUE(rig.WaitForEvents(1));
    const SSeenEvent& e = rig.window.events[0];
    EXPECT_EQ(e.requestId, id);
    EXPECT_EQ(e.functionCode, 2009);
    ASSERT_GT(e.data.size(), 8u);
    // Only the lowest byte of the number is compared: 410999 & 0xFF is 119.
    EXPECT_EQ(e.data[kErrorAnswerNumberOffset], 410999 & 0xFF);
    // The server's text travels as GBK and is converted before it is compared with this file's
    // UTF-8 literal.
    EXPECT_EQ(plat::GbkToUtf8(TextAt(e.data, kErrorAnswerTextOffset, e.data.size())), "不提供此功能");
}

TEST(KyvernChannelSocket, PushedPacketsReachThePushWindowOnly)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    rig.peer.Push(153, {1, 2, 3});  // no push window yet: dropped
    // The push was sent first on the same connection, so once this request's answer is here the
    // push has been dealt with. Without this step the push could still be under way when the
    // window below is set, and would then be delivered to it.
    const unsigned sync = rig.SendText("410501");
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(sync) == 1; }));

    CEventWindow pushWindow;
    rig.helper->SetPushWindow(pushWindow.GetSafeHwnd());
    rig.peer.Push(154, {4, 5, 6, 7});
    ASSERT_TRUE(PumpUntilOrCap([&] { return pushWindow.events.size() == 1; }));
    const SSeenEvent& push = pushWindow.events[0];
    EXPECT_EQ(push.event, KyvernEventAnswer);
    EXPECT_EQ(push.functionCode, 154);
    // Id 0 marks a packet that belongs to no request.
    EXPECT_EQ(push.requestId, 0u);
    EXPECT_EQ(push.data, (std::vector<BYTE>{4, 5, 6, 7}));

    rig.helper->ClearPushWindow();
    rig.peer.Push(153, {8});
    // The same trick again: waiting for a later answer proves that the push did not arrive,
    // without waiting for a fixed time.
    const unsigned sync2 = rig.SendText("410501");
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.window.CountFor(sync2) == 1; }));
    EXPECT_EQ(pushWindow.events.size(), 1u);
    EXPECT_EQ(rig.window.events.size(), 2u);  // the two syncs, no push
}

TEST(KyvernChannelSocket, PutsTheSpecifiedBytesOnTheWire)
{
    CKyvernChannelRig rig;
    rig.SetLogin(kAccount);
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    const unsigned id = rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(1));
    const auto received = rig.peer.Received();

    // The client's key: byte 4 = 2, byte 5 = 3 for product 3, the public value from 44.
    const auto* key = FirstOf(received, 101);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->body[4], 2);
    EXPECT_EQ(key->body[5], 3);
    EXPECT_EQ(key->body.back(), 0);
    // The body is 44 bytes, the text of the public value and one closing zero: a text of 256
    // characters would make 301 bytes.
    EXPECT_EQ(key->body.size(), TextAt(key->body, 44, key->body.size()).size() + 45);

    // The login: 843 bytes, no content checksum, enciphered on the wire.
    const auto* login = FirstOf(received, 2010);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->header.encrypted, 1);
    EXPECT_EQ(login->header.contentChecksum, 0u);
    EXPECT_EQ(login->header.plainLength, 843u);
    // Stops the test on a wrong size, because the lines below index fixed offsets. The header says
    // enciphered while the fields read as plain text, so the peer's record holds the body after
    // deciphering.
    ASSERT_EQ(login->body.size(), 843u);
    EXPECT_EQ(TextAt(login->body, 13, 33), kPassword);
    // The fields lie back to back: the password takes 33 bytes from 13, which ends at 46, and the
    // terminal text read below takes 256 from 451, which ends at 707.
    EXPECT_EQ(TextAt(login->body, 46, 271), "127.0.0.1");  // the address the server reported
    EXPECT_EQ(login->body[707], 'Z');
    EXPECT_EQ(TextAt(login->body, 709, 64), kAccount);
    EXPECT_EQ(login->body[774], '1');
    EXPECT_EQ(login->body[776], 1);
    EXPECT_EQ(login->body[791], 16);
    EXPECT_EQ(TextAt(login->body, 792, 20), "VC-RIG-0001");
    const std::string terminal = TextAt(login->body, 451, 256);
    // rfind with position 0 tests whether the text begins this way. The port that follows varies
    // from run to run, so the part behind it is searched for separately.
    EXPECT_EQ(terminal.rfind("PC;IIP=127.0.0.1;IPORT=", 0), 0u) << terminal;
    EXPECT_NE(terminal.find(";MAC=00163E5A0B1C;HD=NA;PCN=RIG@MXTB_QORB;V1.0;100200300;20260302093000"),
              std::string::npos)
        << terminal;

    // The request: its id, enciphered, with the content checksum of the plain body.
    const auto* request = FirstOf(received, 2015);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->header.requestId, id);
    EXPECT_EQ(request->header.encrypted, 1);
    EXPECT_EQ(request->header.compression, 0);
    // The whole body is compared, so the blank input row for the three named columns is checked as
    // well.
    EXPECT_EQ(request->body, TextRequest("FUN=410502&TBL_IN=fundid,moneytype,remark;,,;"));

    // The library now reports what the server saw.
    const KyvernTerminalInfo info = rig.library->TerminalInfo();
    EXPECT_EQ(info.internetAddress, "127.0.0.1");
    EXPECT_EQ(info.account, kAccount);
}
