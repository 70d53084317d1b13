/*
 * Drives the agreement dialog with a recording browser and a fake clock, so the countdown, the
 * repeated loading and the ways to close it are checked without a web engine or real waiting. A
 * test first queues a script with the presenter, then Run opens the modal dialog and the script
 * acts inside it. The layout test at the end needs no dialog: it feeds sizes and a dpi to a
 * function and compares rectangles.
 */
#include "Business/Corvana/CapitalFlow/CCapitalFlowBrowserDlg.h"

#include "Business/Corvana/CapitalFlow/CapitalFlowDlgLayout.h"
#include "Platform/Widgets/WebBrowser.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records what the dialog asks of its browser.
class RecordingBrowser final : public IWebBrowser {
public:
    // The widget belongs to its Qt parent; m_widget only points to it and must not delete it.
    explicit RecordingBrowser(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    void Navigate(const std::string& url) override { navigated.push_back(url); }
    void SetHtml(const std::string&) override {}
    // The dialog is expected to load its file by calling Navigate again, so a call here fails the
    // test.
    void Reload() override { ADD_FAILURE() << "a file is loaded again by address"; }
    std::string Location() const override { return navigated.empty() ? "" : navigated.back(); }
    void OnDocumentComplete(std::function<void(const std::string&)>) override {}
    void OnNavigateComplete(std::function<void(const std::string&)>) override {}
    void GoBack() override {}
    void SetSilent(bool) override {}
    // Static because the dialog creates its own browser and the addresses are still read after the
    // dialog is gone. It outlives each test, so the fixture has to clear it.
    static inline std::vector<std::string> navigated;

private:
    QWidget* m_widget;
};

class CapitalFlowBrowser : public ::testing::Test {
protected:
    CapitalFlowBrowser()
    {
        RecordingBrowser::navigated.clear();
        // Must be set before a dialog is constructed, or the dialog would not get the recording
        // browser.
        plat::SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<RecordingBrowser>(parent); });
    }
    // Takes the recording factory away again so it does not leak into later tests in the same
    // process.
    ~CapitalFlowBrowser() override { plat::SetWebBrowserFactory({}); }
    static QAbstractButton* Button(CDialog& dlg, int id) { return qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id)); }
    // Blocks until the dialog ends, so the script has to be queued with RunNextDialog before this
    // is called.
    int Run()
    {
        CCapitalFlowBrowserDlg dialog("file:///app/Settings/CapitalFlow.html", "流水协议揭示书", RECT{0, 0, 1024, 768});
        return dialog.DoModal();
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
};

TEST_F(CapitalFlowBrowser, AgreeCountsDownReloadsTwiceAndEndsWithOk)
{
    presenter.RunNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetWidget()->windowTitle().toStdString(), "流水协议揭示书");
        EXPECT_EQ(dlg.GetWidget()->size(), QSize(1024, 768));
        QAbstractButton* agree = Button(dlg, IDOK);
        EXPECT_EQ(agree->text().toStdString(), "请完整阅读产品概要(5S)");
        EXPECT_EQ(Button(dlg, IDCANCEL)->text().toStdString(), "暂不签署");
        // Pressed during the countdown: nothing.
        agree->click();
        EXPECT_TRUE(dlg.IsModalRunning());
        // Five rounds of 999 + 1 ms take the label from 4S to 0S at exactly 5000 ms. The button is
        // still disabled at 0S, and the label names another document than it did at opening.
        for (int left = 4; left >= 0; --left) {
            clock.Advance(999);
            EXPECT_FALSE(agree->isEnabled());
            clock.Advance(1);
            EXPECT_EQ(agree->text().toStdString(), "请完整阅读风险揭示书(" + std::to_string(left) + "S)");
            EXPECT_FALSE(agree->isEnabled());
        }
        // Loaded at opening and again one and two seconds after, not later.
        EXPECT_EQ(RecordingBrowser::navigated.size(), 3u);
        // The sixth tick, at 6000 ms, is the one that enables the button and changes its text.
        clock.Advance(1000);
        EXPECT_EQ(agree->text().toStdString(), "同意签署");
        EXPECT_TRUE(agree->isEnabled());
        // Five more seconds change nothing: the countdown does not start over or run below zero.
        clock.Advance(5000);
        EXPECT_EQ(agree->text().toStdString(), "同意签署");
        agree->click();
        return 0;
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(RecordingBrowser::navigated, std::vector<std::string>(3, "file:///app/Settings/CapitalFlow.html"));
}

TEST_F(CapitalFlowBrowser, OnlyDeclineEndsItEarly)
{
    presenter.RunNextDialog([&](CDialog& dlg) {
        // Two seconds in, the countdown is still running, which shows that declining does not have
        // to wait for it.
        clock.Advance(2000);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the check below already sees its
        // effect.
        QCoreApplication::sendEvent(dlg.GetWidget(), &escape);
        dlg.GetWidget()->close();
        EXPECT_TRUE(dlg.IsModalRunning());
        Button(dlg, IDCANCEL)->click();
        return 0;
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

struct LayoutCase {
    const char* name;
    int dpi;
    QSize client;
    QSize agree;
    QSize decline;
    SCapitalFlowDlgLayout expected;
};

// At 96 dpi the centre is 512: the first button ends at 359 + 143 = 502 and the second starts at
// 522. The buttons sit 5 pixels above the bottom (742 + 21 = 763 of 768) and the page ends 5 above
// them, at 737. At 120 dpi the gap grows to 24 (488 to 512) and the margins to 6, but the page
// still starts at 1.
const LayoutCase kLayoutCases[] = {
    // The two buttons 20 pixels apart around the centre at 96 dpi.
    {"at96",
     96,
     QSize(1024, 768),
     QSize(143, 21),
     QSize(144, 21),
     {QRect(359, 742, 143, 21), QRect(522, 742, 144, 21), QRect(0, 1, 1024, 736)}},
    {"at120",
     120,
     QSize(1000, 700),
     QSize(178, 26),
     QSize(180, 26),
     {QRect(310, 668, 178, 26), QRect(512, 668, 180, 26), QRect(0, 1, 1000, 661)}},
};

class CapitalFlowLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CapitalFlowLayout, FollowsTheTable)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(LayOutCapitalFlowDlg(c.client, c.agree, c.decline, c.dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CapitalFlowBrowser, CapitalFlowLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
