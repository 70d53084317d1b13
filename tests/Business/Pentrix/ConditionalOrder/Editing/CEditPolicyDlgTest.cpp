/*
 * Drives the dialog that adds or edits one security of a buy or repo policy group. The fixture
 * supplies a table of codes in place of the real lookups, a scripted request manager that records
 * what the dialog sends, and a presenter that answers message boxes. A test opens the dialog,
 * types into its controls, and may feed a quote or server answer back as a window message. It then
 * checks the texts, the enabled states, the refusals or the returned values. The last tests
 * measure the painted notes and the edit boxes at two dpi settings.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CHelpView.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/DpiHostScope.h"
#include "support/InkBands.h"
#include "support/ScriptedPresenter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using D = CEditPolicyDlg;
// Dates are decimal YYYYMMDD. The lookups below report this one as the current date, so they do
// not depend on the machine's clock.
constexpr DWORD kToday = 20261215;
constexpr DWORD kNextDay = 20261216;

struct SDialogCode {
    std::string name;
    std::uint32_t market;
    bool allowed;
};

// Answers the dialog's questions from a small table. Its fields are public so that a test can
// change them before it opens the dialog, as with submit for an order that goes out on the next
// trade date.
class TableLookups final : public IBuyItemLookups {
public:
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, SDialogCode, std::less<>> codes{
        {"600000", {"浦发银行", MarketWord("SHHQ"), true}}, {"000001", {"平安银行", MarketWord("SZHQ"), true}},
        {"600001", {"ST股份", MarketWord("SHHQ"), false}},  {"603999", {"N新股", MarketWord("SHHQ"), false}},
        {"204001", {"GC001", MarketWord("SHHQ"), true}},
    };
    DWORD submit = kToday;
    float preClose = 9.8f;

    bool IsCodeAllowed(std::string_view code, bool) const override
    {
        // The second parameter is ignored: a code is refused if it is unknown or its entry says
        // so, whatever the caller asks for.
        const auto found = codes.find(code);
        return found != codes.end() && found->second.allowed;
    }
    bool GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& market) const override
    {
        const auto found = codes.find(code);
        // An unknown code leaves name and market untouched.
        if (found == codes.end())
            return false;
        name = found->second.name;
        market = found->second.market;
        return true;
    }
    // The code table knows the previous close of the current trade date only.
    float GetPreClosePrice(std::string_view, DWORD date) const override { return date == kToday ? preClose : 0.0f; }
    DWORD CurrentDate() const override { return kToday; }
    DWORD GetSubmitTradeDate(EGroupKind) const override { return submit; }
    bool CanSubmitNow(EGroupKind) const override { return true; }
    SServerTime ServerNow() const override { return {CurrentDate(), 100000}; }
    bool IsTradingDay(DWORD) const override { return true; }
};

// Owns everything the dialog points to: the group, the lookups, the parent window and the request
// manager. The dialog is declared last and reset in TearDown, so it goes before the objects it
// uses.
class EditPolicy : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPentrixManager(&manager);
        parent.CreateWidgetWindow(nullptr);
    }
    void TearDown() override
    {
        // The dialog goes first, while the global manager it may still use is set.
        dialog.reset();
        SetPentrixManager(nullptr);
    }
    void Open(EGroupKind kind, const SEditPolicyValues* values = nullptr, int mode = D::kAdd, DWORD date = kToday,
              bool withLookups = true)
    {
        // The kind is written into the fixture's one group, so calling Open again in a test
        // replaces the dialog but keeps the items already added.
        group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(kind));
        dialog = std::make_unique<D>(&group, 0, mode, &parent);
        dialog->SetTradeDate(date);
        // Date, lookups and initial values are handed over before Create, since the tests read
        // filled controls right after it. A failed ASSERT here leaves only this helper, not the
        // calling test.
        dialog->SetLookups(withLookups ? &lookups : nullptr);
        dialog->SetInitialValues(values);
        ASSERT_TRUE(dialog->Create());
    }
    // The cast yields null if the id belongs to another kind of control, and the callers use the
    // result unchecked.
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dialog->GetDlgItem(id)); }
    QCheckBox* Check(int id) { return qobject_cast<QCheckBox*>(dialog->GetDlgItem(id)); }
    QPushButton* Ok() { return qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK)); }
    std::string Text(int id) { return dialog->GetDlgItemText(id); }
    // setText replaces the text in one step, so the dialog sees a complete code at once and not
    // digit by digit.
    void Type(int id, const char* text) { Edit(id)->setText(QString::fromUtf8(text)); }
    void AnswerQuote(const SQuoteRecord& quote)
    {
        ASSERT_FALSE(manager.sent.empty());
        // Answers the newest request, which must be a quote request. The answer carries that
        // request's id, so call this only after typing a code that makes the dialog ask for a
        // quote.
        const reqdata_test::SentRequest& request = manager.sent.back();
        ASSERT_EQ(request.code, RequestKindQuote);
        std::vector<BYTE> bytes(kQuoteRecordSize);
        WriteQuoteRecord(quote, std::span<BYTE, kQuoteRecordSize>(bytes.data(), kQuoteRecordSize));
        reqdata_test::Event event(KyvernEventAnswer, request.id, dialog->GetSafeHwnd(), RequestKindQuote, bytes);
        (void)plat::SendMessage(dialog->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param());
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const MessageBoxCall& box : presenter.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    void ClickOkExpecting(const char* text)
    {
        // The command is sent to the dialog instead of clicking the button, because Qt ignores
        // click() on a disabled button and the refusal could then not be reached. The answer is
        // queued beforehand as the box opens during the send.
        presenter.AnswerNextBox(IDOK);
        (void)plat::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, text);
        EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    }

    ScriptedPresenter presenter;
    reqdata_test::ScriptedManager manager;
    TableLookups lookups;
    SPolicyGroup group;
    CWidgetWnd parent;
    std::unique_ptr<D> dialog;
};

TEST_F(EditPolicy, LookupRefusesWhatTheGroupCannotHoldAndEmptiesTheCode)
{
    struct Case {
        const char* name;
        EGroupKind kind;
        const char* code;
        const char* text;
    };
    const char* notAllowed =
        "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！";
    // Two kinds of refusal are covered. 600001 and 603999 are marked as not allowed in the table.
    // 204001 and 600000 are allowed there and fail only because the group is of the other kind,
    // which has its own text.
    for (const Case& c : {Case{"riskFlag", EGroupKind::Stock, "600001", notAllowed},
                          Case{"repoInStockGroup", EGroupKind::Stock, "204001", "当前条件单不支持该品种"},
                          Case{"stockInRepoGroup", EGroupKind::Repo, "600000", "当前条件单不支持该品种"},
                          Case{"newListingToday", EGroupKind::Stock, "603999", notAllowed}}) {
        Open(c.kind);
        // The lookup runs while the text is being set, so the answer must already be waiting.
        presenter.AnswerNextBox(IDOK);
        Type(D::kCode, c.code);
        ASSERT_FALSE(presenter.Boxes().empty()) << c.name;
        EXPECT_EQ(presenter.Boxes().back().text, c.text) << c.name;
        EXPECT_EQ(presenter.Boxes().back().type & MB_ICONINFORMATION, MB_ICONINFORMATION) << c.name;
        EXPECT_EQ(Text(D::kCode), "") << c.name;
        EXPECT_EQ(Text(D::kName), "") << c.name;
    }
}

TEST_F(EditPolicy, ANewListingIsTakenForTheNextTradeDate)
{
    // The table still marks 603999 as not allowed, so it is the dialog that accepts it when the
    // order is for the next trade date.
    lookups.submit = kNextDay;
    Open(EGroupKind::Stock, nullptr, D::kAdd, kNextDay);
    Type(D::kCode, "603999");
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(Text(D::kName), "N新股");
    EXPECT_EQ(Text(D::kPriceUnit), "元及以下");
    // The next trade date's reference is the last price, unknown until the quote.
    EXPECT_EQ(Text(D::kPreCloseReference), "参考：0.00");
    SQuoteRecord quote;
    quote.lastPrice = 12.5f;
    AnswerQuote(quote);
    EXPECT_EQ(Text(D::kPreCloseReference), "参考：12.50");
}

TEST_F(EditPolicy, TheQuoteProposesAPriceOnlyIntoAnEmptyField)
{
    struct Case {
        const char* name;
        EGroupKind kind;
        const char* code;
        const char* typedPrice;
        const char* shown;
    };
    // A stock takes the best ask, shown with two decimals, and a repo takes the best bid, shown
    // with three, since a repo is sold. The price is typed before the code, so it is already in
    // place when the quote arrives.
    for (const Case& c : {Case{"stockTakesTheAsk", EGroupKind::Stock, "600000", "", "10.20"},
                          Case{"repoTakesTheBid", EGroupKind::Repo, "204001", "", "2.100"},
                          Case{"typedPriceStays", EGroupKind::Stock, "600000", "9.99", "9.99"}}) {
        Open(c.kind);
        Type(D::kFirstQty, "100");
        Type(D::kFirstPrice, c.typedPrice);
        Type(D::kCode, c.code);
        if (c.kind == EGroupKind::Stock) {
            // Today's reference is the table's previous close until the quote brings its own.
            EXPECT_EQ(Text(D::kPreCloseReference), "参考：9.80") << c.name;
        }
        SQuoteRecord quote;
        quote.asks[0].price = c.kind == EGroupKind::Repo ? 2.2f : 10.2f;
        quote.bids[0].price = c.kind == EGroupKind::Repo ? 2.1f : 10.1f;
        AnswerQuote(quote);
        EXPECT_EQ(Text(D::kFirstPrice), c.shown) << c.name;
    }
    // The dialog of the last case is still open here. The product is 999.999, which shows as
    // 1000.00.
    EXPECT_EQ(Text(D::kFunds), "1000.00");  // 9.99 x 100 x 1.001
}

TEST_F(EditPolicy, ACodeTheStaticDataLacksIsAskedOfTheTradingServer)
{
    lookups.submit = kNextDay;
    Open(EGroupKind::Stock, nullptr, D::kAdd, kNextDay);
    dialog->GetWidget()->show();
    // This code is not in the table, so GetCodeInfo returns false and the dialog turns to the
    // server.
    Type(D::kCode, "688999");
    ASSERT_FALSE(manager.sent.empty());
    // Copied, because handling the answer adds a quote request to manager.sent, and a reference
    // into it might not survive that.
    const reqdata_test::SentRequest request = manager.sent.back();
    EXPECT_NE(request.text.find("410203"), std::string::npos);
    (void)plat::SendMessage(
        dialog->GetSafeHwnd(), ::WM_KYVERN_EVENT,
        reqdata_test::TextAnswer(request.id, dialog->GetSafeHwnd(), "410203",
                                 "market,stkcode,stkname,stkfullname,priceunit;1,688999,N科,N科技 ,10;")
            ->Param());
    EXPECT_TRUE(presenter.Boxes().empty());
    // The name shown is stkfullname with its trailing space removed, not the shorter stkname. Once
    // the name is known the dialog goes on to ask for the quote, as it does for a code from the
    // table.
    EXPECT_EQ(Text(D::kName), "N科技");
    EXPECT_EQ(manager.sent.back().code, RequestKindQuote);
}

// Each lower position can be switched on only when the one above it has a price and a quantity,
// and its own price must be below that one's.
TEST_F(EditPolicy, LowerPositionsOpenOneAfterTheOther)
{
    Open(EGroupKind::Stock);
    EXPECT_FALSE(Check(D::kSecondOn)->isEnabled());
    Type(D::kFirstPrice, "10");
    Type(D::kFirstQty, "100");
    EXPECT_TRUE(Check(D::kSecondOn)->isEnabled());
    EXPECT_FALSE(Edit(D::kSecondPrice)->isEnabled());
    Check(D::kSecondOn)->click();
    EXPECT_TRUE(Edit(D::kSecondPrice)->isEnabled());
    EXPECT_FALSE(Check(D::kThirdOn)->isEnabled());
    Type(D::kSecondPrice, "10");  // not below the first
    Type(D::kSecondQty, "100");
    EXPECT_FALSE(Check(D::kThirdOn)->isEnabled());
    Type(D::kSecondPrice, "9");
    EXPECT_TRUE(Check(D::kThirdOn)->isEnabled());
    Check(D::kThirdOn)->click();
    EXPECT_TRUE(Edit(D::kThirdQty)->isEnabled());
    // 10 x 100 x 1.001 is 1001.00 and 9 x 100 x 1.001 is 900.90. The third position is switched on
    // but still empty, so it adds nothing.
    EXPECT_EQ(Text(D::kFunds), "1901.90");
    // Losing the first position unchecks everything below it.
    Type(D::kFirstQty, "");
    EXPECT_FALSE(Check(D::kSecondOn)->isChecked());
    EXPECT_FALSE(Check(D::kSecondOn)->isEnabled());
    EXPECT_FALSE(Check(D::kThirdOn)->isChecked());
    EXPECT_FALSE(Check(D::kThirdOn)->isEnabled());
}

TEST_F(EditPolicy, TheFundsLimitGivesTheReferenceQuantity)
{
    SEditPolicyValues values;
    values.funds = 5000;
    Open(EGroupKind::Stock, &values);
    EXPECT_EQ(Text(D::kFundsLimit), "上限：5000.00元");
    Type(D::kFirstPrice, "10");
    Type(D::kFirstQty, "100");
    EXPECT_EQ(Text(D::kFunds), "1001.00");
    // 5000 / (10 x 1.001) is about 499.5 shares, rounded down to whole lots of 100.
    EXPECT_EQ(Text(D::kFundsReference), "参考：400");
}

TEST_F(EditPolicy, ARepoGroupNeedsTenLots)
{
    Open(EGroupKind::Repo);
    EXPECT_EQ(Text(D::kPriceLabel), "卖出价格：");
    // The dialog is not shown in this test, so isVisible would be false for every control.
    // isVisibleTo tells whether the control itself was hidden.
    EXPECT_FALSE(dialog->GetDlgItem(D::kSecondOn)->isVisibleTo(dialog->GetWidget()));
    Type(D::kCode, "204001");
    Type(D::kFirstPrice, "2.1");
    Type(D::kFirstQty, "9");
    EXPECT_EQ(Text(D::kRepoHint), "条件单中有逆回购品种，数量必须≥10张");
    EXPECT_FALSE(Ok()->isEnabled());
    Type(D::kFirstQty, "10");
    EXPECT_EQ(Text(D::kRepoHint), "所有品种的张数将同时调整");
    EXPECT_TRUE(Ok()->isEnabled());
    // Ten lots count 100 each. Neither the price nor the 1.001 factor of the stock groups enters
    // here.
    EXPECT_EQ(Text(D::kFunds), "1000.00");
}

// The three refusals are met in turn in one dialog, and each leaves it open so that the input can
// be corrected: an incomplete code, a security the group already holds, and a second price that is
// not below the first.
TEST_F(EditPolicy, OkRefusesTheSecurityWithItsText)
{
    STradeSignalItem held;
    held.SetText(signal_item_field::kMarket, "1");
    held.SetText(signal_item_field::kStockCode, "600000");
    ASSERT_TRUE(group.AddItem(held));
    Open(EGroupKind::Stock);
    Type(D::kCode, "60000");
    ClickOkExpecting("请输入正确的证券代码！");
    Type(D::kCode, "600000");
    Type(D::kFirstPrice, "10");
    Type(D::kFirstQty, "100");
    Type(D::kPreClose, "9.8");
    ClickOkExpecting("证券已经存在于列表中，不允许添加！");
    Type(D::kCode, "000001");
    // The first position typed above is still filled in, which is what enables this box. The
    // second price then equals the first, showing that equal is refused too.
    Check(D::kSecondOn)->click();
    Type(D::kSecondPrice, "10.00");
    Type(D::kSecondQty, "100");
    ClickOkExpecting("2仓“委托价格”需小于首仓“委托价格”！");
    EXPECT_NE(dialog->GetModalResult(), IDOK);
}

TEST_F(EditPolicy, AnEditMayNotTakeTheCodeOfAnotherSecurity)
{
    for (const char* code : {"600000", "000001"}) {
        STradeSignalItem held;
        held.SetText(signal_item_field::kMarket, code[0] == '6' ? "1" : "0");
        held.SetText(signal_item_field::kStockCode, code);
        ASSERT_TRUE(group.AddItem(held));
    }
    // The values describe the group's first item, the one Open passes as index 0. Prices count
    // 0.0001, so 100000 is 10.00.
    SEditPolicyValues values;
    values.market = "1";
    values.code = "600000";
    values.name = "浦发银行";
    values.firstPrice = 100000;
    values.firstQty = 100;
    values.preClose = 100000;
    values.itemCount = 1;
    Open(EGroupKind::Stock, &values, D::kEdit, kToday, false);
    // An edit opens with OK disabled, so something has to change before the click has an effect.
    Type(D::kFirstQty, "200");
    Ok()->click();
    EXPECT_EQ(dialog->GetModalResult(), IDOK);  // its own code stays its own
    // This time the lookups are present, because typing another code makes the dialog look it up.
    Open(EGroupKind::Stock, &values, D::kEdit);
    Type(D::kCode, "000001");
    ClickOkExpecting("证券已经存在于列表中，不允许添加！");
}

TEST_F(EditPolicy, AnEditHandsBackTheValuesItWasGiven)
{
    SEditPolicyValues values;
    values.market = "1";
    values.code = "600000";
    values.name = "浦发银行";
    values.firstPrice = 11300;  // 1.13, which a binary fraction would store one unit lower
    values.firstQty = 1000;
    values.preClose = 11500;
    values.secondOn = true;
    values.secondPrice = 10100;
    values.secondQty = 500;
    values.thirdOn = true;
    values.thirdPrice = 9000;
    values.thirdQty = 300;
    values.addOnOn = true;
    values.addOnLow = 12000;
    values.addOnHigh = 12500;
    values.addOnQty = 200;
    values.addOnSign = 1;
    values.addOnTrigger = 100;
    values.itemCount = 3;
    // Opened without lookups, so nothing but the given values can fill the fields.
    Open(EGroupKind::Stock, &values, D::kEdit, kToday, false);
    EXPECT_EQ(dialog->GetWindowText(), "编辑");
    EXPECT_FALSE(Ok()->isEnabled());
    // The text changes, which enables OK, but 1.150 is the same amount as the stored 11500. The
    // values handed back must therefore equal those given.
    Type(D::kPreClose, "1.150");
    ASSERT_TRUE(Ok()->isEnabled());
    Ok()->click();
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    SEditPolicyValues expected = values;
    // The funds are worked out by the dialog, so they are taken from its text and checked
    // separately below.
    expected.funds = std::atof(Text(D::kFunds).c_str());
    // The add-on part is priced at its upper bound less the trigger, 1.25 - 0.01 = 1.24. The four
    // parts are 1131.13, 505.505, 270.27 and 248.248, together 2155.153. The tolerance of 0.005
    // allows for a text of two decimals.
    EXPECT_NEAR(expected.funds,
                1.13 * 1000 * 1.001 + 1.01 * 500 * 1.001 + 0.9 * 300 * 1.001 + 200 * (1.25 - 0.01) * 1.001, 0.005);
    EXPECT_EQ(dialog->Values(), expected);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(EditPolicy, TheTriggerSpinNeverGoesBelowZeroAndWarnsOfThePriceCage)
{
    Open(EGroupKind::Stock);
    // A step down from zero stays at zero and leaves the hint empty. One step up is 0.01, and any
    // text in the hint starts with that step.
    dialog->StepTrigger(-1);
    EXPECT_EQ(Text(D::kTrigger), "0.00");
    EXPECT_EQ(Text(D::kCageHint), "");
    dialog->StepTrigger(1);
    EXPECT_EQ(Text(D::kTrigger), "0.01");
    EXPECT_EQ(Text(D::kCageHint), "如果调整后，下单委托价格超出价格笼子范围将被拒单");
}

TEST_F(EditPolicy, TheIconOfAnAShareOpensTheHelpBalloon)
{
    Open(EGroupKind::Stock);
    dialog->GetWidget()->show();
    Type(D::kCode, "600000");
    // The dialog is painted before the icon's rectangle is read.
    dialog->GetWidget()->repaint();
    QCoreApplication::processEvents();
    const QRect icon = dialog->IconRect();
    ASSERT_FALSE(icon.isEmpty());
    // It stands right of "元及以下" in the room its label keeps, on no other control.
    auto* unit = qobject_cast<QLabel*>(dialog->GetDlgItem(D::kPriceUnit));
    ASSERT_NE(unit, nullptr);
    // The label is wider than its text, and the icon must lie between the end of the text and the
    // label's right edge.
    EXPECT_GT(icon.left(), unit->x() + unit->fontMetrics().horizontalAdvance(unit->text()));
    EXPECT_LE(icon.right(), unit->geometry().right());
    for (const QWidget* other : unit->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != unit && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(icon)) << other->objectName().toStdString();
        }
    dialog->OnLeftButtonDown(icon.center());
    ASSERT_NE(dialog->HelpBalloon(), nullptr);
    EXPECT_TRUE(dialog->HelpBalloon()->isVisible());
    // Emptying the code forgets the icon, so a click there does nothing more.
    Type(D::kCode, "6000");
    // The rectangle must be empty as soon as the code is cut short, with no repaint in between.
    EXPECT_TRUE(dialog->IconRect().isEmpty());
}

// The red notes under the funds and the previous close wrap onto two lines each, and the lines
// stand apart as painted: laid out at 96 and 120 dpi, and (ctest's PentrixTextOnAScaledScreen)
// scaled by Qt at 120 dpi.
class EditPolicyNotes : public EditPolicy, public ::testing::WithParamInterface<int> {};

TEST_P(EditPolicyNotes, WrapOntoLinesThatStandApart)
{
    DpiHostScope dpi(GetParam());
    Open(EGroupKind::Stock);
    QWidget* widget = dialog->GetWidget();
    widget->show();
    QCoreApplication::processEvents();
    const QImage picture = PaintedPixels(*widget);
    // When Qt scales the screen, the picture has more pixels than the widget has units. Positions
    // and line heights are multiplied by this ratio before they are compared with the picture.
    const qreal ratio = picture.devicePixelRatio();
    for (const int id : {D::kFundsNote, D::kPreCloseNote}) {
        SCOPED_TRACE(id);
        QWidget* note = dialog->GetDlgItem(id);
        // The note's corner is first mapped into the dialog's coordinates, which are those of the
        // picture before scaling.
        const QRect area = DevicePixels(QRect(note->mapTo(widget, QPoint(0, 0)), note->size()), ratio);
        // The dialog gives the note the height of all its lines at the width it has.
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        const std::vector<SInkBand> bands = InkBands(picture, area, QColor(255, 0, 0));
        EXPECT_EQ(bands.size(), 2u);
        // Two lines that touched would make one band of two lines' height.
        const int lineHeight = static_cast<int>(QFontMetrics(note->font()).height() * ratio) + 1;
        for (const SInkBand& band : bands)
            EXPECT_LE(band.Height(), lineHeight) << band.top;
    }
}

// These values also apply to the test defined after the namespace, since GoogleTest combines tests
// and parameters when the program starts.
INSTANTIATE_TEST_SUITE_P(EditPolicy, EditPolicyNotes, ::testing::Values(96, 120),
                         [](const auto& info) { return "dpi" + std::to_string(info.param); });

}  // namespace

// Planned for a later date the previous-close reference says it cannot be given yet, and the
// longer texts of the rows do not squeeze the edit boxes: each keeps room for a price of eight
// digits, at 96 and 120 dpi.
TEST_P(EditPolicyNotes, EditBoxesKeepTheirWidthWhateverTheReferenceSays)
{
    DpiHostScope dpi(GetParam());
    lookups.submit = kNextDay;
    // The planned date lies beyond the submit date, so neither today's previous close nor the last
    // price can serve as the reference.
    Open(EGroupKind::Stock, nullptr, D::kAdd, 20261218);
    QWidget* widget = dialog->GetWidget();
    widget->show();
    Type(D::kCode, "600000");
    Check(D::kSecondOn)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(Text(D::kPreCloseReference), "参考：暂时无法给出");
    for (const int id : {D::kCode, D::kFirstPrice, D::kFirstQty, D::kSecondPrice, D::kSecondQty, D::kThirdPrice,
                         D::kThirdQty, D::kFunds, D::kPreClose}) {
        QLineEdit* edit = Edit(id);
        // Measured in each box's own font, so the required width grows with the dpi.
        const int room = edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.00"));
        EXPECT_GE(edit->width(), room) << id << ": " << edit->width() << " px";
    }
}
