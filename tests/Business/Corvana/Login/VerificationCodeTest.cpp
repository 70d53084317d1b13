// The verification record on both roads: the channel's answer taken only at its exact length,
// the server's answer head and body bounds, the request bytes, and the fetch from the
// verification-code server stand-in, with its error texts, its time-out on the fake clock and
// an abort from another thread.
#include "Business/Corvana/Login/CLoginSequence.h"

#include "Business/Corvana/Login/CVerifyPicture.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Services/Settings/CSettings.h"
#include "peers/VerifyCode/CVerifyCodeServerPeer.h"
#include "support/FakeClockScope.h"
#include "support/HexBytes.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using Bytes = peers::Bytes;
using Peer = peers::CVerifyCodeServerPeer;

Bytes ImageOf(std::size_t n)
{
    Bytes image(n);
    for (std::size_t i = 0; i < n; ++i)
        image[i] = static_cast<std::uint8_t>(i);
    return image;
}

// A 2 × 2 bitmap of 24-bit pixels (rows padded to 8 bytes): 54 bytes of headers and 16 of bits.
Bytes TinyCodeBitmap()
{
    Bytes bmp(70);
    auto put = [&bmp](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 70, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return bmp;
}

TEST(VerifyCodeRecord, ChannelAnswerIsTakenOnlyAtItsImageLengthPlus34)
{
    CSettings settings;
    CCorvanaObject object(settings);
    CLoginSequence& login = object.Login();
    const Bytes record = Peer::Record("ID-0001", 60'000, ImageOf(5));
    ASSERT_EQ(record.size(), 39u);
    ASSERT_TRUE(login.StoreVerificationCode(record.data(), 39));
    ASSERT_TRUE(login.VerificationRecord());
    EXPECT_EQ(login.VerificationRecord()->Id(), "ID-0001");
    EXPECT_EQ(login.VerificationRecord()->RefetchMs(), 60'000u);
    EXPECT_EQ(login.VerificationRecord()->Image().size(), 5u);

    // One byte short, one byte over, shorter than a head, or nothing: refused, the record
    // before is kept.
    const Bytes other = Peer::Record("ID-0002", 0, ImageOf(5));
    EXPECT_FALSE(login.StoreVerificationCode(other.data(), 38));
    Bytes longer = other;
    longer.push_back(0);
    EXPECT_FALSE(login.StoreVerificationCode(longer.data(), 40));
    EXPECT_FALSE(login.StoreVerificationCode(other.data(), 20));
    EXPECT_FALSE(login.StoreVerificationCode(nullptr, 39));
    EXPECT_EQ(login.VerificationRecord()->Id(), "ID-0001");

    // A head whose image length would wrap when 34 is added is no record either.
    Bytes huge = Peer::Record("ID-0003", 0, {});
    huge[30] = huge[31] = huge[32] = huge[33] = 0xFF;
    EXPECT_FALSE(login.StoreVerificationCode(huge.data(), 34));
    // A record of just its head (no image) is its exact length all the same.
    const Bytes empty = Peer::Record("ID-0004", 0, {});
    EXPECT_TRUE(login.StoreVerificationCode(empty.data(), 34));
}

TEST(VerifyCodeRecord, ServerBodyNeedsMoreThanAHeadAndItsImageInside)
{
    const Bytes headOnly = Peer::Record("A", 0, {});
    EXPECT_FALSE(SVerifyCodeRecord::FromServerBody(headOnly));  // 34 bytes
    const Bytes one = Peer::Record("A", 0, ImageOf(1));
    ASSERT_TRUE(SVerifyCodeRecord::FromServerBody(one));  // 35 bytes
    EXPECT_EQ(SVerifyCodeRecord::FromServerBody(one)->Image().size(), 1u);

    // N larger than what came: refused; smaller: the bytes after the image are dropped.
    Bytes claimsMore = Peer::Record("A", 0, ImageOf(4));
    claimsMore[30] = 5;
    EXPECT_FALSE(SVerifyCodeRecord::FromServerBody(claimsMore));
    Bytes claimsLess = Peer::Record("A", 0, ImageOf(4));
    claimsLess[30] = 2;
    ASSERT_TRUE(SVerifyCodeRecord::FromServerBody(claimsLess));
    EXPECT_EQ(SVerifyCodeRecord::FromServerBody(claimsLess)->Bytes().size(), 36u);
}

TEST(VerifyCodeRecord, AnswerHeadBoundsItsBodyLength)
{
    struct Case {
        std::uint16_t function;
        std::uint32_t length;
        bool taken;
    };
    for (const Case c : {Case{100, 0, false}, Case{100, 1, true}, Case{100, 0x4FFFFF, true}, Case{100, 0x500000, false},
                         Case{100, 0xFFFFFFFF, false}, Case{101, 40, false}}) {
        const Bytes head = Peer::Head(c.function, c.length);
        const auto length = ReadVerifyAnswerHead(std::span<const BYTE, 6>(head.data(), 6));
        EXPECT_EQ(length.has_value(), c.taken) << c.function << " " << c.length;
        if (length) {
            EXPECT_EQ(*length, c.length);
        }
    }
}

TEST(VerifyCodeRecord, RequestDiffersByDpiOnlyInItsSizeFields)
{
    const auto at96 = VerifyCodeRequest(80 * 96 / 96, 25 * 96 / 96);
    const auto at120 = VerifyCodeRequest(80 * 120 / 96, 25 * 120 / 96);
    EXPECT_EQ(ToHex(at96), "6400"
                           "1d000000" +
                               std::string(42, '0') +
                               "50000000"
                               "19000000");
    EXPECT_EQ(ToHex(at120), "6400"
                            "1d000000" +
                                std::string(42, '0') +
                                "64000000"
                                "1f000000");
    EXPECT_EQ(ToHex(VerifyCodeChannelRequest(100, 31)), "640000001f000000");
}

TEST(VerifyCodeRecord, PictureIsDecodedOnlyWhenHeadersAndBitsLieInside)
{
    const Bytes bmp = TinyCodeBitmap();
    const QImage image = DecodeVerifyPicture(bmp.data(), bmp.size());
    EXPECT_EQ(image.size(), QSize(2, 2));
    // Bits cut short, a pixel offset past the end, a width that needs more rows than came, a
    // wrong signature: no picture.
    EXPECT_TRUE(DecodeVerifyPicture(bmp.data(), bmp.size() - 1).isNull());
    Bytes farOffset = bmp;
    farOffset[10] = 0xFF;
    EXPECT_TRUE(DecodeVerifyPicture(farOffset.data(), farOffset.size()).isNull());
    Bytes wide = bmp;
    wide[19] = 0x10;  // 4098 pixels wide
    EXPECT_TRUE(DecodeVerifyPicture(wide.data(), wide.size()).isNull());
    Bytes notBitmap = bmp;
    notBitmap[0] = 'P';
    EXPECT_TRUE(DecodeVerifyPicture(notBitmap.data(), notBitmap.size()).isNull());
    EXPECT_TRUE(DecodeVerifyPicture(nullptr, 0).isNull());
}

// The fetch as the dialog's worker thread runs it, against the stand-in server.
class FetchingTheCode : public ::testing::Test {
protected:
    BOOL Fetch(std::string& message, std::uint16_t port)
    {
        return object.Login().FetchVerificationCode("127.0.0.1", port, 80, 25, message);
    }
    // Runs the fetch on a thread of its own; while it runs, step is called on this thread.
    BOOL FetchOnWorker(std::string& message, const std::function<void()>& step)
    {
        std::atomic<bool> done{false};
        BOOL result = FALSE;
        std::thread worker([&] {
            result = Fetch(message, peer.Port());
            done = true;
        });
        while (!done)
            step();
        worker.join();
        return result;
    }

    // Only the tests move it: no fetch here can run into its time-out by the machine's speed.
    FakeClockScope clock;
    CSettings settings;
    CCorvanaObject object{settings};
    Peer peer;
    ScriptedPresenter presenter;  // the fetch shows no box of its own: one would fail the test
};

TEST_F(FetchingTheCode, TakesTheRecordTheServerSends)
{
    const Bytes record = Peer::Record("VC-42", 30'000, TinyCodeBitmap());
    peer.SetMode(Peer::Mode::AnswerSlowly, Peer::Answer(record));
    object.Login().StoreVerificationCode(record.data(), static_cast<int>(record.size()));
    std::string message;
    ASSERT_TRUE(Fetch(message, peer.Port())) << message;
    EXPECT_EQ(message, "");
    const auto held = object.Login().VerificationRecord();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Id(), "VC-42");
    EXPECT_EQ(Bytes(held->Bytes().begin(), held->Bytes().end()), record);
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(ToHex(peer.Requests()[0]), "6400"
                                         "1d000000" +
                                             std::string(42, '0') +
                                             "50000000"
                                             "19000000");
}

TEST_F(FetchingTheCode, ReportsWhatWentWrong)
{
    struct Case {
        const char* name;
        Bytes answer;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"wrong function", Peer::Answer(Peer::Record("A", 0, ImageOf(3)), 99),
         "获取验证码失败，包头给出的Body长度不正确！"},
        {"empty body", Peer::Head(100, 0), "获取验证码失败，包头给出的Body长度不正确！"},
        {"5 MiB body", Peer::Head(100, 0x500000), "获取验证码失败，包头给出的Body长度不正确！"},
        {"head only", Peer::Answer(Peer::Record("A", 0, {})), "数据不正确或分配内存失败。"},
    };
    for (const Case& c : cases) {
        peer.SetMode(Peer::Mode::Answer, c.answer);
        std::string message;
        EXPECT_FALSE(Fetch(message, peer.Port())) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_FALSE(object.Login().HasVerificationRecord()) << c.name;
    }
}

TEST_F(FetchingTheCode, NamesTheSystemErrorWhenNothingListens)
{
    std::uint16_t closedPort = 0;
    {
        Peer gone;
        closedPort = gone.Port();
    }
    std::string message;
    EXPECT_FALSE(Fetch(message, closedPort));
    EXPECT_EQ(message.rfind("获取验证码失败，连接关闭！ 错误代码： 10061 内容： ", 0), 0u) << message;
}

TEST_F(FetchingTheCode, EndsWithItsTimeOutWhenTheServerSaysNothing)
{
    for (const Peer::Mode mode : {Peer::Mode::Stall, Peer::Mode::Close}) {
        peer.SetMode(mode);
        std::string message;
        EXPECT_FALSE(FetchOnWorker(message, [&] {
            clock.Advance(100);
            std::this_thread::yield();
        }));
        EXPECT_EQ(message, "获取验证码超时。");
    }
}

// The dialog arms the fetch before it starts its worker and aborts it when it closes: a close
// that comes before the worker has begun its fetch ends that fetch before it asks anything.
TEST_F(FetchingTheCode, AnAbortBetweenArmingAndTheFetchIsKept)
{
    peer.SetMode(Peer::Mode::Stall);
    object.Login().ArmVerificationFetch();
    object.Login().AbortVerificationFetch();
    std::string message = "untouched";
    // A lost abort would wait for the stalled server under the standing fake clock: the cap
    // releases it, and the server's request shows the fault.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    EXPECT_FALSE(FetchOnWorker(message, [&] {
        if (std::chrono::steady_clock::now() > cap)
            object.Login().AbortVerificationFetch();
        std::this_thread::yield();
    }));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(peer.Requests().empty());

    // Armed again, the next fetch runs.
    peer.SetMode(Peer::Mode::Answer, Peer::Answer(Peer::Record("VC-7", 0, TinyCodeBitmap())));
    object.Login().ArmVerificationFetch();
    EXPECT_TRUE(Fetch(message, peer.Port())) << message;
}

TEST_F(FetchingTheCode, AnAbortFromAnotherThreadEndsItWithoutAMessage)
{
    peer.SetMode(Peer::Mode::Stall);
    std::string message = "untouched";
    EXPECT_FALSE(FetchOnWorker(message, [&] {
        // Once the server has the request, the fetch is in its loop.
        if (!peer.Requests().empty())
            object.Login().AbortVerificationFetch();
        std::this_thread::yield();
    }));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(object.Login().IsVerificationFetchAborted());
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace
