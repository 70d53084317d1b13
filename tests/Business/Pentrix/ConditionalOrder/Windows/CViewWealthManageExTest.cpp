/*
 * Exercises the conditional-order view from outside: what it sends to the server, what it shows,
 * and what it returns to its callers. A scripted peer takes the requests; one string decides the
 * permission answer, and a replaceable callback queues the order-server answers, which arrive when
 * the event loop runs. A test therefore sets the callback and any box or dialog answers first,
 * creates the view, lets the queue run and then reads the recorded requests and boxes. Derived
 * fixtures add opening prices, client requests and list panes. The group store and the registered
 * host object, manager and data manager belong to the process, so each teardown has to put back
 * what its setup changed.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CQueuedRequestProcessor.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/AccountFolder.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/DataManagerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/StaticDataTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyPolicyWnd.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgPolicyGroupStatus.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPGRightDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPrepareSellPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CSellPolicyWnd.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewClientRequests.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewPolicyHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/HistoryBufferKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellListTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ViewTimerGates.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Records/ZeltPacketHead.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"
#include "support/StubHostView.h"
#include "support/WholeControls.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace data_manager_test;
using namespace order_manager_test;
using policy_server_test::GroupListPage;
using policy_server_test::SPageGroup;

// One row of the timer table: a timer, a time of day and whether the user is looking at the view,
// with the expected verdict. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct SGateCase {
    const char* name;
    UINT_PTR timer;
    // Time of day as the decimal number HHMMSS, without a leading zero: 90000 is 09:00:00 and
    // 150359 is 15:03:59.
    DWORD time;
    bool foreground;
    bool due;
};

// Carries no state of its own, because the gate is a plain function of the timer and the state it
// is handed.
class ViewTimerGate : public ::testing::TestWithParam<SGateCase> {};

TEST_P(ViewTimerGate, FollowsTheTable)
{
    const SGateCase& c = GetParam();
    // The other four conditions are held true, so a false verdict can come only from the time or
    // from the foreground flag.
    const SViewTimerState state{true, true, c.foreground, true, true, c.time};
    EXPECT_EQ(ViewTimerWorkDue(c.timer, state), c.due);
}

// Rows come in pairs around an edge: the status refresh is still due at 15:03:59 and no longer at
// 15:04:00, the holdings at 15:09:00 but not at 15:09:01. The status refresh is not yet due at
// exactly 09:00:00. The static data row at 09:25:00 is due although the view is inactive, while
// the other timers stop for that.
INSTANTIATE_TEST_SUITE_P(
    ConditionalOrderView, ViewTimerGate,
    ::testing::Values(SGateCase{"statusAt150359", view_timer::kStatusRefresh, 150359, true, true},
                      SGateCase{"statusAt150400", view_timer::kStatusRefresh, 150400, true, false},
                      SGateCase{"statusAt090000", view_timer::kStatusRefresh, 90000, true, false},
                      SGateCase{"statusInactive", view_timer::kStatusRefresh, 100000, false, false},
                      SGateCase{"holdingsAt150900", view_timer::kHoldings, 150900, true, true},
                      SGateCase{"holdingsAt150901", view_timer::kHoldings, 150901, true, false},
                      SGateCase{"holdingsInactive", view_timer::kHoldings, 150900, false, false},
                      SGateCase{"staticAt092500Inactive", view_timer::kStaticData, 92500, false, true},
                      SGateCase{"staticAt092501", view_timer::kStaticData, 92501, true, false},
                      SGateCase{"preCloseAt085001", view_timer::kPreClose, 85001, true, true},
                      SGateCase{"preCloseInactive", view_timer::kPreClose, 85001, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses times at which the table lets the timers run, so that the remaining flags decide the
// outcome.
TEST(ConditionalOrderViewGates, ClosedSubmittingOrHistoryModeStopTheirWork)
{
    // Ten o'clock lies inside the status window; the first flag alone is false here, and it stops
    // the status refresh but not the holdings.
    SViewTimerState state{false, true, true, true, true, 100000};
    EXPECT_FALSE(ViewTimerWorkDue(view_timer::kStatusRefresh, state));
    EXPECT_TRUE(ViewTimerWorkDue(view_timer::kHoldings, state));  // a trading day is enough
    // One second past nine, 90001, is just beyond the excluded edge 90000, so the status refresh
    // is refused here for the flags and not for the time.
    state = {true, false, true, false, false, 90000 + 1};
    EXPECT_FALSE(ViewTimerWorkDue(view_timer::kStatusRefresh, state));
    EXPECT_FALSE(ViewTimerWorkDue(view_timer::kPreClose, state));
}

// Base fixture for a whole view in a parent frame. It registers the host object, the manager and
// the data manager that the view looks up, keeps a pointer to the view while it is open, and sorts
// the view's requests between its own answers and those of the data manager fixture.
class ConditionalOrderView : public DataManagerFixture {
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        // The view's answers are tried first; a request they do not claim goes on to the data
        // manager fixture, which serves the download.
        peer.onSend = [this](const SentData& request) {
            if (!RespondToView(request))
                Respond(request);
        };
        // The download's system-time answer keeps the server clock where the test put it.
        override_ = [this](const SentData& request) {
            if (request.what != "6152")
                return false;
            // The answer is eight bytes, the date at 0 and the time at 4, read from the test's
            // clock when the request arrives. A test that sets the clock before Create therefore
            // sees its own time come back.
            const SServerTime now = clock.Now();
            std::vector<BYTE> body(8);
            le::Put32(body.data(), now.date);
            le::Put32(body.data() + 4, now.time);
            Answer(request, 6152, body);
            return true;
        };
        // Has to follow the base setup, which provides the data manager that is registered here.
        scope = std::make_unique<DataManagerScope>(data.get());
        SetPentrixObject(&object);
        SetPentrixManager(&peer);
        ASSERT_TRUE(frame.CreateWidgetWindow(nullptr));
        // Records the address in place of starting a browser; returning true reports the page as
        // opened.
        CPGRightDlg::SetOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override
    {
        // Nothing queued by this test may run in the next one, whose fixture is another.
        Settle();
        // The view is closed while the host object, the manager, the data manager and the parent
        // frame still exist, and the queue is run once more afterwards for whatever the close
        // itself posted. Tests that close the view themselves set the pointer to null, which skips
        // this step.
        if (view != nullptr)
            view->Close();
        Settle();
        CPGRightDlg::SetOpener({});
        frame.DestroyWindow();
        SetPentrixManager(nullptr);
        SetPentrixObject(nullptr);
        // Ends the registration before the base teardown, in the reverse order of the setup.
        scope.reset();
        DataManagerFixture::TearDown();
    }

    // The conditional-order server and the right query, as the peer answers them.
    bool RespondToView(const SentData& request)
    {
        // An empty request name becomes 0, which matches no branch below; std::stoi would throw on
        // the empty string itself.
        const int code = std::stoi(request.what.empty() ? "0" : request.what);
        if (code == 15001) {
            // Three outcomes come from one string: "granted" answers with code 0 and a result
            // table, "empty" with code 7 and the no-result text, and any other value with code 5
            // and that value as the error text.
            if (right == "granted")
                AnswerRight(request, 0, "FUN=KCRM.15420505&TBL_OUT=khbh,cpdm;12345,300094;");
            else
                AnswerRight(request, right == "empty" ? 7 : 5, right == "empty" ? "没有查询结果" : right);
            return true;
        }
        // Order-server codes are claimed even when the callback is empty or ignores them, which is
        // how a test plays a silent server. 6105, 6151 and 6152 lie inside the range but are left
        // to the base fixture, so registration and download keep working when a test replaces the
        // callback.
        if (code >= 5400 && code <= 6161 && code != 6105 && code != 6151 && code != 6152) {
            if (onPolicy)
                onPolicy(request);
            return true;
        }
        return false;
    }
    // Queues one server answer that carries the id and the reply window of the request. The view
    // can match it to what it has pending only if the recorded request is passed on unchanged.
    void AnswerView(const SentData& request, WORD code, std::vector<BYTE> bytes)
    {
        auto event =
            std::make_shared<reqdata_test::Event>(KyvernEventAnswer, request.id, request.reply, code, std::move(bytes));
        // The lambda holds the shared event, so the record stays alive until the message has been
        // handled; a local event would be gone before the queue runs.
        Later([event] { (void)plat::SendMessage(event->record.window, ::WM_KYVERN_EVENT, event->Param(), 0); });
    }
    // Answers a group-list request with one page. With no groups given the page is valid but
    // empty, which ends the wait for the list without adding any record.
    void AnswerGroupList(const SentData& request, const std::vector<SPageGroup>& groups = {})
    {
        // The page echoes the request's date, cursor and page number.
        const BYTE* body = request.body.data();
        AnswerView(request, 6160,
                   GroupListPage(le::Get32(body), true, le::Get32(body + 12), le::Get32(body + 4), 0, groups));
    }
    // Copies the requests of one code in the order they were sent, so a result kept by a test does
    // not change when more requests follow.
    [[nodiscard]] std::vector<SentData> Sent(const char* what) const
    {
        std::vector<SentData> out;
        for (const SentData& s : peer.sent)
            if (s.what == what)
                out.push_back(s);
        return out;
    }
    // Reads the date from the first four bytes of each request body. The result keeps the sending
    // order and repeats, so a test can check both which dates were asked for and in which turn.
    [[nodiscard]] std::vector<DWORD> ListDates(const char* what) const
    {
        std::vector<DWORD> dates;
        for (const SentData& s : Sent(what))
            dates.push_back(le::Get32(s.body.data()));
        return dates;
    }
    // Makes the view with a foreground seam that always says yes and a worker seam that does
    // nothing. After a failed Create the object is deleted here and the pointer is null; after a
    // successful one the fixture does not delete it but ends it through Close.
    BOOL Create()
    {
        view = new CViewWealthManageEx;
        // No worker thread: the jobs a test wants started it records through its own seams.
        view->SetSeams({{}, {}, {}, {}, {}, {}, [](int) {}, [] { return true; }, {}, {}, {}});
        // Runs between construction and Create, the moment at which a derived fixture can still
        // replace the makers of the list panes.
        if (beforeCreate)
            beforeCreate(*view);
        const BOOL made = view->Create(&hostView);
        if (made == FALSE) {
            delete view;
            view = nullptr;
        }
        return made;
    }
    // Lets every answer queued so far, and those they lead to, arrive.
    static void Settle()
    {
        // One pass is not enough when an answer makes the view send a further request whose answer
        // is queued only then. Five rounds let such a chain run out.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
    }
    [[nodiscard]] bool FrameEnabled() const { return CWidgetWnd::WidgetOf(&frame)->isEnabled(); }

    AccountFolderScope folders;
    CPentrixObject object;
    std::unique_ptr<DataManagerScope> scope;
    CWidgetWnd frame;
    // Built from the frame, so the frame has to stay declared before it: members are initialised
    // in the order of their declaration.
    StubHostView hostView{frame};
    // Null before Create, after a failed Create and after a test has closed the view; teardown
    // closes whatever is still set.
    CViewWealthManageEx* view = nullptr;
    std::string right = "granted";
    // By default group lists are answered with an empty page and the other order-server requests
    // stay unanswered. Tests replace it at any moment to change what the server does from then on.
    std::function<void(const SentData&)> onPolicy = [this](const SentData& r) {
        if (r.what == "6160")
            AnswerGroupList(r);
    };
    std::vector<std::string> opened;
    std::function<void(CViewWealthManageEx&)> beforeCreate;
};

// Tries the three missing preconditions on one object, one after another, so each failed Create
// must leave the object fit for the next attempt. No request may have gone out and the parent must
// not stay disabled.
TEST_F(ConditionalOrderView, CreateFailsWithoutHostManagerOrAccountAndLeavesNoWindow)
{
    auto* bare = new CViewWealthManageEx;
    EXPECT_EQ(bare->Create(nullptr), FALSE);
    SetPentrixManager(nullptr);
    EXPECT_EQ(bare->Create(&hostView), FALSE);
    SetPentrixManager(&peer);
    peer.noAccount = true;
    EXPECT_EQ(bare->Create(&hostView), FALSE);
    EXPECT_EQ(bare->GetSafeHwnd(), kNullHwnd);
    delete bare;
    EXPECT_TRUE(peer.sent.empty());
    EXPECT_TRUE(FrameEnabled());
}

// The text is not "empty" or "granted", so the peer refuses with code 5, and the box shows that
// code in front of the text.
TEST_F(ConditionalOrderView, RefusedRightWithTextShowsItAndReenablesTheParent)
{
    right = "账户状态异常";
    // Prepared before Create because the box opens inside that call.
    presenter.AnswerNextBox(IDOK);
    EXPECT_EQ(Create(), FALSE);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "查询用户条件单权限失败：ErrCode=5;账户状态异常");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_TRUE(FrameEnabled());
    EXPECT_EQ(object.ConditionalOrderView(), nullptr);
    EXPECT_TRUE(Sent("6152").empty());  // no download
}

// The no-result refusal opens a dialog in place of a box, and its OK button leads to the address
// stored in the settings file.
TEST_F(ConditionalOrderView, RefusedRightWithoutTextOffersTheApplicationPage)
{
    right = "empty";
    // The folder has to exist before the settings file can be written into it.
    std::filesystem::create_directories(plat::ProgramFolder() + "Settings");
    ASSERT_TRUE(plat::WriteProfileString(plat::ProgramFolder() + "Settings/Pentrix.ini", "ConditionalOrder",
                                         "RightApplicationUrl", "https://apply.example/right"));
    std::string caption;
    presenter.RunNextDialog([&caption](CDialog& dialog) {
        caption = dialog.GetWidget()->windowTitle().toStdString();
        qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
        return dialog.GetModalResult();
    });
    EXPECT_EQ(Create(), FALSE);
    EXPECT_EQ(caption, "尚未开通使用权限");
    EXPECT_EQ(opened, std::vector<std::string>{"https://apply.example/right"});
    EXPECT_TRUE(FrameEnabled());

    // Only a web address is ever handed to the opener.
    EXPECT_FALSE(CPGRightDlg::OpenApplicationPage("file:///etc/passwd"));
    // A proper scheme is not sufficient: the space makes this address unacceptable, and the list
    // of opened pages stays at the one entry from the dialog.
    EXPECT_FALSE(CPGRightDlg::OpenApplicationPage("https://a b"));
    EXPECT_EQ(opened.size(), 1u);
}

// Pins the rule of one group list at a time. RefreshGroupData returns 0 and sends nothing while
// the first list is pending, both for the group list (0) and for the status list (1).
TEST_F(ConditionalOrderView, CreateDownloadsThenAsksOneGroupListAndRefusesWhileItIsPending)
{
    onPolicy = {};  // the group list stays unanswered
    ASSERT_EQ(Create(), TRUE);
    EXPECT_TRUE(FrameEnabled());
    EXPECT_EQ(object.ConditionalOrderView(), view);
    EXPECT_FALSE(Sent("6152").empty());
    ASSERT_EQ(ListDates("6160"), std::vector<DWORD>{kTue});
    // The answer has to come back to the view's own window, as the view is the one that tracks the
    // pending request.
    EXPECT_EQ(Sent("6160")[0].reply, view->GetSafeHwnd());
    EXPECT_TRUE(view->GroupListPending());
    EXPECT_EQ(view->RefreshGroupData(0), 0);
    EXPECT_EQ(view->RefreshGroupData(1), 0);
    EXPECT_EQ(Sent("6160").size(), 1u);
    EXPECT_TRUE(Sent("6161").empty());
}

// A damaged file of the group store. The import file holds the records of groups 1 and 2.
struct DamagedStoreFile {
    const char* name;
    // Chooses which of the two files is damaged; the other stays whole and has to load normally.
    bool importFile;
    // Receives the bytes of the intact file and returns those to be written in their place.
    std::function<std::vector<BYTE>(std::vector<BYTE>)> damage;
    // Appended to the file's full name after a dot, giving the name under which the damaged file
    // is kept.
    const char* suffix;
    // Ids of the import records that must be found after the load. Damage to the group file costs
    // no import record, so that case expects both.
    std::vector<std::int32_t> importRecordsKept;
};

// The three cases cover an unreadable head, a file that ends inside its last record, and a count
// lower than the records present. In the last two the first record is whole and must survive,
// while the second is left only in the kept file.
const DamagedStoreFile kDamagedStoreFiles[] = {
    {"groupFileBadHead",
     false,
     [](std::vector<BYTE>) { return std::vector<BYTE>{'d', 'a', 'm', 'a', 'g', 'e', 'd'}; },
     "bad-head",
     {1, 2}},
    {"importFileCutInsideARecord",
     true,
     [](std::vector<BYTE> file) {
         // Removing a single byte is enough: the last record is then shorter than its head says,
         // while the first is untouched.
         file.pop_back();
         return file;
     },
     "cut-short",
     {1}},
    {"importFileCountingFewerThanItsRecords",
     true,
     [](std::vector<BYTE> file) {
         file[15] = 1;  // the count (little-endian, at 15): one of its two records
         return file;
     },
     "past-count",
     {1}},
};

// Joins the view fixture with the table, so each damaged file is loaded by a complete view and its
// message is checked where the user would see it.
class ConditionalOrderViewDamagedFile : public ConditionalOrderView,
                                        public ::testing::WithParamInterface<DamagedStoreFile> {};

// The store's load keeps a damaged file aside; the view tells the user in one box that names the
// file and the name it is kept under, and every whole record is kept: written again whole, beside
// the kept file, by the next save.
TEST_P(ConditionalOrderViewDamagedFile, IsToldOfInOneBoxNamingItAndTheWholeRecordsStay)
{
    const DamagedStoreFile& c = GetParam();
    const std::string folder = ConditionalOrderAccountFolder(880001);
    // The files are written before the view exists, so the month folder must be made by hand; the
    // load during Create then finds them in place.
    ASSERT_TRUE(CreateFolderTree(MonthFolder(folder, kTue)));
    const SPolicyGroup one = Group(1, 1, kTue, {SellItem("600000")});
    const SPolicyGroup two = Group(1, 2, kTue, {SellItem("000001")});
    SPolicyGroupImportRecord firstRecord;
    // The third head value equals the number of body bytes: 2 for {7, 7} here and 3 for {8, 8, 8}
    // in the second record.
    firstRecord.head = {1, kTue, 2, {}};
    firstRecord.body = {7, 7};
    SPolicyGroupImportRecord secondRecord;
    secondRecord.head = {2, kTue, 3, {}};
    secondRecord.body = {8, 8, 8};
    const auto write = [](const std::string& path, const std::vector<BYTE>& bytes) {
        return plat::WriteFileAtomic(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    };
    const std::string groupPath = GroupFilePath(folder, kTue);
    const std::string importPath = ImportFilePath(folder, kTue);
    ASSERT_TRUE(write(groupPath, GroupFileBytes(std::vector{&one, &two})));
    ASSERT_TRUE(write(importPath, ImportFileBytes(std::vector{&firstRecord, &secondRecord})));
    const std::string path = c.importFile ? importPath : groupPath;
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    // Keeps a copy of the damaged bytes, against which the file set aside is compared later, byte
    // for byte.
    const std::vector<BYTE> damaged = c.damage({bytes.begin(), bytes.end()});
    ASSERT_TRUE(write(path, damaged));
    // The process's store reads the dates of this test's calendar while the test runs.
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    store.SetDataManager(&calendar, &clock);
    // Serves as a scope guard: its deleter destroys nothing and just detaches the calendar and the
    // clock from the store. It also runs when an ASSERT leaves the test early, so the store does
    // not keep pointers to members of a finished fixture.
    const std::unique_ptr<CPolicyGroupManager, void (*)(CPolicyGroupManager*)> restore(
        &store, [](CPolicyGroupManager* s) { s->SetDataManager(nullptr, nullptr); });
    presenter.AnswerNextBox(IDOK);
    ASSERT_EQ(Create(), TRUE);
    // Exactly one box, although a file may be damaged and read in several steps; asserted before
    // the first box is accessed.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    const std::string& text = presenter.Boxes()[0].text;
    const std::string kept = path + "." + c.suffix;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(kept), std::string::npos) << text;
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    std::string keptBytes;
    ASSERT_TRUE(plat::ReadWholeFile(kept, keptBytes));
    EXPECT_EQ(std::vector<BYTE>(keptBytes.begin(), keptBytes.end()), damaged);

    std::vector<std::int32_t> recordsKept;
    // Asks for both ids and collects those found, so a record lost by mistake and one kept by
    // mistake both show in the comparison.
    for (const std::int32_t id : {1, 2})
        if (store.FindImportRecord(id, kTue) != nullptr)
            recordsKept.push_back(id);
    EXPECT_EQ(recordsKept, c.importRecordsKept);
    // The rest concerns the rewritten import file and applies only to the cases that damaged it.
    if (!c.importFile)
        return;
    std::string error;
    // Adding any group makes the store save. The import file is then complete again with the
    // surviving record alone, and the file set aside must not be touched by that save.
    ASSERT_TRUE(store.AddPolicyGroup(Group(1, 3, kTue, {SellItem("600001")}), error)) << error;
    ASSERT_TRUE(plat::ReadWholeFile(importPath, bytes));
    std::vector<SPolicyGroupImportRecord> written;
    EXPECT_TRUE(ReadImportFile(std::vector<BYTE>(bytes.begin(), bytes.end()), written));
    EXPECT_EQ(written, std::vector{firstRecord});
    ASSERT_TRUE(plat::ReadWholeFile(kept, keptBytes));
    EXPECT_EQ(std::vector<BYTE>(keptBytes.begin(), keptBytes.end()), damaged) << "the kept file is never written";
}

// The names in the table are used as test names, so they may hold only letters, digits and
// underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Store, ConditionalOrderViewDamagedFile, ::testing::ValuesIn(kDamagedStoreFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// At 20:30 on Monday orders are already submitted for Tuesday, so the submit date and today differ
// and both have groups to show.
TEST_F(ConditionalOrderView, SubmitDateAfterTodayAsksBothListsInTurn)
{
    ASSERT_TRUE(clock.SetServerTime(kMon, 203000));
    // The trade dates are worked out again after the clock has been moved, and before Create,
    // which takes the submit date from them.
    calendar.UpdateTradeDate();
    ASSERT_EQ(Create(), TRUE);
    Settle();
    // The submit date comes first and today second; the pending mark is cleared after the second
    // answer.
    EXPECT_EQ(ListDates("6160"), (std::vector<DWORD>{kTue, kMon}));
    EXPECT_FALSE(view->GroupListPending());
    // With nothing pending the refresh is accepted and returns 1. The status list is asked for the
    // submit date, not for Monday.
    EXPECT_EQ(view->RefreshGroupData(1), 1);
    EXPECT_EQ(ListDates("6161"), std::vector<DWORD>{kTue});
}

// SetTodayMode waits inside the call for the history download, so everything can be checked as
// soon as it returns.
TEST_F(ConditionalOrderView, UnansweredHistoryRequestLeavesNothingPendingAndTellsOnce)
{
    ASSERT_EQ(Create(), TRUE);
    QCoreApplication::processEvents();
    // The clock is moved from the queue and not from within the callback, because the view starts
    // to wait only after the request has been sent.
    onPolicy = [this](const SentData& r) {
        if (r.what == "5400")
            Later([this] { fake.Advance(30'001); });
    };
    presenter.AnswerNextBox(IDOK);
    view->SetTodayMode(0);
    EXPECT_EQ(ListDates("5400"), std::vector<DWORD>{kMon});
    // The request itself allows 60 seconds while the clock moved 30.001, so it is the view's own
    // wait that ran out and not the channel's.
    EXPECT_EQ(Sent("5400")[0].timeoutSeconds, 60);
    EXPECT_EQ(view->HistoryPendingDate(), 0u);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请求条件单信息超时");
    EXPECT_NE(std::ranges::find(peer.cancelled, Sent("5400")[0].id), peer.cancelled.end());

    // The channel's own time-out of the dropped request says nothing more.
    reqdata_test::Event late(KyvernEventTimeout, Sent("5400")[0].id, view->GetSafeHwnd(), 5400, {});
    (void)view->SendMessage(::WM_KYVERN_EVENT, late.Param());
    EXPECT_EQ(presenter.Boxes().size(), 1u);

    // A time-out leaves the view able to ask again: the second download is really sent, and fails
    // in the same way, with a box of its own.
    presenter.AnswerNextBox(IDOK);
    EXPECT_EQ(view->RequestHistoryDownload(kMon), 0);
    EXPECT_EQ(Sent("5400").size(), 2u);
}

// The view closed while its history download waits for a silent server: the close cancels the
// download (the server is told, the channel's request dropped) and waits for nothing, so the
// download's caller is back within a second of the clock, which a ticker keeps moving.
TEST_F(ConditionalOrderView, CloseDuringAHistoryDownloadCancelsItWithoutWaiting)
{
    ASSERT_EQ(Create(), TRUE);
    Settle();
    // Zero means the close has not happened yet, which keeps the ticker below from moving the
    // clock too early.
    std::uint64_t closedAt = 0;
    onPolicy = [this, &closedAt](const SentData& r) {
        if (r.what == "5400")
            Later([this, &closedAt] {
                closedAt = plat::GetTickCount64();
                // The pointer is cleared before the close, so teardown does not close the same
                // view a second time.
                CViewWealthManageEx* closing = std::exchange(view, nullptr);
                closing->Close();
            });
    };
    // A timer of zero interval fires on every turn of the event loop and moves the clock by 100
    // ms. It stops 40 seconds after the close, well past the 30 second wait, so a close that did
    // wait would fail the check below and not hang the test.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this, &closedAt] {
        if (closedAt != 0 && plat::GetTickCount64() - closedAt < 40'000)
            fake.Advance(100);
    });
    ticker.start(0);
    // A separate copy is needed to make the call, because the member is set to null while the call
    // is still running. The object is not used again after the call returns.
    CViewWealthManageEx* downloading = view;
    EXPECT_EQ(downloading->RequestHistoryDownload(kMon), 0);
    ticker.stop();
    // Proves that the close took place; without it the tick count would still be zero and the
    // difference below would say nothing.
    ASSERT_EQ(view, nullptr);
    EXPECT_LE(plat::GetTickCount64() - closedAt, 1'000u);
    // The code 5401 carries the date of the abandoned download to the server, while the request
    // 5400 is dropped from the channel; both have to happen.
    EXPECT_EQ(ListDates("5401"), std::vector<DWORD>{kMon});
    EXPECT_NE(std::ranges::find(peer.cancelled, Sent("5400")[0].id), peer.cancelled.end());
    EXPECT_TRUE(presenter.Boxes().empty());
}

// Starts two seconds before midnight, at 23:59:58. Ten seconds later the clock reads 00:00:08 on
// Wednesday, and the view must have changed its trade date and asked for that day's groups without
// any user action.
TEST_F(ConditionalOrderView, MidnightDateChangeIsNoticedWithinTenSeconds)
{
    ASSERT_TRUE(clock.SetServerTime(kTue, 235958));
    calendar.UpdateTradeDate();
    ASSERT_EQ(Create(), TRUE);
    QCoreApplication::processEvents();
    const std::size_t before = Sent("6160").size();
    EXPECT_EQ(view->CurrentTradeDate(), kTue);
    fake.Advance(10'000);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->CurrentTradeDate(), kWed);
    ASSERT_GT(Sent("6160").size(), before);
    EXPECT_EQ(ListDates("6160").back(), kWed);
}

// The message is handled to its end inside SendMessage, waits included, so all three requests are
// present when it returns.
TEST_F(ConditionalOrderView, StatusRefreshSendsThreeRequestsThreeSecondsApart)
{
    ASSERT_EQ(Create(), TRUE);
    QCoreApplication::processEvents();
    std::vector<std::uint64_t> ticks;
    onPolicy = [this, &ticks](const SentData& r) {
        if (r.what != "6120")
            return;
        ticks.push_back(plat::GetTickCount64());
        // Moves the clock only after the first and the second request, which gives ticks of 0,
        // 3000 and 6000 ms from the start. A fourth request would show in the count.
        if (ticks.size() < 3)
            Later([this] { fake.Advance(3'000); });
    };
    (void)view->SendMessage(::WM_MultiRefresh_GroupStatus, kTue, 77);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[1] - ticks[0], 3'000u);
    EXPECT_EQ(ticks[2] - ticks[0], 6'000u);
    // The message's second parameter, group 77, stands at byte 4 of the request body.
    EXPECT_EQ(le::Get32(Sent("6120")[0].body.data() + 4), 77u);
}

// The opening information of the submit date gives 600000 a previous close of 10.25.
class ViewPreCloseCheck : public ConditionalOrderView {
protected:
    void SetUp() override
    {
        ConditionalOrderView::SetUp();
        // The earlier answerer is copied before it is replaced, and the new one hands on whatever
        // is not static data, so the system-time answer stays in force.
        const auto timeAnswer = override_;
        override_ = [this, timeAnswer](const SentData& request) {
            if (request.what != "503")
                return timeAnswer(request);
            using namespace static_data_test;
            const DWORD market = le::Get32(request.body.data());
            const WORD kind = le::Get16(request.body.data() + 4);
            std::vector<std::vector<BYTE>> records;
            // Both Shanghai records carry the number 1, which ties the opening price to the code
            // 600000. Any other market gets a valid answer without records, which makes its
            // securities unknown.
            if (market == kSH)
                records.push_back(kind == kStaticKindOpening ? OpeningBytes(1, 10.25f)
                                                             : CodeRecord({1, kSH, "600000", "浦发银行"}));
            Answer(request, 503, StaticAnswer(market, kind, kTue, records));
            return true;
        };
        // The view is created after the static data can be answered, because the download runs as
        // part of Create.
        ASSERT_EQ(Create(), TRUE);
        store.SetDataManager(&calendar, &clock);
    }
    void TearDown() override
    {
        // The process's store outlives the fixture's clock and calendar.
        store.Clear();
        store.SetDataManager(nullptr, nullptr);
        ConditionalOrderView::TearDown();
    }
    // groupNo -1: a group the lists do not show.
    void AddGroup(std::int32_t id, const char* code, std::int64_t preClose, std::int32_t groupNo = -1)
    {
        STradeSignalItem item = BuyItem(code, 100000, 100);
        item.SetText(signal_item_field::kStockName, code == std::string("600000") ? "浦发银行" : "");
        item.Set(buy_field::kPreClose, preClose);
        item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        std::string error;
        SPolicyGroup group = Group(0, id, kTue, {item});
        group.Set(policy_group_field::kGroupNo, groupNo);
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    }
    // Looks a group up by its id among all those stored and returns null when there is none. The
    // pointer leads into the store, so it should be fetched again after a change.
    [[nodiscard]] const SPolicyGroup* Stored(std::int32_t id) const
    {
        for (const SPolicyGroup* group : store.Groups())
            if (group->Get(policy_group_field::kGroupId) == id)
                return group;
        return nullptr;
    }

    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
};

// Follows three groups: 501 differs from the opening price, 502 agrees and is not mentioned, and
// 503 is reported as an unsupported security because its code is missing from the table.
TEST_F(ViewPreCloseCheck, MismatchesAreToldAndTheirGroupsStopped)
{
    AddGroup(501, "600000", 100000);  // 10.00 against 10.25
    AddGroup(502, "600000", 102500);  // matches
    AddGroup(503, "688999", 100000);  // not in the code table
    ASSERT_EQ(data->StaticDataDate(), kTue);

    std::string text;
    // With false the check only reports; the text names the group number as absent because the
    // group was stored with -1.
    EXPECT_EQ(view->CheckPreClosePrices(false, text), 0);
    EXPECT_EQ(text, "买入：   组号：无   品种：600000 浦发银行\r\n"
                    "买入：   品种：688999  本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、"
                    "国债逆回购）！\r\n");
    EXPECT_TRUE(Sent("6113").empty());

    EXPECT_EQ(view->CheckPreClosePrices(true, text), 0);
    EXPECT_TRUE(text.ends_with("由于除权原因或为系统不支持品种，以上条件单将会被停止\r\n"));
    // With true a stop is sent, and only for group 501; the id stands at byte 4 of the body.
    ASSERT_EQ(Sent("6113").size(), 1u);
    EXPECT_EQ(le::Get32(Sent("6113")[0].body.data() + 4), 501u);
    ASSERT_EQ(view->PreCloseStops().count(501), 1u);

    // The server's answer that the group stopped takes the server mark off its orders.
    std::vector<BYTE> stopped(24, 0);
    // The answer names the group at byte 4 and has a 1 at byte 8; the remaining bytes stay zero.
    le::Put32(stopped.data() + 4, 501);
    le::Put32(stopped.data() + 8, 1);
    AnswerView(Sent("6113")[0], 6113, stopped);
    Settle();
    // Taking the mark off must be limited to the stopped group, so 502 is checked to have kept its
    // own.
    EXPECT_EQ(Stored(501)->Items()[0].Get(signal_item_field::kItemFlags), 0);
    EXPECT_EQ(Stored(502)->Items()[0].Get(signal_item_field::kItemFlags), signal_item_field::kServerMark);
}

// A disconnect counts only for the account in use: the message for 880002 changes nothing, while
// the one for 880001 drops the pending list and cancels its request, after which a new one is
// accepted.
TEST_F(ConditionalOrderView, DisconnectOfTheCurrentAccountDropsWhatIsPending)
{
    onPolicy = {};
    ASSERT_EQ(Create(), TRUE);
    const unsigned listId = Sent("6160")[0].id;
    (void)view->SendMessage(WM_ACCOUNT_DISCONNECTED, 880002);
    EXPECT_TRUE(view->GroupListPending());
    (void)view->SendMessage(WM_ACCOUNT_DISCONNECTED, 880001);
    EXPECT_FALSE(view->GroupListPending());
    EXPECT_NE(std::ranges::find(peer.cancelled, listId), peer.cancelled.end());
    EXPECT_EQ(view->RefreshGroupData(0), 1);
}

// The right is withdrawn after the view was created, so the refusal is met during a refresh.
// Cancelling the dialog leads to the ordinary buy window, which opens from the queue once the
// refresh has returned.
TEST_F(ConditionalOrderView, RefreshWithARefusedRightOpensTheBuyWindowInstead)
{
    ASSERT_EQ(Create(), TRUE);
    right = "empty";
    presenter.RunNextDialog([](CDialog&) { return IDCANCEL; });
    view->Refresh();
    EXPECT_TRUE(peer.opened.empty());  // not from inside the refresh
    Settle();
    EXPECT_EQ(peer.opened, std::vector<std::string>{"\\股票\\买入"});
    EXPECT_TRUE(opened.empty());
}

// Covers the foreground rule with the real timer: 15 seconds in the background send nothing, and
// the same span in the foreground sends exactly one status list.
TEST_F(ConditionalOrderView, StatusTimerRefreshesOnlyWhileTheUserLooksAtTheView)
{
    ASSERT_EQ(Create(), TRUE);
    Settle();
    bool foreground = false;
    // Replaces the seams after Create; the flag is captured by reference, so changing it takes
    // effect at the next tick.
    view->SetSeams({{}, {}, {}, {}, {}, {}, {}, [&foreground] { return foreground; }, {}, {}, {}});
    fake.Advance(15'000);
    EXPECT_TRUE(Sent("6161").empty());
    foreground = true;
    fake.Advance(15'000);
    EXPECT_EQ(ListDates("6161"), std::vector<DWORD>{kTue});
}

// The setup creates the view without running the queue, so its group list is still on the way when
// the message arrives. The handler has to wait for it and then succeed.
TEST_F(ViewPreCloseCheck, SellRequestWaitsForTheFirstGroupListThenOpensTheSellSide)
{
    SChangeWndItemData refused{0, "688999", 0};
    // A security missing from the code table is refused with -1, before any dialog is prepared.
    EXPECT_EQ(view->SendMessage(::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(&refused)), -1);
    // The sell side opens the sell editor for a new group of the security.
    std::vector<int> editorModes;
    presenter.RunNextDialog([&editorModes](CDialog& dialog) {
        if (auto* editor = dynamic_cast<CDlgSellPolicy*>(&dialog))
            editorModes.push_back(editor->Mode());
        return IDCANCEL;
    });
    SChangeWndItemData item{0, "600000", 0};
    EXPECT_EQ(view->SendMessage(::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    // Tab 1 is the sell side and tab 0 the buy side.
    EXPECT_EQ(view->ManagerDialog().CurrentTab(), 1);
    EXPECT_EQ(editorModes, std::vector<int>{sell_editor_mode::kAdd});
}

// Follows one group with two policies from the list answer into the view's records: the group is
// counted once, its two statuses can be looked up, and the background rebuild is requested as job
// 1.
TEST_F(ConditionalOrderView, GroupsOfTheListStartTheRebuildAndAnswerTheLookups)
{
    std::vector<int> jobs;
    onPolicy = [this](const SentData& r) {
        if (r.what == "6160")
            AnswerGroupList(r, {SPageGroup{77, {1, 2}}});
    };
    // Built by hand and not through the helper, because the worker seam must already record when
    // Create runs.
    view = new CViewWealthManageEx;
    view->SetSeams(
        {{}, {}, {}, {}, {}, {}, [&jobs](int job) { jobs.push_back(job); }, [] { return true; }, {}, {}, {}});
    ASSERT_EQ(view->Create(&hostView), TRUE);
    Settle();
    EXPECT_EQ(view->MatchingHeadCount(), 1u);
    EXPECT_EQ(jobs, std::vector<int>{1});
    EXPECT_EQ(Sent("6131").size(), 1u);
    EXPECT_EQ(view->IsServerGroupUnflagged(77), 1);
    // An unknown group gives 0, as does one that is marked, so 0 does not tell the two apart; the
    // lookup that follows does.
    EXPECT_EQ(view->IsServerGroupUnflagged(78), 0);
    EXPECT_TRUE(view->FindGroupStatus(77).has_value());
    EXPECT_FALSE(view->FindGroupStatus(78).has_value());
    EXPECT_EQ(view->PolicyStatuses(77).size(), 2u);
    EXPECT_TRUE(view->ServerGroup(77).has_value());
}

// The result is the largest of the ids held in the group itself and those the server reported for
// the same group and date.
TEST_F(ConditionalOrderView, LargestPolicyIdOfAGroupTakesTheServersStatusesOfItsDate)
{
    onPolicy = [this](const SentData& r) {
        if (r.what == "6160")
            AnswerGroupList(r, {SPageGroup{77, {1, 12}}});
        else if (r.what == "6161") {
            const BYTE* body = r.body.data();
            AnswerView(r, 6161,
                       policy_server_test::StatusListPage(le::Get32(body), true, le::Get32(body + 12),
                                                          le::Get32(body + 4), 0, {SPageGroup{77, {1, 12}}}, 0));
        }
    };
    ASSERT_EQ(Create(), TRUE);
    // The first group list has to be answered before the status list is asked for, because a
    // refresh is refused while it is pending.
    Settle();
    ASSERT_EQ(view->RefreshGroupData(1), 1);
    Settle();

    const auto largest = [this](const SPolicyGroup& group) { return view->GetMaxPolicyId(&group); };
    STradeSignalItem buy = BuyItem("600000", 100000, 100);
    buy.Set(signal_item_field::kItemNo, DWORD{5});
    EXPECT_EQ(view->GetMaxPolicyId(nullptr), 0u);
    // The order itself holds 5 and the server reported 1 and 12 for group 77, so 12 wins. Group 78
    // has no statuses and stays at 5, and a missing group gives 0.
    EXPECT_EQ(largest(Group(0, 77, kTue, {buy})), 12u);
    EXPECT_EQ(largest(Group(0, 78, kTue, {buy})), 5u);
    EXPECT_EQ(largest(Group(0, 77, kMon, {buy})), 5u) << "another date's statuses do not count";

    // In a sell group only enabled conditions count: 120 and 230 are in use and 900 is not, so the
    // answer is 230 and not 900.
    STradeSignalItem sell = SellItem("600000");
    sell.Entry(ESellCondition::StopLoss, 0).Set(cond_entry_field::kEnabled, DWORD{1});
    sell.Entry(ESellCondition::StopLoss, 0).SetPolicyId(120);
    sell.Entry(ESellCondition::TakeProfit, 1).Set(cond_entry_field::kEnabled, DWORD{1});
    sell.Entry(ESellCondition::TakeProfit, 1).SetPolicyId(230);
    sell.Entry(ESellCondition::FallBack3, 0).SetPolicyId(900);  // not in use
    EXPECT_EQ(largest(Group(1, 79, kTue, {sell})), 230u);
}

// An account switch repeats the permission query, and only a granted one goes on to register and
// to load the groups. Relogin registers once more for the account already in use.
TEST_F(ConditionalOrderView, AccountSwitchAsksTheRightWithoutTheDialogAndReloginRegistersAgain)
{
    ASSERT_EQ(Create(), TRUE);
    Settle();
    // Counted here and compared by difference, because Create has registered already.
    const std::size_t registrations = Sent("6105").size();
    right = "empty";
    (void)view->SendMessage(::WM_ACCOUNT_SWITCH_AFTER);
    Settle();
    EXPECT_EQ(Sent("6105").size(), registrations);  // refused: no dialog, no registration
    EXPECT_FALSE(view->GroupListPending());

    right = "granted";
    const std::size_t lists = Sent("6160").size();
    (void)view->SendMessage(::WM_ACCOUNT_SWITCH_AFTER);
    EXPECT_EQ(Sent("6105").size(), registrations + 1);
    EXPECT_EQ(Sent("6160").size(), lists + 1) << "the new account's groups are asked for";
    (void)view->SendMessage(::WM_RELOGIN_MESSAGE);
    EXPECT_EQ(Sent("6105").size(), registrations + 2);
}

// The whole history fits into one page, so a single answer completes the download and hands over
// to the parse, job 2, before SetTodayMode returns.
TEST_F(ConditionalOrderView, FinishedHistoryDownloadStartsItsParseAndLeavesNothingPending)
{
    std::vector<int> jobs;
    view = new CViewWealthManageEx;
    CViewWealthManageEx::SSeams seams;
    seams.foreground = [] { return true; };
    seams.startWorker = [&jobs](int job) { jobs.push_back(job); };
    view->SetSeams(seams);
    ASSERT_EQ(view->Create(&hostView), TRUE);
    Settle();
    // The bytes are no real history. That does no harm, because the worker seam only records the
    // job and nothing is parsed.
    const std::vector<BYTE> bytes(40, 7);
    onPolicy = [this, &bytes](const SentData& r) {
        if (r.what == "5400")
            AnswerView(r, 5400, policy_server_test::HistoryPage(le::Get32(r.body.data()), 40, 0, bytes));
    };
    view->SetTodayMode(0);
    EXPECT_EQ(ListDates("5400"), std::vector<DWORD>{kMon});
    EXPECT_EQ(jobs, std::vector<int>{2});
    EXPECT_EQ(view->HistoryPendingDate(), 0u);
    EXPECT_EQ(view->HistoryData().size(), 40u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

// Counts the requests to close and stays open, so a test can tell one from several. The window
// must be destroyed by the test itself.
class ModalDialogStandIn final : public CWidgetWnd {
public:
    int closes = 0;

protected:
    void OnClose() override { ++closes; }
};

// The message has two uses: with a pointer it writes an answer and closes nothing, and without one
// it closes the dialogs that are open.
TEST_F(ConditionalOrderView, CloseModalDialogMessageAnswersOrClosesTheOpenDialogs)
{
    ASSERT_EQ(Create(), TRUE);
    ModalDialogStandIn dialog;
    ASSERT_TRUE(dialog.CreateWidgetWindow(nullptr));
    CWidgetWnd closed;
    ASSERT_TRUE(closed.CreateWidgetWindow(nullptr));
    // The handle is taken before the window is destroyed and is then put first in the list, so a
    // dialog that has already gone must not keep the next one from being closed.
    const HWND gone = closed.GetSafeHwnd();
    closed.DestroyWindow();
    CViewWealthManageEx::SSeams seams;
    seams.foreground = [] { return true; };
    seams.openModalDialogs = [&dialog, gone] { return std::vector<HWND>{gone, dialog.GetSafeHwnd()}; };
    view->SetSeams(seams);

    // Starts at 1 so that the 0 read afterwards is known to have been written by the view.
    int answer = 1;
    (void)view->SendMessage(::WM_CLOSEMODELDLG, 0, reinterpret_cast<LPARAM>(&answer));
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(dialog.closes, 0);

    (void)view->SendMessage(::WM_CLOSEMODELDLG, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.closes, 1);
    dialog.DestroyWindow();
}

// Runs the view's real worker thread on a broken history. The failure has to be carried back to
// the UI thread, so no box may appear until the clock has moved and the queue has run.
TEST_F(ConditionalOrderView, OwnWorkerParsesTheHistoryAndTellsItsFailureOnTheUiThread)
{
    view = new CViewWealthManageEx;
    CViewWealthManageEx::SSeams seams;
    seams.foreground = [] { return true; };
    view->SetSeams(seams);
    view->InstallOwnWorker();
    ASSERT_EQ(view->Create(&hostView), TRUE);
    Settle();
    std::vector<BYTE> corrupt = SealHistory(HistoryBodyHead(), 0, 0);
    // One bit is changed after the bytes were sealed, so the length is still right and the
    // download succeeds, while the parse has to fail.
    corrupt[20] ^= 1;
    onPolicy = [this, &corrupt](const SentData& r) {
        if (r.what == "5400")
            AnswerView(r, 5400,
                       policy_server_test::HistoryPage(le::Get32(r.body.data()), static_cast<DWORD>(corrupt.size()), 0,
                                                       corrupt));
    };
    view->SetTodayMode(0);
    ASSERT_EQ(view->HistoryData().size(), corrupt.size());
    // A reset stops the worker and waits for it; what it reported is still delivered.
    view->ResetConditionalOrderState();
    EXPECT_TRUE(presenter.Boxes().empty()) << "the worker shows nothing itself";
    presenter.AnswerNextBox(IDOK);
    fake.Advance(100);
    Settle();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "历史条件单内容解析失败-请重试！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
}

// The data manager was registered by the fixture and not created by the view, so the close must
// leave it in place and remove only the view's own registration.
TEST_F(ConditionalOrderView, CloseLeavesADataManagerItDidNotMake)
{
    ASSERT_EQ(Create(), TRUE);
    view->Close();
    view = nullptr;
    EXPECT_EQ(PolicyDataManager(), data.get());
    EXPECT_EQ(object.ConditionalOrderView(), nullptr);
}

// A null group is refused with 0 and creates no dialog. The first real group creates it, and later
// groups are shown in the same window; a group number of -1 appears as "无".
TEST_F(ConditionalOrderView, GroupStatusDialogIsMadeOnceAndShowsTheLastGroup)
{
    ASSERT_EQ(Create(), TRUE);
    EXPECT_EQ(view->ShowGroupStatus(nullptr), 0);
    EXPECT_EQ(view->GroupStatusDialog(), nullptr);
    SPolicyGroup first = policy_server_test::SubmittableBuyGroup(1);
    first.Set(policy_group_field::kGroupNo, 3);
    first.Set(policy_group_field::kGroupId, 3003);
    SPolicyGroup second = first;
    second.Set(policy_group_field::kGroupNo, -1);
    EXPECT_EQ(view->ShowGroupStatus(&first), 1);
    CDlgPolicyGroupStatus* dialog = view->GroupStatusDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GroupInfo()->item(0)->text().toStdString(), "组号:                    3");
    EXPECT_EQ(view->ShowGroupStatus(&second), 1);
    EXPECT_EQ(view->GroupStatusDialog(), dialog);
    EXPECT_EQ(dialog->GroupInfo()->item(0)->text().toStdString(), "组号:                    无");
    EXPECT_TRUE(dialog->GetWidget()->isVisible());
}

}  // namespace

// The parameter of the message picks the mode: 0 submits, 1 restarts, 2 stops and 4 deletes. Stop
// and delete together is started by its own call and gives the fifth title.
TEST_F(ConditionalOrderView, OneKeyRequestsOpenTheOneKeyDialogInTheirMode)
{
    ASSERT_EQ(Create(), TRUE);
    Settle();
    std::vector<std::string> titles;
    const auto record = [this, &titles] {
        presenter.RunNextDialog([&titles](CDialog& dialog) {
            titles.push_back(dialog.GetWidget()->windowTitle().toStdString());
            return IDOK;
        });
    };
    // One dialog answer is prepared for each message, because each message opens one dialog and an
    // answer is used up by it.
    for (LPARAM mode : {0, 1, 2, 4}) {
        record();
        (void)view->ManagerDialog().SendMessage(WM_ORDERMGR_ONEKEY, 0, mode);
    }
    record();
    EXPECT_EQ(view->ManagerDialog().RunStopAndDeleteModal(view), IDOK);
    EXPECT_EQ(titles, (std::vector<std::string>{"一键提交", "一键重启", "一键停止", "一键删除", "一键停止且删除"}));
}

// The market-data client's requests through the view: posted from the link's thread, worked
// off on the view's timer, asked and answered over the view.
// The view at the sizes the trading view gives it when the program opens on a 1024×768 screen,
// and on a wide screen. The frame takes the screen's width; the function tree, its splitter and
// a window manager's border take the rest. At 120 dpi Qt scales the window by 1.25 and the
// program lays it out at 96 in a screen of 819×614; a platform that leaves the scaling to the
// program gives it 120 dpi instead. On both tabs every filter, label and button shows whole,
// inside its row and clear of the others.
TEST_F(ConditionalOrderView, EveryControlShowsWholeOnASmallAndAWideScreenAtBothDpiValues)
{
    struct SCase {
        int dpi;
        QSize size;
    };
    for (const SCase& c : {SCase{96, {840, 680}}, SCase{96, {640, 574}}, SCase{120, {800, 720}}, SCase{96, {1400, 900}},
                           SCase{120, {1400, 900}}}) {
        // Names the size and resolution in every failure, since the same checks run for all five
        // cases.
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.size.width() << "x" << c.size.height());
        host.dpi = c.dpi;
        // The resolution is set before the view is created, so its controls are laid out for it
        // from the start. Each case therefore makes a view of its own and closes it at the end of
        // the loop.
        SetPluginHost(&host);
        ASSERT_EQ(Create(), TRUE);
        Settle();
        CWidgetWnd::WidgetOf(&frame)->resize(c.size);
        CWidgetWnd::WidgetOf(&frame)->show();
        // The fixture's frame has no layout that would size the view, so it is given the frame's
        // whole area by hand.
        view->GetWidget()->setGeometry(QRect(QPoint(0, 0), c.size));
        view->GetWidget()->show();
        Settle();
        for (const bool buy : {true, false}) {
            view->ManagerDialog().SelectSideTab(buy);
            Settle();
            EXPECT_THAT(CutOrCoveredControls(*view->GetWidget()), testing::IsEmpty()) << (buy ? "buy" : "sell");
        }
        view->Close();
        view = nullptr;
        Settle();
        SetPluginHost(nullptr);
    }
}

// Plays the market-data client. The setup lets the first group list finish and announces a client
// version that is accepted, so a test starts with an empty queue and no open request.
class ViewClientRequests : public ConditionalOrderView {
protected:
    void SetUp() override
    {
        ConditionalOrderView::SetUp();
        ASSERT_EQ(Create(), TRUE);
        Settle();
        Announce("行情客户端", 20240101);
    }
    // Builds the version packet: kind at byte 0, length at 4, version at 8 and the name in GBK
    // from 12. The record starts zeroed, so a name shorter than the remaining space is followed by
    // a zero.
    void Announce(const std::string& name, std::int32_t version)
    {
        std::array<BYTE, kZeltVersionPacketSize> record{};
        le::Put32(record.data(), zelt_kind::kVersionInfo);
        le::Put32(record.data() + 4, kZeltVersionPacketSize);
        le::Put32(record.data() + 8, static_cast<DWORD>(version));
        const std::string text = plat::Utf8ToGbk(name);
        std::memcpy(record.data() + 12, text.data(), text.size());
        ASSERT_EQ(object.SendVersionInfoToCalvox(record.data(), nullptr), 1);
    }
    // What the link's thread hands the view, from a thread of its own.
    void PostFromLink(DWORD fundLow, std::vector<BYTE> packet)
    {
        // The thread is joined before the helper returns. That keeps the captured arguments valid
        // and makes sure the packet has been queued or refused by the time the test looks.
        std::thread link([&] { view->PostZeltClientPacket(fundLow, 0, packet); });
        link.join();
    }
    // A bare head of 24 bytes with its kind, 8130, and its own length; nothing follows it.
    static std::vector<BYTE> GroupListRequest()
    {
        std::vector<BYTE> packet(24, 0);
        le::Put32(packet.data(), 8130);
        le::Put32(packet.data() + 4, 24);
        return packet;
    }
    // Moves the clock by one interval of the queue's timer, which is when queued requests are
    // worked off.
    void Tick() { fake.Advance(CQueuedRequestProcessor::kIntervalMs); }
    [[nodiscard]] std::vector<DWORD> ClientKinds() const
    {
        std::vector<DWORD> kinds;
        for (const auto& packet : peer.toClient)
            kinds.push_back(le::Get32(packet.data()));
        return kinds;
    }
    // The next request dialog: its lines are kept, then OK is clicked.
    void AnswerNextRequestDialog()
    {
        // Serves a single dialog, so a test calls it once for each dialog it expects. Clicking the
        // real button runs the dialog's own handling, and its result is what the caller gets.
        presenter.RunNextDialog([this](CDialog& dialog) {
            dialogs.push_back(dialog.GetWindowText());
            qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->click();
            return dialog.GetModalResult();
        });
    }

    std::vector<std::string> dialogs;
};

// The account is not compared when a packet is queued, so both are counted at first. The timer
// then rejects the one for 880002 with an error and answers the one for 880001.
TEST_F(ViewClientRequests, RequestsPostedFromTheLinkAreCheckedAskedOverTheViewAndAnswered)
{
    AnswerNextRequestDialog();
    AnswerNextRequestDialog();
    PostFromLink(880002, GroupListRequest());  // another account's
    PostFromLink(880001, GroupListRequest());
    EXPECT_EQ(view->ClientRequests()->Queue().Count(), 2u);
    EXPECT_TRUE(peer.toClient.empty()) << "nothing is worked off before the timer";

    Tick();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"错误", "提示"}));
    EXPECT_EQ(view->ClientRequests()->Queue().Count(), 0u);
    // No group may be handed over: the notice, then the empty list.
    ASSERT_EQ(ClientKinds(), std::vector<DWORD>{8140});
    // The answer is a head of 24 bytes and a count of four; the count at byte 24 is 0, so no group
    // follows.
    EXPECT_EQ(peer.toClient[0].size(), 28u);
    EXPECT_EQ(le::Get32(peer.toClient[0].data() + 24), 0u);
}

// The second announcement takes the place of the one from the setup. A version of 20230525 is too
// old where 20240101 was accepted, so the client receives a notice, 8010, and no group list.
TEST_F(ViewClientRequests, TooOldAClientIsToldByAnAnnouncementNotice)
{
    Announce("行情客户端", 20230525);
    AnswerNextRequestDialog();
    PostFromLink(880001, GroupListRequest());
    Tick();
    EXPECT_EQ(dialogs, std::vector<std::string>{"提示"});
    ASSERT_EQ(ClientKinds(), std::vector<DWORD>{8010});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(peer.toClient[0].data() + 32)),
              plat::Utf8ToGbk("导入条件单版本过低，导入失败"));
}

// Three events empty the queue. The tick after the first two shows that dropped requests are
// neither answered nor shown in a dialog later.
TEST_F(ViewClientRequests, DisconnectSwitchAndCloseDropWhatIsQueued)
{
    PostFromLink(880001, GroupListRequest());
    (void)view->SendMessage(WM_ACCOUNT_DISCONNECTED, 880001);
    EXPECT_EQ(view->ClientRequests()->Queue().Count(), 0u);

    PostFromLink(880001, GroupListRequest());
    (void)view->SendMessage(::WM_ACCOUNT_SWITCH_AFTER);
    EXPECT_EQ(view->ClientRequests()->Queue().Count(), 0u);
    Tick();
    EXPECT_TRUE(peer.toClient.empty());
    EXPECT_TRUE(dialogs.empty());

    // A view that is going takes nothing more.
    CViewClientRequests* requests = view->ClientRequests();
    PostFromLink(880001, GroupListRequest());
    // After Shut the queue is not only emptied but closed: the packet posted next is not taken in.
    requests->Shut();
    EXPECT_EQ(requests->Queue().Count(), 0u);
    PostFromLink(880001, GroupListRequest());
    EXPECT_EQ(requests->Queue().Count(), 0u);
}

// The prepared buy list in the manager dialog's lower buy pane, over the process's store.
// The submitted buy list is a recording stand-in.
class ViewPreparedBuyPane : public ViewPreCloseCheck {
protected:
    void SetUp() override
    {
        // Set before the base setup, which creates the view, because the panes are made during
        // that creation and a maker given later would come too late.
        beforeCreate = [this](CViewWealthManageEx& made) {
            made.ManagerDialog().SetPaneMaker(EOrderManagerPane::SubmittedBuy, [this](CWnd* parent) {
                return std::make_unique<FakePane>("submittedBuy", log, parent);
            });
        };
        ViewPreCloseCheck::SetUp();
    }

    std::shared_ptr<PaneLog> log = std::make_shared<PaneLog>();
};

// Goes from the store through the reload into the list, then locates a group by its packed date
// and id, and finally empties the list by an account switch.
TEST_F(ViewPreparedBuyPane, ShowsTheStoresGroupsInTheBuyTabAndALocateSelectsTheGroup)
{
    AddGroup(501, "600000", 102500, 1);
    AddGroup(502, "600000", 102500, 2);
    (void)view->ReloadPolicyLists();
    COrderManagerDlg& manager = view->ManagerDialog();
    IOrderManagerPane* pane = manager.Pane(EOrderManagerPane::PreparedBuy);
    ASSERT_NE(pane, nullptr);
    auto* list = dynamic_cast<CPreparePolicyDlg*>(pane->Window());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(manager.CurrentTab(), 0);
    EXPECT_TRUE(list->GetWidget()->isVisibleTo(manager.GetWidget()));
    EXPECT_EQ(pane->RowCount(), 2);

    (void)manager.PostMessage(WM_ORDERMGR_LOCATE_BUYGROUP, 0, PackGroupKey({kTue, 502}));
    Settle();
    const CGridView* grid = list->ItemGrid()->Grid();
    // The order of the two rows is not assumed. Data rows start at 1, so if group 502 is not in
    // row 1 it is in row 2, and 3 minus its row gives the other one: 3 - 2 = 1.
    const int row502 = list->GroupOfRow(1)->Get(policy_group_field::kGroupId) == 502 ? 1 : 2;
    EXPECT_TRUE(grid->IsRowSelected(row502));
    EXPECT_FALSE(grid->IsRowSelected(3 - row502));

    // The account switch empties the list until the new account's groups are read.
    right = "empty";
    (void)view->SendMessage(::WM_ACCOUNT_SWITCH_AFTER);
    EXPECT_EQ(pane->RowCount(), 0);
}

// Group 501 has the number -1 and is therefore not shown, yet its deletion must reach the pane,
// because the group is looked up in the store. Group 999 is not stored and must cause no call.
TEST_F(ViewPreparedBuyPane, DeleteOnlineOfTheListReachesTheSubmittedListOfTheGroupsSide)
{
    AddGroup(501, "600000", 102500);
    (void)view->ReloadPolicyLists();
    // The reload has already left calls in the log, so it is cleared before the messages are
    // posted.
    log->calls.clear();
    (void)view->ManagerDialog().PostMessage(WM_ORDERMGR_DELETE_ONLINE, 0, PackGroupKey({kTue, 501}));
    (void)view->ManagerDialog().PostMessage(WM_ORDERMGR_DELETE_ONLINE, 0, PackGroupKey({kTue, 999}));
    Settle();
    std::vector<std::string> deletes;
    std::ranges::copy_if(log->calls, std::back_inserter(deletes),
                         [](const std::string& call) { return call.find(":delete:") != std::string::npos; });
    EXPECT_EQ(deletes, std::vector<std::string>{"submittedBuy:delete:20261215:501"});
}

// The prepared lists read "deleted on the server" from byte 287 of the view's group-list record.
TEST_F(ConditionalOrderView, ThePreparedListsHostReadsTheServersDeletedMark)
{
    onPolicy = [this](const SentData& r) {
        if (r.what != "6160")
            return;
        const BYTE* body = r.body.data();
        std::vector<BYTE> page = GroupListPage(le::Get32(body), true, le::Get32(body + 12), le::Get32(body + 4), 0,
                                               {SPageGroup{77, {}}, SPageGroup{78, {}}});
        // Byte 37 + 287 = 324 of the page belongs to group 77, the first record; group 78 keeps a
        // zero there.
        page[37 + 287] = 1;  // the first record: head, then 300 bytes and its empty policy count
        AnswerView(r, 6160, page);
    };
    ASSERT_EQ(Create(), TRUE);
    Settle();
    CViewPolicyHost host(*view);
    EXPECT_TRUE(host.IsDeletedOnServer(77));
    EXPECT_FALSE(host.IsDeletedOnServer(78));
    EXPECT_FALSE(host.IsDeletedOnServer(79));  // no record
    // The same mark decides this lookup the other way round: 78 is present and unmarked and gives
    // 1, while 77 is present but marked and gives 0.
    EXPECT_EQ(view->IsServerGroupUnflagged(78), 1);
    EXPECT_EQ(view->IsServerGroupUnflagged(77), 0);
}

// The sell tab of the view: both lists over the process's store, the view's server records and
// the view's own dialogs.
class ViewSellPanes : public ViewPreCloseCheck {
protected:
    // 09:30:15, the creation time the server reports for group 603.
    static constexpr DWORD kStampTime = 93015;

    void SetUp() override
    {
        // The server lists group 603 (created at the stamp) and group 604 marked deleted.
        onPolicy = [this](const SentData& r) {
            if (r.what != "6160")
                return;
            const BYTE* body = r.body.data();
            std::vector<BYTE> page = GroupListPage(le::Get32(body), true, le::Get32(body + 12), le::Get32(body + 4), 0,
                                                   {SPageGroup{603, {}}, SPageGroup{604, {}}});
            // The first record starts at byte 37, so its date goes to 126 and its time to 130. The
            // second starts 312 bytes later, at 349, which puts its mark at 636.
            le::Put32(page.data() + 37 + 89, le::Get32(body));
            le::Put32(page.data() + 37 + 93, kStampTime);
            page[37 + 312 + 287] = 1;  // the second record (300 bytes and its 12-byte tail later)
            AnswerView(r, 6160, page);
        };
        ViewPreCloseCheck::SetUp();
        Settle();
    }
    void AddSell(const SPolicyGroup& group)
    {
        std::string error;
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
    }
    // Returns null both when the slot has no pane and when the pane's window is of another type,
    // so a test has to check it before use.
    template <class Pane> Pane* SellPane(EOrderManagerPane slot)
    {
        IOrderManagerPane* pane = view->ManagerDialog().Pane(slot);
        return pane != nullptr ? dynamic_cast<Pane*>(pane->Window()) : nullptr;
    }
    void Click(CWidgetWnd& window, int id) { qobject_cast<QPushButton*>(window.GetDlgItem(id))->click(); }
};

TEST_F(ViewSellPanes, PreparedListShowsTheStoresSellGroupsAndAddOpensTheEditorOverTheViewsData)
{
    AddSell(sell_list_test::SellGroup(601));
    AddSell(sell_list_test::SellGroup(602));
    AddGroup(501, "600000", 102500, 1);  // a buy group stays on the buy tab
    (void)view->ReloadPolicyLists();
    auto* list = SellPane<CPrepareSellPolicyDlg>(EOrderManagerPane::PreparedSell);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), 2);

    // Cancelled product choice: nothing more; reverse repos: the buy-group dialog; stocks: the
    // sell editor, over the view's data and owned by the list whose message it posts on saving.
    struct SChoice {
        int answer;
        int radio;
        const char* next;  // the dialog that follows; null: none
    };
    // Cancelling is tried with the stock choice selected, so it is the answer, and not the choice,
    // that prevents a further dialog.
    for (const SChoice& choice :
         {SChoice{IDCANCEL, CDlgStkTypeChoose::kStockId, nullptr}, SChoice{IDOK, CDlgStkTypeChoose::kRepoId, "other"},
          SChoice{IDOK, CDlgStkTypeChoose::kStockId, "sell"}}) {
        std::string next;
        presenter.RunNextDialog([&choice](CDialog& dialog) {
            EXPECT_NE(dynamic_cast<CDlgStkTypeChoose*>(&dialog), nullptr);
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(choice.radio))->click();
            return choice.answer;
        });
        // An answer is prepared only where a second dialog is due. The count of unused answers,
        // checked after the click, shows whether the expected dialog really opened.
        if (choice.next != nullptr)
            presenter.RunNextDialog([&](CDialog& dialog) {
                auto* editor = dynamic_cast<CDlgSellPolicy*>(&dialog);
                next = editor == nullptr ? "other" : "sell";
                if (editor != nullptr) {
                    EXPECT_EQ(editor->Mode(), sell_editor_mode::kAdd);
                    // With the view's data behind it a new group of today is current.
                    EXPECT_FALSE(editor->IsGroupOutdated());
                    EXPECT_EQ(editor->GetOwner(), list);
                }
                return IDCANCEL;
            });
        Click(*list, CPrepareSellPolicyDlg::kAdd);
        Settle();
        // Zero proves that every prepared answer was used, which means the expected dialogs were
        // opened.
        EXPECT_EQ(presenter.PendingAnswers(), 0u) << choice.radio;
        EXPECT_EQ(next, choice.next != nullptr ? choice.next : "");
    }
}

TEST_F(ViewSellPanes, SubmittedGridTakesTheServersRecordsStopsThroughTheServerAndOpensTheStatusDialog)
{
    AddSell(sell_list_test::Submitted(603));
    AddSell(sell_list_test::Submitted(604));
    (void)view->ReloadPolicyLists();
    auto* grid = SellPane<CSellPolicyWnd>(EOrderManagerPane::SubmittedSell);
    ASSERT_NE(grid, nullptr);
    // The group the server marked deleted is not listed; the other shows the server's submit time.
    ASSERT_EQ(grid->RowCount(), 1);
    // Data rows start at 1, so row 1 is the only group left in the grid.
    EXPECT_EQ(grid->GroupOfRow(1)->Get(policy_group_field::kGroupId), 603);
    QString cell;
    COLORREF colour = 0;
    int format = 0;
    (void)grid->GroupGrid()->GetCellText(1, submitted_sell::kSubmitTimeCol, &cell, &colour, &format);
    // The text is made from the server's date and time, 20261215 and 93015, and not from the
    // values stored with the group.
    EXPECT_TRUE(cell.startsWith("12/15 09")) << cell.toStdString();

    // The stop acts on the selected group, so the group is located first; the box prepared next is
    // the confirmation.
    grid->LocateGroup(kTue, 603);
    presenter.AnswerNextBox(IDOK);
    Click(*grid, CSellPolicyWnd::kStop);
    const std::vector<SentData> stops = Sent("6113");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(le::Get32(stops[0].body.data() + 4), 603u);

    EXPECT_EQ(view->GroupStatusDialog(), nullptr);
    // Opening the status dialog is left to this press: until now the view has not created one.
    grid->OnRowPressed(1, true);
    ASSERT_NE(view->GroupStatusDialog(), nullptr);
    EXPECT_TRUE(view->GroupStatusDialog()->GetWidget()->isVisible());
}

// The one-key buttons of the four lists as the manager dialog leaves them: grey while no list
// shows a group of today; a prepared group of either side lights the submit and delete of both
// prepared lists, also when only the list that saved it reloads; a submitted group lights the stop
// and restart of both submitted lists. Pressed on their tabs, each opens the one-key dialog in its
// mode.
TEST_F(ViewSellPanes, OneKeyButtonsLightWithTodaysGroupsAndOpenTheOneKeyDialogInTheirMode)
{
    COrderManagerDlg& manager = view->ManagerDialog();
    auto* buyList = dynamic_cast<CPreparePolicyDlg*>(manager.Pane(EOrderManagerPane::PreparedBuy)->Window());
    auto* buyGrid = SellPane<CBuyPolicyWnd>(EOrderManagerPane::SubmittedBuy);
    auto* list = SellPane<CPrepareSellPolicyDlg>(EOrderManagerPane::PreparedSell);
    auto* grid = SellPane<CSellPolicyWnd>(EOrderManagerPane::SubmittedSell);
    auto* tabs = manager.GetWidget()->findChild<QTabBar*>();
    ASSERT_TRUE(buyList != nullptr && buyGrid != nullptr && list != nullptr && grid != nullptr && tabs != nullptr);
    // Describes one button: the window that holds it, whether it follows the prepared or the
    // submitted groups, the tab on which it can be pressed, and the title of the dialog it opens.
    struct SButton {
        CWidgetWnd* window;
        int id;
        bool prepared;
        int tab;
        const char* title;
    };
    const SButton buttons[] = {
        {buyList, CPreparePolicyDlg::kOneKeySubmit, true, 0, "一键提交"},
        {buyList, CPreparePolicyDlg::kOneKeyDelete, true, 0, "一键删除"},
        {buyGrid, CBuyPolicyWnd::kOneKeyStop, false, 0, "一键停止"},
        {buyGrid, CBuyPolicyWnd::kOneKeyRestart, false, 0, "一键重启"},
        {list, CPrepareSellPolicyDlg::kOneKeySubmit, true, 1, "一键提交"},
        {list, CPrepareSellPolicyDlg::kOneKeyDelete, true, 1, "一键删除"},
        {grid, CSellPolicyWnd::kOneKeyStop, false, 1, "一键停止"},
        {grid, CSellPolicyWnd::kOneKeyRestart, false, 1, "一键重启"},
    };
    // Checks all eight buttons at once, so a button that lights up with the wrong kind of group is
    // found as well as one that stays grey.
    const auto expectLit = [&buttons](bool prepared, bool submitted, const char* when) {
        for (const SButton& b : buttons)
            EXPECT_EQ(b.window->GetDlgItem(b.id)->isEnabled(), b.prepared ? prepared : submitted)
                << b.title << " of tab " << b.tab << ", " << when;
    };
    (void)view->ReloadPolicyLists();
    expectLit(false, false, "no group");

    // The sell list reloads by itself when a group of it is saved.
    AddSell(sell_list_test::SellGroup(601));
    (void)list->SendMessage(WM_PREPARED_GROUP_SAVED);
    ASSERT_EQ(list->RowCount(), 1);
    // Only the sell list has reloaded, yet the submit and delete buttons of the buy list must be
    // lit too, while stop and restart stay grey.
    expectLit(true, false, "a prepared sell group");

    AddGroup(501, "600000", 102500, 1);
    AddSell(sell_list_test::Submitted(603));
    (void)view->ReloadPolicyLists();
    ASSERT_EQ(grid->RowCount(), 1);
    expectLit(true, true, "prepared groups and a running sell group");

    std::vector<std::string> titles;
    for (const SButton& b : buttons) {
        // A button is pressed on the tab that shows it; the check after the switch confirms that
        // its window is visible before the click.
        if (tabs->currentIndex() != b.tab)
            tabs->setCurrentIndex(b.tab);
        ASSERT_TRUE(b.window->GetWidget()->isVisibleTo(manager.GetWidget())) << b.title;
        presenter.RunNextDialog([&titles](CDialog& dialog) {
            titles.push_back(dialog.GetWidget()->windowTitle().toStdString());
            // Cancelled, so no group is submitted, stopped or deleted, and the buttons must be lit
            // just as before when the loop has ended.
            return IDCANCEL;
        });
        Click(*b.window, b.id);
        Settle();
        EXPECT_EQ(presenter.PendingAnswers(), 0u) << b.title << " of tab " << b.tab << " opened nothing";
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"一键提交", "一键删除", "一键停止", "一键重启", "一键提交", "一键删除",
                                                "一键停止", "一键重启"}));
    expectLit(true, true, "after the one-key dialogs");
}
