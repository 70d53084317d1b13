/*
 * Sends text commands over a real local socket to a logged-in trading view and checks what they
 * open, forward or leave alone. Send() encodes a text, hands it to the link worker's endpoint and
 * pumps messages until the endpoint has counted it and the view has run its deferred steps. The
 * outcome is then read from the recording flash dialog, from the item data and instance counts of
 * the registered business windows, and from the view's pending command. SetUp has to replace the
 * base fixture's view first, because the tests look into the worker through a pointer filled by
 * the new view's worker factory.
 */
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/CZeltLinkWorker.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Interfaces/IFlashOrerDlg.h"
#include "Platform/CLocalEndpoint.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "support/Waits.h"

#include <QDialog>

#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

namespace tradeview_test {
namespace {

class CRecordingFlashDlg final : public IFlashOrerDlg {
public:
    void* QueryInterface(int) override { return nullptr; }
    // Copies the text, so the tests can compare it after the caller's buffer is gone.
    void ExecuteFlashCommand(const char* command) override { commands.emplace_back(command); }
    int Reserved2(std::intptr_t) override { return 0; }
    HWND GetFlashOrderHwnd() override { return kNullHwnd; }
    std::vector<std::string> commands;
};

// A logged-in view whose link worker is the program's own, listening on the test's endpoint:
// every text goes the way another program's does, as a copy-data frame on the local socket.
class CommandInterface : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        // A fatal assertion only leaves the function it stands in, so a failed base SetUp has to
        // be noticed here before its objects are used.
        if (HasFatalFailure())
            return;
        AdoptLogin(channel, {central_test::AnswerRecord("1", "A100", 100200300)});
        DestroyView();
        tradeView = new CTradeView(
            *object,
            [this] {
                auto worker = std::make_unique<CZeltLinkWorker>(*object, kEndpoint);
                // Ownership leaves with the returned unique_ptr; this plain pointer must not be
                // used once the worker is destroyed.
                worker_ = worker.get();
                return worker;
            },
            Profile());
        object->SetTradeView(tradeView);
        ASSERT_EQ(tradeView->Create(frame.get(), 0), 1);
        ASSERT_TRUE(worker_->IsListening());
        Resize(800, 600);
        Register("\\股票\\买入", buy);
        Register("\\股票\\撤单", cancel);
        Register("\\股票\\查询\\当日委托", orders);
        object->SetFlashOrderDlg(&flash);
        (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0);
    }
    void TearDown() override
    {
        // The dialog is a member of this fixture, so the object has to drop its pointer before the
        // fixture goes away.
        object->SetFlashOrderDlg(nullptr);
        TradeViewFixture::TearDown();
    }
    // Sends the text (UTF-8 here, the code page on the wire) and waits until the endpoint has
    // handed it on and the view's deferred steps have run.
    void Send(const std::string& text)
    {
        // Accepted and refused frames are added up, so the wait below ends for either outcome:
        // with 2 accepted and 1 refused it waits for a sum of 4.
        const int before = worker_->Endpoint().Accepted() + worker_->Endpoint().Refused();
        plat::LocalMessage message;
        message.id = WM_COPYDATA;
        // The explicit zero byte ends the text on the wire, so even an empty text travels as one
        // byte.
        message.data = plat::Utf8ToGbk(text) + std::string(1, '\0');
        ASSERT_TRUE(CLocalEndpoint::Send(kEndpoint, message));
        ASSERT_TRUE(PumpUntilOrCap(
            [&] { return worker_->Endpoint().Accepted() + worker_->Endpoint().Refused() == before + 1; }));
        plat::ProcessPendingMessages();
        // The second round picks up messages that handlers of the first round may have posted.
        plat::ProcessPendingMessages();
    }

    static constexpr const char* kEndpoint = "calvox-test-command-interface";
    CZeltLinkWorker* worker_ = nullptr;
    CRecordingFlashDlg flash;
    std::shared_ptr<SBusinessLog> buy = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> cancel = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> orders = std::make_shared<SBusinessLog>();
};

// The text that is taken names no broker and has the IP before the port; the same pair with the
// port first leaves the link without an address.
TEST_F(CommandInterface, TheLinkTakesOnlyOurBrokersLoopbackAddress)
{
    Send("BROKERID:12;IP:127.0.0.1;PORT:8080");
    EXPECT_FALSE(worker_->Link().HasAddress());
    // Another machine's address is refused: the link talks to this machine only.
    Send("BROKERID:10;IP:10.1.2.3;PORT:8080");
    EXPECT_FALSE(worker_->Link().HasAddress());
    Send("PORT:8080 IP:127.0.0.1");
    EXPECT_FALSE(worker_->Link().HasAddress());
    Send("IP:127.0.0.1 PORT:8080");
    EXPECT_TRUE(worker_->Link().HasAddress());
    // Address texts must not leak into the command path: nothing reaches the flash dialog and no
    // window receives item data.
    EXPECT_TRUE(flash.commands.empty());
    EXPECT_TRUE(cancel->itemData.empty() && orders->itemData.empty());
}

TEST_F(CommandInterface, CancelCommandsOpenTheCancelWindowWithTheirItemData)
{
    Send("cancelorder,600000");
    Send("cancelallorder,000001");
    Send("cancelorder,60000");
    EXPECT_EQ(cancel->instances, 1);
    // The item data is code * 16 plus a number for the command: cancelorder with 600000 gives
    // 9600001, cancelallorder with 000001 gives 18. The five-digit code adds no entry, and one
    // window instance serves both commands.
    EXPECT_EQ(cancel->itemData, std::vector<int>({600000 * 16 + 1, 1 * 16 + 2}));
    // A command becomes the pending one even when its code is too short to open a window.
    EXPECT_EQ(tradeView->PendingCommand(), "cancelorder,60000");
}

TEST_F(CommandInterface, PutBackMessageOpensThePutBackWindowWithThePendingCommandsCode)
{
    const auto putBack = std::make_shared<SBusinessLog>();
    Register("\\股票\\其他业务\\转股回售", putBack);
    Send("SellBack,110030");
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_SELLBACK, 0, 0);
    plat::ProcessPendingMessages();
    Send("SellBack,11003");  // not a whole code: nothing opens
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_SELLBACK, 0, 0);
    plat::ProcessPendingMessages();
    EXPECT_EQ(putBack->instances, 1);
    // The message carries no code of its own. If the short command had not replaced the first as
    // the pending one, 110030 would appear here twice.
    EXPECT_EQ(putBack->itemCodes, std::vector<std::string>({"110030"}));
    EXPECT_EQ(putBack->itemData, std::vector<int>({0}));
}

TEST_F(CommandInterface, EachDeferredStepActsOnItsOwnCommand)
{
    // Both arrive before either deferred step runs: the cancel keeps its code and the buy
    // goes to the flash dialog, not the other way round.
    plat::LocalMessage first;
    first.id = WM_COPYDATA;
    first.data = "cancelorder,600000";
    plat::LocalMessage second = first;
    second.data = "buy,000001,105000";
    ASSERT_TRUE(CLocalEndpoint::Send(kEndpoint, first));
    ASSERT_TRUE(CLocalEndpoint::Send(kEndpoint, second));
    // The absolute count of 2 holds because the worker is new for this test and has received
    // nothing else.
    ASSERT_TRUE(PumpUntilOrCap([&] { return worker_->Endpoint().Accepted() == 2; }));
    plat::ProcessPendingMessages();
    EXPECT_EQ(cancel->itemData, std::vector<int>({600000 * 16 + 1}));
    EXPECT_EQ(flash.commands, std::vector<std::string>({"buy,000001,105000"}));
}

TEST_F(CommandInterface, FlashCommandsReachTheRegisteredDialogOnly)
{
    Send("buy,600000,105000");
    Send("Buy,600000,105000");
    Send("SellBack,110030");
    // The command word is matched with its case: Buy is not passed on, while SellBack is expected
    // with its capitals.
    EXPECT_EQ(flash.commands, std::vector<std::string>({"buy,600000,105000", "SellBack,110030"}));
    object->SetFlashOrderDlg(nullptr);
    Send("sell,600000,105000");
    EXPECT_EQ(flash.commands.size(), 2u);
    // Without a registered dialog the command is not delivered, yet it still becomes the pending
    // one.
    EXPECT_EQ(tradeView->PendingCommand(), "sell,600000,105000");
}

TEST_F(CommandInterface, SelectionsOpenTheirWindowByMenuPath)
{
    Send("/selwnd=\\股票\\查询\\当日委托 /pageidx=2");
    // The page index in the text does not show up in the item data, which is 0 for an opening by
    // path.
    EXPECT_EQ(orders->itemData, std::vector<int>({0}));
    // The switch is found behind other text too, here a leading x.
    Send("x/selwnd=\\股票\\买入");
    EXPECT_EQ(buy->itemData, std::vector<int>({0}));
    // A path that does not exist leaves the open window, without a box.
    Send("/selwnd=\\股票\\没有");
    EXPECT_EQ(tradeView->ActiveBusinessWnd() != nullptr, true);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(CommandInterface, NothingOpensUnderAModalDialogOrBeforeTheLogin)
{
    QDialog modal;
    modal.setModal(true);
    modal.show();
    // Only an opening by menu path hands its window item data.
    Send("/selwnd=\\股票\\买入");
    EXPECT_TRUE(buy->itemData.empty());
    modal.hide();

    channel.loggedIn = FALSE;
    Send("/selwnd=\\股票\\买入");
    EXPECT_TRUE(buy->itemData.empty());
    channel.loggedIn = TRUE;
    Send("/selwnd=\\股票\\买入");
    // A single entry shows that the two earlier texts were dropped, not kept until opening was
    // possible again.
    EXPECT_EQ(buy->itemData, std::vector<int>({0}));
}

TEST_F(CommandInterface, NothingPassesTheLockScreen)
{
    Send("buy,600000,105000");
    tradeView->ShowLockScreen(TRUE);
    Send("cancelorder,600000");
    Send("sell,600000,105000");
    Send("/selwnd=\\股票\\查询\\当日委托");
    EXPECT_TRUE(cancel->itemData.empty() && orders->itemData.empty());
    EXPECT_EQ(flash.commands, std::vector<std::string>({"buy,600000,105000"}));
    // The command taken before the lock stays the pending one.
    EXPECT_EQ(tradeView->PendingCommand(), "buy,600000,105000");
    tradeView->ShowLockScreen(FALSE);
    Send("cancelorder,600000");
    // Only the cancel sent after unlocking is here; the one sent under the lock is not replayed.
    EXPECT_EQ(cancel->itemData, std::vector<int>({600000 * 16 + 1}));
}

TEST_F(CommandInterface, AnotherUsersProcessIsTurnedAway)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    // Everything the child needs is made before the fork.
    plat::LocalMessage message;
    message.id = WM_COPYDATA;
    message.data = "cancelorder,600000";
    // Hides the fixture's member of the same name for the rest of this test.
    std::string frame;
    ASSERT_TRUE(plat::EncodeLocalFrame(message, frame));
    const std::string path = CLocalEndpoint::SocketPath(kEndpoint);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so the copy below has room for the terminating zero as well.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The -1 arguments keep the real and saved ids at 0, which is what lets setfsuid return to 0
    // for the path lookup. The child leaves by _exit so that it runs none of the test program's
    // exit handlers; codes 2, 3 and 4 name the step that failed.
    if (child == 0) {
        // Another user as the peer credentials tell it, still reaching the private folder.
        if (::setresuid(static_cast<uid_t>(-1), 65534, static_cast<uid_t>(-1)) != 0)
            ::_exit(2);
        ::setfsuid(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        ::_exit(::write(fd, frame.data(), frame.size()) == static_cast<ssize_t>(frame.size()) ? 0 : 4);
    }
    int status = 0;
    // Waiting before pumping does not deadlock: connect needs only a place in the listener's
    // queue, and the short frame fits into the socket buffer.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(PumpUntilOrCap([&] { return worker_->Endpoint().RejectedPeers() == 1; }));
    plat::ProcessPendingMessages();
    EXPECT_TRUE(cancel->itemData.empty());
    EXPECT_EQ(tradeView->PendingCommand(), "");
}

TEST_F(CommandInterface, EmptyAndUnknownTextsAreDropped)
{
    Send("");
    Send("hello");
    EXPECT_TRUE(flash.commands.empty());
    EXPECT_TRUE(buy->itemData.empty() && cancel->itemData.empty() && orders->itemData.empty());
    // An unknown text is not even remembered, unlike a known command with a bad code.
    EXPECT_EQ(tradeView->PendingCommand(), "");
}

}  // namespace
}  // namespace tradeview_test
