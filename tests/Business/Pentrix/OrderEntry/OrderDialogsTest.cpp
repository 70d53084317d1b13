/*
 * Tests the order entry dialogs: the market choice, the document browsers with their countdown,
 * and the order confirmation. A dialog test registers a callback with a ScriptedPresenter and then
 * opens the dialog with DoModal, during which the callback inspects the controls and answers; the
 * callback therefore has to be registered first. Countdown tests move time with a fake clock. The
 * layout functions are also checked directly with fixed numbers, without a dialog.
 */
#include "Business/Pentrix/RecordingBrowser.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/OrderDialogLayout.h"
#include "Platform/Widgets/WebBrowser.h"
#include "support/DpiHostScope.h"
#include "support/FakeClockScope.h"
#include "support/InkBands.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so id has to name a button of the dialog.
QAbstractButton* Button(CDialog& dlg, int id)
{
    return static_cast<QAbstractButton*>(dlg.GetDlgItem(id));
}

// sendEvent handles the key before it returns and does not take ownership, so the event can live
// on the stack.
void PressEscape(CDialog& dlg)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.GetWidget(), &escape);
}

// --- the market choice ---

struct MarketCase {
    const char* name;
    std::function<void(CDialog&)> act;
    int result;
    EChosenMarket market;
};

// The two markets sit on IDOK and IDCANCEL, so Escape, which ends the dialog with IDCANCEL, comes
// out as Shanghai.
const MarketCase kMarketCases[] = {
    {"shenzhenButton", [](CDialog& d) { Button(d, IDOK)->click(); }, IDOK, EChosenMarket::Shenzhen},
    {"shanghaiButton", [](CDialog& d) { Button(d, IDCANCEL)->click(); }, IDCANCEL, EChosenMarket::Shanghai},
    {"escape", [](CDialog& d) { PressEscape(d); }, IDCANCEL, EChosenMarket::Shanghai},
};

class MarketChoice : public ::testing::TestWithParam<MarketCase> {};

// Checks the dialog's result first and then its translation by ChosenMarketOf, which gets nothing
// but the result number.
TEST_P(MarketChoice, MapsTheAnswerToAMarket)
{
    ScriptedPresenter presenter;
    presenter.RunNextDialog([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetWidget()->windowTitle().toStdString(), "请选择");
        EXPECT_EQ(dlg.GetDlgItemText(IDOK), "深圳股票");
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "上海股票");
        GetParam().act(dlg);
        return 0;
    });
    CMarketChooseDlg dialog;
    const int result = dialog.DoModal();
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(ChosenMarketOf(result), GetParam().market);
}

INSTANTIATE_TEST_SUITE_P(Pentrix, MarketChoice, ::testing::ValuesIn(kMarketCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the document browsers ---

class BrowserScope {
public:
    // The navigated list is static and shared between tests, so it is emptied at the start. The
    // destructor takes the factory out again, so later tests do not get the recording browser.
    BrowserScope()
    {
        RecordingBrowser::navigated.clear();
        plat::SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<RecordingBrowser>(parent); });
    }
    ~BrowserScope() { plat::SetWebBrowserFactory({}); }
};

// Shared by both document dialogs; format is the button text with %d for the seconds left. The
// texts run from 5S to 0S, one second apart, and the step after 0S enables OK, six seconds in all.
template <typename Dialog> void CountsDownThenEnablesOk(const char* format)
{
    FakeClockScope clock;
    BrowserScope browsers;
    ScriptedPresenter presenter;
    presenter.RunNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetWidget()->windowTitle().toStdString(), "阅读");
        // The rectangle 10, 20, 610, 420 is given as edges: 610 - 10 = 600 wide and 420 - 20 = 400
        // high.
        EXPECT_EQ(dlg.GetWidget()->size(), QSize(600, 400));
        QAbstractButton* ok = Button(dlg, IDOK);
        // This opening text is the same for both dialogs; the disclosure's own wording shows from
        // the first tick on.
        EXPECT_EQ(ok->text().toStdString(), "请完整阅读产品概要(5S)");
        EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->isHidden());
        EXPECT_TRUE(dlg.GetDlgItem(Dialog::kForm.checkBoxId)->isHidden());
        EXPECT_TRUE(dlg.GetDlgItem(Dialog::kForm.remainingId)->isHidden());
        EXPECT_NE(dlg.GetDlgItem(CFundDocumentBrowserDlg::kBrowserId), nullptr);
        // OK pressed before the countdown ends does nothing.
        ok->click();
        EXPECT_TRUE(dlg.IsModalRunning());
        for (int left = 4; left >= 0; --left) {
            // Stepping 999 ms and then 1 ms lands exactly on the second, where the new text must
            // already stand.
            clock.Advance(999);
            EXPECT_FALSE(ok->isEnabled());
            clock.Advance(1);
            char text[64];
            std::snprintf(text, sizeof text, format, left);
            EXPECT_EQ(ok->text().toStdString(), text);
            EXPECT_FALSE(ok->isEnabled());
        }
        clock.Advance(1000);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(ok->text().toStdString(), "我已阅读并知悉");
        ok->click();
        return 0;
    });
    Dialog dialog("https://docs/path/path/a.pdf", "阅读", RECT{10, 20, 610, 420});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Exactly one navigation, with the address unchanged.
    EXPECT_EQ(RecordingBrowser::navigated, (std::vector<std::string>{"https://docs/path/path/a.pdf"}));
}

TEST(FundDocumentBrowser, SummaryCountsDownThenEnablesOk)
{
    CountsDownThenEnablesOk<CFundInfoBrowserDlg>("请完整阅读产品概要(%dS)");
}

TEST(FundDocumentBrowser, DisclosureCountsDownThenEnablesOk)
{
    CountsDownThenEnablesOk<CFundRiskTipBrowserDlg>("请完整阅读风险揭示书(%dS)");
}

// Escape works while OK is still disabled: two of the six seconds have passed.
TEST(FundDocumentBrowser, EscapeDuringTheCountdownCancels)
{
    FakeClockScope clock;
    ScriptedPresenter presenter;
    presenter.RunNextDialog([&](CDialog& dlg) {
        clock.Advance(2000);
        PressEscape(dlg);
        return 0;
    });
    CFundRiskTipBrowserDlg dialog("https://docs/x.pdf", "风险", RECT{0, 0, 500, 300});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Notes, at each change of a widget's place in the window stack, whether it was shown then.
class StackWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            changes.push_back(static_cast<QWidget*>(watched)->isVisible());
        // False lets the event go on to the widget, so watching does not alter what happens.
        return false;
    }
    std::vector<bool> changes;
};

TEST(FundDocumentBrowser, GoesToTheBackOfTheStackOnceShown)
{
    FakeClockScope clock;
    ScriptedPresenter presenter;
    StackWatch watch;
    presenter.RunNextDialog([&](CDialog& dlg) {
        dlg.GetWidget()->installEventFilter(&watch);
        dlg.GetWidget()->show();  // as the program's presenter does
        QCoreApplication::processEvents();
        // Taken off before the dialog closes, so that a change on closing is not counted.
        dlg.GetWidget()->removeEventFilter(&watch);
        return IDCANCEL;
    });
    CFundInfoBrowserDlg dialog("https://docs/x.pdf", "概要", RECT{0, 0, 500, 300});
    (void)dialog.DoModal();
    // One change, with the widget already visible; a change before show would add a false.
    EXPECT_EQ(watch.changes, (std::vector<bool>{true}));
}

// The button keeps the size it is given, while the gaps grow with the dpi: 5, 6 and 10 pixels
// above and below it, and 1, 1 and 2 above the browser. At 96 dpi the browser is 400 - 5 - 26 - 5
// - 1 = 363 high, and OK starts at (600 - 180) / 2 = 210.
TEST(FundDocumentBrowser, LayoutCentresOkUnderTheBrowser)
{
    struct Case {
        int dpi;
        SBrowserDlgLayout expected;
    };
    const Case cases[] = {
        {96, {QRect(0, 1, 600, 400 - 5 - 26 - 5 - 1), QRect(210, 400 - 5 - 26, 180, 26)}},
        {120, {QRect(0, 1, 600, 400 - 6 - 26 - 6 - 1), QRect(210, 400 - 6 - 26, 180, 26)}},
        {192, {QRect(0, 2, 600, 400 - 10 - 26 - 10 - 2), QRect(210, 400 - 10 - 26, 180, 26)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(LayOutBrowserDlg(QSize(600, 400), QSize(180, 26), c.dpi), c.expected);
    }
}

// --- the order confirmation ---

struct ConfirmRun {
    // These values are copied while the dialog is open, since its widgets are gone once RunConfirm
    // returns.
    QSize client;
    bool linkShown = false;
    QPoint link;
    // Measured by the width the link asks for and not the one it was given, so a link that was cut
    // shows as reaching past the window.
    int linkRight = 0;
    bool cancelShown = false;
    QRect ok;
    std::string okText;
    std::string title;
};

// Opens one confirmation, notes its state and clicks the button named by answer, which must also
// be DoModal's result. With single set, a non-null pointer is passed to SetContent and the Cancel
// button is hidden.
ConfirmRun RunConfirm(const std::string& text, const std::string& address, bool single, int answer = IDOK)
{
    ScriptedPresenter presenter;
    ConfirmRun run;
    presenter.RunNextDialog([&](CDialog& dlg) {
        run.client = dlg.GetWidget()->size();
        QWidget* link = dlg.GetDlgItem(CTOConfirmDlg::kLinkId);
        run.linkShown = !link->isHidden();
        run.link = link->pos();
        run.linkRight = link->x() + link->sizeHint().width();
        run.cancelShown = !dlg.GetDlgItem(IDCANCEL)->isHidden();
        run.ok = dlg.GetDlgItem(IDOK)->geometry();
        run.okText = dlg.GetDlgItemText(IDOK);
        run.title = dlg.GetWidget()->windowTitle().toStdString();
        Button(dlg, answer)->click();
        return 0;
    });
    CTOConfirmDlg dialog(CTOConfirmDlg::kTemplateId, address);
    // Declared outside the call so that the pointer to it stays valid through DoModal.
    const int marker = 1;
    dialog.SetContent(text, "委托确认", 0x0000FF, "确认买入", single ? &marker : nullptr);
    EXPECT_EQ(dialog.DoModal(), answer);
    return run;
}

TEST(OrderConfirm, ShowsTheCallersTextsAndAnswers)
{
    const ConfirmRun run = RunConfirm("买入 600000\r\n数量 100", "", false, IDCANCEL);
    EXPECT_EQ(run.title, "委托确认");
    EXPECT_EQ(run.okText, "确认买入");
    EXPECT_TRUE(run.cancelShown);
    EXPECT_FALSE(run.linkShown);
    EXPECT_EQ(RunConfirm("买入", "", true).cancelShown, false);
}

// The first two runs have the same text and differ in the address, so the difference in size comes
// from the link alone.
TEST(OrderConfirm, ALinkAddsALineUnderTheText)
{
    const QFontMetrics metrics(MessageFont(14));
    const int line = metrics.height();
    const ConfirmRun plain = RunConfirm("买入证券代码六十万\r\n卖出", "", false);
    const ConfirmRun linked = RunConfirm("买入证券代码六十万\r\n卖出", "https://b/n", false);
    EXPECT_TRUE(linked.linkShown);
    // A line and the gap under it.
    EXPECT_EQ(linked.client.height() - plain.client.height(), line + 4);
    EXPECT_EQ(linked.client.width(), plain.client.width());
    // The link must start below both text lines; the next check has it end above the buttons.
    EXPECT_GE(linked.link.y(), 20 + 2 * line);
    EXPECT_LT(linked.link.y() + line, linked.ok.top());
    // A long address widens the window rather than being cut.
    const ConfirmRun wide = RunConfirm("买入", "https://broker.example/a/very/long/notice/address.html", false);
    EXPECT_LE(wide.linkRight, wide.client.width());
}

// Compares window widths, which follow the widest line: the text with a tab must measure the same
// as the text with eight blanks in its place.
TEST(OrderConfirm, TabsMeasureAsEightBlanks)
{
    EXPECT_EQ(RunConfirm("a\tb", "", false).client.width(), RunConfirm("a        b", "", false).client.width());
}

// The order's lines stand apart as painted, every one a band of its own: laid out at 96 and 120
// dpi, and (ctest's PentrixTextOnAScaledScreen) scaled by Qt at 120 dpi.
class OrderConfirmLines : public ::testing::TestWithParam<int> {};

// Paints the dialog and looks for bands of pixels in the text's colour. Four lines must give four
// bands; lines that touched would merge into fewer and taller ones.
TEST_P(OrderConfirmLines, StandApart)
{
    const int dpi = GetParam();
    DpiHostScope host(dpi);
    ScriptedPresenter presenter;
    std::vector<SInkBand> bands;
    int lineHeight = 0;
    presenter.RunNextDialog([&](CDialog& dlg) {
        QWidget* widget = dlg.GetWidget();
        widget->show();
        QCoreApplication::processEvents();
        const QImage picture = PaintedPixels(*widget);
        const qreal ratio = picture.devicePixelRatio();
        // Stops at the buttons, so that their texts are not taken for order lines.
        const QRect aboveTheButtons(0, 0, widget->width(), Button(dlg, IDOK)->y());
        // The area is converted to device pixels, since the picture is larger than the widget by
        // the ratio when Qt scales. Red matches the 0x0000FF passed below, where the low byte is
        // the red part.
        bands = InkBands(picture, DevicePixels(aboveTheButtons, ratio), QColor(255, 0, 0));
        // The font's line height in device pixels; 1 is added because the cast drops the fraction.
        lineHeight = static_cast<int>(QFontMetrics(MessageFont(ScaleByDpi(14, dpi))).height() * ratio) + 1;
        return IDCANCEL;
    });
    CTOConfirmDlg dialog(CTOConfirmDlg::kTemplateId, "");
    dialog.SetContent("操作类型：买入\r\n股票代码：600000 浦发银行\r\n委托价格：10.50\r\n委托数量：100股",
                      "买入交易确认", 0x0000FF, "买入确认", nullptr);
    (void)dialog.DoModal();
    EXPECT_EQ(bands.size(), 4u);
    for (const SInkBand& band : bands)
        EXPECT_LE(band.Height(), lineHeight) << band.top;
}

INSTANTIATE_TEST_SUITE_P(OrderConfirm, OrderConfirmLines, ::testing::Values(96, 120),
                         [](const auto& info) { return "dpi" + std::to_string(info.param); });

// The client is 300 + 64 + 28 = 392 wide and 60 + 69 = 129 high, where 28 is twice charWidth. With
// the middle at 196, OK starts at 118 and Cancel at 199, which leaves six pixels between them.
TEST(OrderConfirm, LayoutFollowsTheMeasuredText)
{
    SOrderConfirmMetrics m;
    m.widestLine = 300;
    m.charWidth = 14;
    m.lineHeight = 16;
    m.lineCount = 3;
    m.button = QSize(75, 23);
    const SOrderConfirmLayout two = LayOutOrderConfirmDlg(m);
    // Each line takes its height and a gap of 4.
    EXPECT_EQ(two.textHeight, 60);
    EXPECT_EQ(two.client, QSize(300 + 64 + 28, 60 + 69));
    const int middle = two.client.width() / 2;
    EXPECT_EQ(two.buttons.ok, QRect(middle - 3 - 75, 60 + 32, 75, 23));
    EXPECT_EQ(two.buttons.cancel, QRect(middle + 3, 60 + 32, 75, 23));

    // At 120 dpi the gap of 4 becomes 5 and the 64 becomes 80, while the measured sizes stay as
    // given. The link counts as a fourth line, so the text is 21 * 4 = 84 high.
    m.okOnly = true;
    m.hasLink = true;
    m.dpi = 120;
    const SOrderConfirmLayout one = LayOutOrderConfirmDlg(m);
    EXPECT_EQ(one.textHeight, (16 + 5) * 4);
    EXPECT_EQ(one.client.width(), 300 + 80 + 28);
    // One pixel of tolerance, as a button 75 wide cannot be centred exactly in 408.
    EXPECT_NEAR(one.buttons.ok.left() + one.buttons.ok.width() / 2.0, one.client.width() / 2.0, 1.0);
    EXPECT_TRUE(one.buttons.cancel.isEmpty());
}

}  // namespace
