/*
 * Checks the host that holds the condition panels of one policy item: which panels it makes, how
 * it orders and stacks them, and how it collects their ticks, checks and saves. The host gets its
 * panels from a factory passed to its constructor; here that makes fakes which write their calls
 * into a log shared with the fixture, so the order of calls can be compared as text. The host ends
 * a panel by Destroy, after which references to it are dead. The last test covers the host's own
 * end, while its window surface still waits for deletion.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyScroll.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/PluginTestHost.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace sell_editor_test;

// A panel that logs what the host asks of it and answers as the test sets.
class FakePanel final : public ISellPolicyTypeWnd {
public:
    // The log is kept by reference and has to outlive the panel, which still writes to it when it
    // is destroyed.
    FakePanel(CDlgSellPolicyScroll& host, int type, int index, std::vector<std::string>& log)
        : type(type), index(index), m_log(log)
    {
        window.CreateWidgetWindow(nullptr, &host);
    }

    // After a removal the host tells a panel its new index through this call. The fake keeps it,
    // so a test can see that the panel was told.
    void InitPanel(int, int, int newIndex) override { index = newIndex; }
    int CheckInput() override
    {
        Log("check");
        return checks ? 1 : 0;
    }
    bool SaveToSignal() override
    {
        Log("save");
        return saves;
    }
    void ShowSummary() override { Log("summary"); }
    void RecalcValues() override {}
    void UpdateLimits() override {}
    void SetModified() override {}
    // Logs first, while type and index still exist, then takes down the window and frees itself.
    // Nobody may touch the panel after this call, and it must have been made with new.
    void Destroy() override
    {
        Log("destroy");
        window.DestroyWindow();
        delete this;
    }
    CWidgetWnd* GetWnd() override { return &window; }
    int IsSelected() override { return selected ? 1 : 0; }
    void SetEnableCheck(int value) override { flag = value != 0; }
    int GetEnableCheck() override { return flag ? 1 : 0; }

    CWidgetWnd window;
    int type;
    int index;
    bool selected = false;
    bool flag = false;
    bool checks = true;
    bool saves = true;

private:
    void Log(const char* what)
    {
        // Writes entries such as "check:1/0" for the panel of type 1 at index 0, using the index
        // the panel has at that moment.
        m_log.push_back(std::string(what) + ":" + std::to_string(type) + "/" + std::to_string(index));
    }
    std::vector<std::string>& m_log;
};

// Holds a created host with room for the panels and a plugin host whose dpi a test can change.
class SellPanelHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginHost(&pluginHost);
        host.Create(nullptr);
        // The panels are laid out over the full width, so the 400 here is the width expected of
        // them below.
        host.GetWidget()->resize(400, 1000);
    }
    void TearDown() override
    {
        // The host goes while the plugin host is still set, the reverse of the order in SetUp.
        host.DestroyWindow();
        SetPluginHost(nullptr);
    }

    // Takes the panel back from the host, so the reference is to the one it really holds. Use it
    // with a type and index the host accepts: for others Panel gives null. The cast holds because
    // the factory makes nothing but FakePanel.
    FakePanel& Add(int type, int index)
    {
        host.ShowConditionPanel(true, type, index);
        return *static_cast<FakePanel*>(host.Panel(type, index));
    }
    QRect Place(int type, int index) const { return host.Panel(type, index)->GetWnd()->GetWidget()->geometry(); }

    PluginTestHost pluginHost;
    ScriptedPresenter presenter;
    std::vector<std::string> log;
    SPolicyGroup group = SellGroup("600000");
    // Declared last, so it is built after log and group and destroyed before them; its factory
    // writes to log and it keeps a pointer to group.
    CDlgSellPolicyScroll host{&group, 0, nullptr, [this](CDlgSellPolicyScroll& h, int type, int index) {
                                  return static_cast<ISellPolicyTypeWnd*>(new FakePanel(h, type, index, log));
                              }};
};

TEST_F(SellPanelHost, VisitsPanelsByTypeThenIndexWhateverTheOrderOfCreation)
{
    for (const auto& [type, index] : {std::pair{7, 0}, {3, 2}, {1, 0}, {3, 0}, {2, 0}})
        Add(type, index);
    // Indexes a type does not allow, unknown types and present keys make nothing.
    for (const auto& [type, index] : {std::pair{1, 1}, {3, 5}, {8, 0}, {0, 0}, {2, 0}})
        host.ShowConditionPanel(true, type, index);
    // Type 0 stands for all types. The count is still five: type 1 takes one panel, type 3 takes
    // indexes 0 to 4, types run from 1 to 7, and 2/0 was there already.
    EXPECT_EQ(host.CountPanels(0), 5);

    host.ShowPanelSummaries();
    EXPECT_EQ(log,
              (std::vector<std::string>{"summary:1/0", "summary:2/0", "summary:3/0", "summary:3/2", "summary:7/0"}));
    EXPECT_EQ(host.Keys().front(), sell_panel::MakeKey(1, 0));
    EXPECT_EQ(host.Keys().back(), sell_panel::MakeKey(7, 0));
}

TEST_F(SellPanelHost, StacksThePanelsAtTheirHeightsForTheDpi)
{
    // Each top is the previous top plus its height plus a gap of 1: at 96 dpi 1 + 68 + 1 = 70 and
    // 139 + 75 + 1 = 215. At 120 dpi the heights are 1.25 times as large, rounded down, so 75
    // gives 93 and 63 gives 78, while the gap stays 1.
    struct Case {
        int dpi;
        std::vector<int> tops;  // of the panels of types 1, 2, 3, 6, 7
        std::vector<int> heights;
    };
    for (const Case& c : {Case{96, {1, 70, 139, 215, 316}, {68, 68, 75, 100, 63}},
                          Case{120, {1, 87, 173, 267, 393}, {85, 85, 93, 125, 78}}}) {
        pluginHost.dpi = c.dpi;
        for (const int type : {1, 2, 3, 6, 7})
            Add(type, 0);
        host.LayoutPanels(0, 1);
        std::size_t i = 0;
        for (const int type : {1, 2, 3, 6, 7}) {
            EXPECT_EQ(Place(type, 0), QRect(0, c.tops[i], 400, c.heights[i])) << c.dpi << " type " << type;
            ++i;
        }
        // Adding a key that is present makes nothing, so the panels are removed to have the next
        // dpi start with new ones.
        for (const int type : {1, 2, 3, 6, 7})
            host.RemovePanel(type, 0);
        EXPECT_EQ(host.CountPanels(0), 0);
    }
}

// The check of the positions adds 2 because QRect::bottom() is top + height - 1: one step to leave
// the panel and one for the gap.
TEST_F(SellPanelHost, RemovingAPanelDestroysItAndMovesTheLaterOnesOfItsTypeDown)
{
    Add(1, 0);
    FakePanel& first = Add(3, 0);
    Add(3, 1);
    FakePanel& third = Add(3, 2);
    log.clear();

    host.RemovePanel(3, 1);
    // The removed panel alone is destroyed. The later one is the same object under a new key, not
    // a new panel, so what the user entered in it is kept.
    EXPECT_EQ(log, std::vector<std::string>{"destroy:3/1"});
    EXPECT_EQ(host.Panel(3, 0), &first);
    EXPECT_EQ(host.Panel(3, 1), &third);
    EXPECT_EQ(third.index, 1);  // told by the relayout
    EXPECT_EQ(host.Panel(3, 2), nullptr);
    EXPECT_EQ(host.CountPanels(3), 2);
    EXPECT_EQ(host.CountPanels(1), 1);
    EXPECT_EQ(host.CountPanels(0), 3);
    // The moved panel takes the room of the removed one.
    EXPECT_EQ(Place(3, 1).top(), Place(3, 0).bottom() + 2);
}

TEST_F(SellPanelHost, EnableChecksCountOnlySelectedPanels)
{
    FakePanel& stop = Add(1, 0);
    FakePanel& take = Add(2, 0);
    // Reaches unselected panels too: neither of the two is selected at this point.
    host.SetAllEnableCheck(1);
    ASSERT_TRUE(stop.flag && take.flag);
    // Nothing selected: all of none are checked, and none is.
    EXPECT_EQ(host.AllEnableChecked(), 1);
    EXPECT_EQ(host.NoEnableChecked(), 1);

    stop.selected = true;
    stop.flag = false;
    EXPECT_EQ(host.AllEnableChecked(), 0);
    // The flag of take is still set but does not count, as take is not selected.
    EXPECT_EQ(host.NoEnableChecked(), 1);
    take.selected = true;
    // One of the two selected panels is flagged and the other is not, so neither question is
    // answered with yes.
    EXPECT_EQ(host.AllEnableChecked(), 0);
    EXPECT_EQ(host.NoEnableChecked(), 0);
    stop.flag = true;
    EXPECT_EQ(host.AllEnableChecked(), 1);
}

// The host shows its own message when no panel is selected; when a panel refuses its input, the
// host stays silent and leaves the message to the panel.
TEST_F(SellPanelHost, ValidationWantsOneSelectedConditionAndStopsAtTheFirstRefusal)
{
    presenter.AnswerNextBox(IDOK);
    EXPECT_EQ(host.ValidatePanels(), 0);  // no panel at all
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请至少选择一个卖出条件！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].type & MB_ICONMASK, MB_ICONINFORMATION);

    FakePanel& stop = Add(1, 0);
    FakePanel& take = Add(2, 0);
    presenter.AnswerNextBox(IDOK);
    EXPECT_EQ(host.ValidatePanels(), 0);  // none selected
    EXPECT_EQ(presenter.Boxes().size(), 2u);

    take.selected = true;
    EXPECT_EQ(host.ValidatePanels(), 1);
    log.clear();
    // This panel is not selected, yet its refusal counts: once one condition is selected, the
    // input of unselected panels is checked as well.
    stop.checks = false;
    EXPECT_EQ(host.ValidatePanels(), 0);
    // The panel of type 2 is not asked any more, so the user gets one complaint at a time.
    EXPECT_EQ(log, std::vector<std::string>{"check:1/0"});
    EXPECT_EQ(presenter.Boxes().size(), 2u);  // the panel told its own reason
}

TEST_F(SellPanelHost, SavingStopsAtThePanelThatRefuses)
{
    Add(1, 0);
    Add(2, 0).saves = false;
    Add(7, 0);
    EXPECT_FALSE(host.SavePanels());
    // The panel of type 1 has saved by the time type 2 refuses, and type 7 is not reached. A false
    // result can therefore leave some panels written.
    EXPECT_EQ(log, (std::vector<std::string>{"save:1/0", "save:2/0"}));
}

TEST_F(SellPanelHost, MakesThePanelsOfTheStoredCountsWithinWhatEachTypeAllows)
{
    SPolicyGroup stored = SellGroup("600000");
    // Raw nibbles: three stop-loss entries (one allowed) and a damaged fall-back-1 count of 7.
    stored.Item(0)->MutableBytes()[stock_sell_field::kCondCounts] = 0x03;
    // The low nibble of the first byte counts type 1 and that of the second byte type 3. The 3 is
    // cut to 1 and the 7 to 5, which makes six panels.
    stored.Item(0)->MutableBytes()[stock_sell_field::kCondCounts + 1] = 0x07;
    std::vector<std::string> made;
    // The factory notes what it is asked for, so the test sees the requests themselves and not
    // just the panels that result.
    CDlgSellPolicyScroll fromGroup(&stored, 0, nullptr, [&](CDlgSellPolicyScroll& h, int type, int index) {
        made.push_back(std::to_string(type) + "/" + std::to_string(index));
        return static_cast<ISellPolicyTypeWnd*>(new FakePanel(h, type, index, log));
    });
    ASSERT_TRUE(fromGroup.Create(nullptr));
    EXPECT_EQ(made, (std::vector<std::string>{"1/0", "3/0", "3/1", "3/2", "3/3", "3/4"}));
    fromGroup.DestroyWindow();
    // Destroying the window has to end all six panels, which free themselves in Destroy.
    EXPECT_EQ(std::ranges::count_if(log, [](const std::string& s) { return s.starts_with("destroy"); }), 6);
}

// The host's surface is deleted later than the host. A resize still pending on it when the
// window above is grabbed must reach nothing of the host, whose storage is garbage by then.
TEST_F(SellPanelHost, PendingResizeAfterTheHostIsGoneReachesNothing)
{
    CWidgetWnd above;
    ASSERT_TRUE(above.CreateWidgetWindow(nullptr));
    above.GetWidget()->show();
    // A new array of bytes is aligned for the default and no more, so placement new below needs a
    // type that asks for no stricter alignment.
    static_assert(alignof(CDlgSellPolicyScroll) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // The host is built in memory the test owns, so the bytes stay allocated after the destructor
    // and can be overwritten.
    auto storage = std::make_unique<std::byte[]>(sizeof(CDlgSellPolicyScroll));
    auto* gone = new (storage.get())
        CDlgSellPolicyScroll(&group, 0, nullptr, [this](CDlgSellPolicyScroll& h, int type, int index) {
            return static_cast<ISellPolicyTypeWnd*>(new FakePanel(h, type, index, log));
        });
    ASSERT_TRUE(gone->Create(&above));
    // QPointer turns null by itself when the widget is deleted, which shows below both that the
    // surface outlived the host and that it went in the end.
    QPointer<QWidget> surface = gone->GetWidget();
    // Resized while hidden: Qt keeps the resize event until the widget is shown or grabbed.
    surface->resize(300, 500);
    gone->DestroyWindow();
    // Called by hand because the object came from placement new; the memory belongs to storage and
    // must not be deleted through gone.
    gone->~CDlgSellPolicyScroll();
    // With the bytes overwritten, a late call into the host meets garbage pointers and fails,
    // instead of passing by luck on old values that still look valid.
    std::fill_n(storage.get(), sizeof(CDlgSellPolicyScroll), std::byte{0xA5});
    // DestroyWindow has only scheduled the deletion of the surface, which is the state this test
    // needs for the grab.
    ASSERT_TRUE(surface);

    (void)above.GetWidget()->grab();
    // Deferred deletions normally wait for the event loop, which is not running here, so they are
    // sent by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(surface);
    above.DestroyWindow();
}

}  // namespace
