// Every number field of the bond plug-in's order windows, typed, pasted and set with the bad
// inputs of order_field_test: what the field keeps, then what the submit does with it (its own
// box and no order, or the exact text the order carries); and one order per press in each.
#include "Business/Lumeno/OrderEntry/BondViewTestKit.h"
#include "Business/Lumeno/Subscription/BondListViewTestKit.h"
#include "Business/Lumeno/Subscription/CBondBatchApplyView.h"
#include "Business/Lumeno/Subscription/CTanBondApplyView.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "support/OrderFieldInput.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace bond_list_test;
using namespace order_field_test;

// The path is both what opens the window and the key the tests branch on: RepoOrBond picks the
// security by it and the table test picks the starting price, so another path needs a branch in
// both places.
constexpr const char* kBuyMenu = "\\债券\\债券买入";
constexpr const char* kFinancingMenu = "\\债券\\融资回购";

// What a press of the submit did: "box:<text>" with nothing sent, or "<field>:<value>" of the one
// order sent.
std::string Outcome(const BondViewManager& manager, const ScriptedPresenter& presenter, const char* field)
{
    // The order is looked up before the boxes, so a box shown beside a sent order does not appear
    // in the outcome.
    const SentRequest* order = manager.Last("410411");
    if (order != nullptr)
        return std::string(field) + ":" + RequestField(order->text, field);
    // The last box is the one reported. The word "nothing" makes a silent submit fail the
    // comparison with a readable value and keeps back() off an empty list.
    return presenter.Boxes().empty() ? "nothing" : "box:" + presenter.Boxes().back().text;
}

// A field's inputs and, by the input's kind, the outcome of the text the field kept typed and
// kept whole.
struct SFieldTable {
    const char* path;
    // Control id handed to Item() to find the edit under test.
    int field;
    // True when the window must be switched to entry by amount before the field is filled; the
    // order still carries a quantity.
    bool amountMode;
    // Name of the field read from the request, and also the prefix of the expected outcome, as in
    // "price:99.5".
    const char* orderField;
    // Not owned: it points at a vector of static lifetime, so that several tables can share one
    // list of inputs.
    const std::vector<SInputCase>* inputs;
    // Keyed by the input's kind: first the outcome for typed text, second the one for text that
    // arrives whole.
    SOutcomes outcomes;
};

// Each row gives the kind, the text entered, what typing leaves and what a whole write leaves.
// Typing drops single characters: "1e3" loses its e and becomes 13. A whole write is taken or
// refused as one piece, so the same "1e3" leaves the field empty.
const std::vector<SInputCase> kBondPriceInputs = {
    // A Shanghai bond: the typed filter holds 8 characters and 2 decimals, the field 9 and 3.
    {"letters", "99.5abc", "99.5", ""},
    {"exponent", "1e3", "13", ""},
    {"thousandsComma", "1,000", "1000", ""},
    {"sign", "-99", "99", ""},
    {"decimals", "99.5555", "99.55", ""},
    {"pastRange", "1234567890", "12345678", ""},
    {"zero", "0", "0", "0"},
};

// Typing a rate may go one character and one decimal further than typing a bond price: "2.5555"
// keeps 2.555 where "99.5555" keeps 99.55, and "1234567890" keeps nine digits instead of eight.
const std::vector<SInputCase> kRateInputs = {
    {"letters", "2.5abc", "2.5", ""}, {"exponent", "2e1", "21", ""},       {"thousandsComma", "1,000", "1000", ""},
    {"sign", "-2.5", "2.5", ""},      {"decimals", "2.5555", "2.555", ""}, {"pastRange", "1234567890", "123456789", ""},
    {"zero", "0", "0", "0"},
};

const std::vector<SFieldTable>& Tables()
{
    // A refused whole write leaves an empty field, so its outcome is the box for a missing value;
    // a price or rate of zero gets that same box either way. In the amount table qty:50 is five
    // units of 10, worth 4975 yuan at 99.5, and an amount that does not reach one unit ends in the
    // box for a missing quantity.
    static const std::vector<SFieldTable> tables = {
        {kBuyMenu,
         1113,
         false,
         "price",
         &kBondPriceInputs,
         {{"letters", {"price:99.5", "box:请输入价格！"}},
          {"exponent", {"price:13", "box:请输入价格！"}},
          {"thousandsComma", {"price:1000", "box:请输入价格！"}},
          {"sign", {"price:99", "box:请输入价格！"}},
          {"decimals", {"price:99.55", "box:请输入价格！"}},
          {"pastRange", {"price:12345678", "box:请输入价格！"}},
          {"zero", {"box:请输入价格！", "box:请输入价格！"}}}},
        {kBuyMenu, 1071, false, "qty", &kQuantityInputs,
         QuantityOutcomes("qty", "请输入委托数量！", "委托数量超出允许范围！")},
        // An amount at 99.5 in units of 10: 995 yuan a unit.
        {kBuyMenu,
         1072,
         true,
         "qty",
         &kAmountInputs,
         {{"letters", {"box:请输入委托数量！", "box:请输入委托数量！"}},
          {"exponent", {"box:请输入委托数量！", "box:请输入委托数量！"}},
          {"thousandsComma", {"qty:50", "box:请输入委托数量！"}},
          {"sign", {"box:请输入委托数量！", "box:请输入委托数量！"}},
          {"decimals", {"box:请输入委托数量！", "box:请输入委托数量！"}},
          {"pastRange", {"box:委托数量超出允许范围！", "box:请输入委托数量！"}},
          {"zero", {"box:请输入委托数量！", "box:请输入委托数量！"}}}},
        {kFinancingMenu,
         1113,
         false,
         "price",
         &kRateInputs,
         {{"letters", {"price:2.5", "box:请输入年化利率！"}},
          {"exponent", {"price:21", "box:请输入年化利率！"}},
          {"thousandsComma", {"price:1000", "box:请输入年化利率！"}},
          {"sign", {"price:2.5", "box:请输入年化利率！"}},
          {"decimals", {"price:2.555", "box:请输入年化利率！"}},
          {"pastRange", {"price:123456789", "box:请输入年化利率！"}},
          {"zero", {"box:请输入年化利率！", "box:请输入年化利率！"}}}},
        {kFinancingMenu, 1071, false, "qty", &kQuantityInputs,
         QuantityOutcomes("qty", "请输入交易数量！", "委托数量超出允许范围！")},
    };
    return tables;
}

SBond RepoOrBond(const char* path)
{
    SBond security;
    // Converting to std::string compares the characters, not the pointers. For other paths the
    // SBond defaults stay as they are.
    if (std::string(path) == kFinancingMenu) {
        security.code = "204001";
        security.stktype = "G";
        security.name = "GC001";
    }
    return security;
}

TEST(BondOrderFields, TakeOnlyNumbersAndTheSubmitSendsWhatItReadOrItsOwnBox)
{
    for (const SFieldTable& table : Tables()) {
        for (const SInputCase& input : *table.inputs) {
            for (const EInputWay way : kWays) {
                // A new window for each input and way, so an order, box or confirmation left by
                // one case cannot be taken for the result of the next.
                BondViewScope scope(table.path);
                scope.Choose(RepoOrBond(table.path));
                scope.AnswerMaximum(100000);
                // A usable price goes in first, so that a quantity or amount case reaches its own
                // check and not the box for a missing price. When 1113 is itself under test, the
                // input entered below takes its place.
                scope.Item(1113)->setText(table.path == std::string(kBuyMenu) ? "99.5" : "2.5");
                // In amount mode the quantity comes from the amount under test, so 1071 is left
                // alone. Otherwise 10 is a valid quantity that lets the price cases get as far as
                // an order.
                if (table.amountMode)
                    (void)plat::SendMessage(scope.Hwnd(), ::WM_BTN_CHANGE, 1, 0);
                else
                    scope.Item(1071)->setText("10");
                QLineEdit* field = scope.Item(table.field);
                Enter(field, way, input.text);
                const std::string where =
                    std::string(table.path) + " " + std::to_string(table.field) + " " + input.kind + " " + WayName(way);
                const bool typed = way == EInputWay::Typed;
                // The text is read before the press, so it shows what the edit kept and not what
                // the submit may leave behind.
                EXPECT_EQ(field->text().toStdString(), typed ? input.typed : input.whole) << where;
                // The reply is queued ahead of the click because the box comes up while the click
                // is being handled.
                scope.presenter.AnswerNextBox(IDOK);
                scope.Item<QAbstractButton>(1119)->click();
                // at() throws for a kind without an entry, so an input added to a shared list
                // needs an outcome in each table that uses it.
                const auto& expected = table.outcomes.at(input.kind);
                EXPECT_EQ(Outcome(scope.manager, scope.presenter, table.orderField),
                          typed ? expected.first : expected.second)
                    << where;
                // What was sent is what the confirmation showed.
                if (const SentRequest* order = scope.manager.Last("410411")) {
                    // An ASSERT, because the next check indexes confirms[0]; a failure ends the
                    // test and the remaining combinations do not run.
                    ASSERT_EQ(scope.manager.confirms.size(), 1u);
                    // The value is looked for exactly as the request spells it: a price sent as
                    // 99.55 must stand as 99.55 in the confirmation.
                    EXPECT_NE(scope.manager.confirms[0].text.find(RequestField(order->text, table.orderField)),
                              std::string::npos)
                        << where;
                }
            }
        }
    }
}

// The faults found before: quantities that wrapped round and a price the edit joined.
TEST(BondOrderFields, AQuantityPastAnIntIsRefusedAndNeverWraps)
{
    // Each value shows a different wrap in 32 bits: 3000000000 would become -1294967296,
    // 2147483648 is one past the largest int, and 4294967306 is 2^32 + 10, which would pass as a
    // plausible order for 10.
    for (const char* quantity : {"3000000000", "2147483648", "4294967306"}) {
        BondViewScope scope(kBuyMenu);
        // No price is written here, yet the last step of this test expects an order, so choosing
        // the default bond has to leave a price the submit accepts.
        scope.Choose(SBond{});
        scope.Item(1071)->setText(quantity);
        scope.presenter.AnswerNextBox(IDOK);
        scope.Item<QAbstractButton>(1119)->click();
        EXPECT_EQ(scope.manager.Count("410411"), 0u) << quantity;
        ASSERT_EQ(scope.presenter.Boxes().size(), 1u);
        EXPECT_EQ(scope.presenter.Boxes()[0].text, "委托数量超出允许范围！");
    }
    // The other side of the limit: 2147483647 is the largest int and must still go out, digit for
    // digit.
    BondViewScope scope(kBuyMenu);
    scope.Choose(SBond{});
    scope.Item(1071)->setText("2147483647");
    scope.Item<QAbstractButton>(1119)->click();
    EXPECT_EQ(RequestField(scope.manager.Last("410411")->text, "qty"), "2147483647");
}

// The single convertible-bond subscription of 123001 (lower limit 10, largest 1000 张): its
// price at 9 characters and 3 decimals, its quantity at 9 digits.
struct TanScope : BondListScope<CTanBondApplyView> {
    TanScope()
        : BondListScope(CTanBondApplyView::kPath, {Column("stkcode", "代码"), Column("fixprice", "价格")},
                        std::make_unique<CTanBondApplyView>())
    {
        // Field names come before the first semicolon and one row of values in the same order
        // after it.
        AnswerFunds("fundid,moneytype,fundavl;880001,0,5000.5;");
        AnswerIssues();
        // Written after the funds and issues have been answered. The quantity cases send orders
        // without setting a price, so choosing the code has to supply one.
        Item(CTanBondApplyView::kCode)->setText("123001");
        // 30 is a multiple of the lower limit 10 and below the largest 1000, so the quantity
        // checks do not stop a price case.
        Item(CTanBondApplyView::kQuantity)->setText("30");
    }
};

TEST(BondOrderFields, TheConvertibleSubscriptionTakesOnlyNumbersAndSendsWhatItRead)
{
    using V = CTanBondApplyView;
    struct SCase {
        int field;
        SInputCase input;
        const char* typed;  // outcomes
        const char* whole;
    };
    // The quantities separate the two checks. 13 and 105 are not multiples of 10. 300000000, the
    // nine digits typing keeps, and 1010 are multiples, so they get past that check and meet the
    // limit of 1000, while 1000 itself is sent. The price goes out as the field spells it: 100.000
    // keeps its zeros.
    const SCase cases[] = {
        {V::kPrice, {"letters", "100abc", "100", ""}, "price:100", "box:请输入申购价格！"},
        {V::kPrice, {"exponent", "1e2", "12", ""}, "price:12", "box:请输入申购价格！"},
        {V::kPrice, {"thousandsComma", "1,000", "1000", ""}, "price:1000", "box:请输入申购价格！"},
        {V::kPrice, {"sign", "-100", "100", ""}, "price:100", "box:请输入申购价格！"},
        {V::kPrice, {"decimals", "100.0005", "100.000", ""}, "price:100.000", "box:请输入申购价格！"},
        {V::kPrice, {"pastRange", "1234567890", "123456789", ""}, "price:123456789", "box:请输入申购价格！"},
        {V::kPrice, {"zero", "0", "0", "0"}, "box:请输入正确遥申购价格！", "box:请输入正确遥申购价格！"},
        {V::kQuantity, {"letters", "10abc", "10", ""}, "qty:10", "box:请输入申购数量！"},
        {V::kQuantity,
         {"exponent", "1e3", "13", ""},
         "box:申购数量是申购下限的整数倍，请重新输入！",
         "box:请输入申购数量！"},
        {V::kQuantity, {"thousandsComma", "1,000", "1000", ""}, "qty:1000", "box:请输入申购数量！"},
        {V::kQuantity, {"sign", "-10", "10", ""}, "qty:10", "box:请输入申购数量！"},
        {V::kQuantity,
         {"decimals", "10.5", "105", ""},
         "box:申购数量是申购下限的整数倍，请重新输入！",
         "box:请输入申购数量！"},
        {V::kQuantity,
         {"pastRange", "3000000000", "300000000", ""},
         "box:申购数量不能大于最大可申数量！",
         "box:请输入申购数量！"},
        {V::kQuantity,
         {"aboveLargest", "1010", "1010", "1010"},
         "box:申购数量不能大于最大可申数量！",
         "box:申购数量不能大于最大可申数量！"},
        {V::kQuantity, {"zero", "0", "0", "0"}, "box:请输入正确输入申购数量！", "box:请输入正确输入申购数量！"},
    };
    for (const SCase& c : cases) {
        for (const EInputWay way : kWays) {
            TanScope scope;
            QLineEdit* field = scope.Item(c.field);
            Enter(field, way, c.input.text);
            const bool typed = way == EInputWay::Typed;
            const std::string where = std::to_string(c.field) + " " + c.input.kind + " " + WayName(way);
            EXPECT_EQ(field->text().toStdString(), typed ? c.input.typed : c.input.whole) << where;
            scope.presenter.AnswerNextBox(IDOK);
            scope.Click(V::kSubmit);
            EXPECT_EQ(Outcome(scope.manager, scope.presenter, c.field == V::kPrice ? "price" : "qty"),
                      typed ? c.typed : c.whole)
                << where;
        }
    }
}

// The batch's quantity cells hold whatever was typed or pasted: a checked row whose cell is no
// whole quantity stops the whole batch with its box; a number goes as read, above the issue's
// limit too (the counter refuses that row in the summary).
TEST(BondOrderFields, ABatchRowOfNoQuantityStopsTheBatch)
{
    using V = CBondBatchApplyView;
    // Index into the column list given to the scope below, where fixnum stands third; reordering
    // that list means changing this too.
    constexpr int kQuantityColumn = 2;
    struct SCase {
        const char* cell;
        const char* sent;  // null: the batch is refused
    };
    // "0100" goes out as 100, which shows that the cell is read as a number and written anew, not
    // copied. 3000000000 is all digits but past an int, so it is refused like the malformed texts.
    const SCase cases[] = {
        {"12abc", nullptr}, {"1e3", nullptr},        {"1,000", nullptr}, {"-5", nullptr},
        {"10.5", nullptr},  {"3000000000", nullptr}, {"0100", "100"},    {"1010", "1010"},
    };
    for (const SCase& c : cases) {
        BondListScope<V> scope(V::kPath,
                               {Column("stkcode", "代码"), Column("fixprice", "价格"), Column("fixnum", "数量")},
                               std::make_unique<V>());
        scope.AnswerFunds("fundid,moneytype,fundavl;880001,0,5000.5;");
        scope.AnswerIssues();
        // The check mark is set on the list, and the message then tells the view that row 0 is now
        // checked.
        scope.List()->SetRowCheck(0, true);
        (void)plat::SendMessage(scope.Hwnd(), ::WM_CHECKROW_CHANGED, 0, 1);
        // Written after the check and its message, so that it replaces whatever they left in the
        // cell. SetItemText does not go through the cell's editor, which is how a text such as
        // "12abc" can get there.
        ASSERT_TRUE(scope.List()->SetItemText(0, kQuantityColumn, c.cell));
        scope.presenter.AnswerNextBox(IDOK);
        scope.Click(V::kSubmit);
        if (c.sent != nullptr) {
            ASSERT_NE(scope.manager.Last("410411"), nullptr) << c.cell;
            EXPECT_EQ(RequestField(scope.manager.Last("410411")->text, "qty"), c.sent);
            continue;
        }
        EXPECT_EQ(scope.manager.Count("410411"), 0u) << c.cell;
        // The quantity is checked before the user is asked to confirm, so a refused batch shows
        // its box and no confirmation.
        EXPECT_TRUE(scope.manager.confirms.empty()) << c.cell;
        ASSERT_EQ(scope.presenter.Boxes().size(), 1u) << c.cell;
        // The box names the row's code and bond, so the user can tell which of the checked rows to
        // correct.
        EXPECT_EQ(scope.presenter.Boxes()[0].text, "申购数量无效：123001 测试转债A，请重新设定申购数量！");
    }
}

// The quantity cell's editor holds to the quantity field's rule however the text comes: a key at
// a time keeps the digits, a paste or a program's write goes whole or not at all.
TEST(BondOrderFields, TheBatchQuantityCellTakesOnlyAWholeQuantity)
{
    using V = CBondBatchApplyView;
    constexpr int kQuantityColumn = 2;
    BondListScope<V> scope(V::kPath, {Column("stkcode", "代码"), Column("fixprice", "价格"), Column("fixnum", "数量")},
                           std::make_unique<V>());
    scope.AnswerFunds("fundid,moneytype,fundavl;880001,0,5000.5;");
    scope.AnswerIssues();
    scope.List()->SetRowCheck(0, true);
    (void)plat::SendMessage(scope.Hwnd(), ::WM_CHECKROW_CHANGED, 0, 1);
    CMgListCtrlBase* list = scope.List();
    // These are the inputs the 1071 quantity fields are tested with, so the cell editor and those
    // fields are held to the same expected texts.
    for (const order_field_test::SInputCase& c : order_field_test::kQuantityInputs)
        for (const order_field_test::EInputWay way : order_field_test::kWays) {
            // The editor is opened over the cell again on each turn, since each turn ends with
            // Return.
            list->ShowCellEdit(true, 0, kQuantityColumn, list->GetCellRect(0, kQuantityColumn));
            order_field_test::Enter(list->Edit(), way, c.text);
            EXPECT_EQ(list->Edit()->text().toStdString(), way == order_field_test::EInputWay::Typed ? c.typed : c.whole)
                << c.kind << " " << order_field_test::WayName(way);
            // Pressed after the comparison, so what Return does with the text has no part in the
            // check.
            QTest::keyClick(list->Edit(), Qt::Key_Return);
        }
}

// Two presses (a click and an Enter, or two clicks) before the answer send one order; the answer,
// refusal or time-out lets the next press send again.
TEST(BondOrderFields, TwoPressesBeforeTheAnswerSendOneOrder)
{
    for (const char* path : {kBuyMenu, kFinancingMenu}) {
        BondViewScope scope(path);
        scope.Choose(RepoOrBond(path));
        scope.Item(1071)->setText("10");
        scope.Item<QAbstractButton>(1119)->click();
        // click() does nothing on a disabled button, so the direct call is what proves that
        // SubmitOrder itself holds back a second order; the clicks around it cover the button.
        scope.view->SubmitOrder();
        scope.Item<QAbstractButton>(1119)->click();
        ASSERT_EQ(scope.manager.Count("410411"), 1u) << path;
        EXPECT_FALSE(scope.Item<QPushButton>(1119)->isEnabled());
        scope.presenter.AnswerNextBox(IDOK);
        // The time-out carries the id of the pending request and the window's handle, so it is
        // delivered as the answer to that very order.
        scope.Deliver(*Timeout(scope.manager.Last("410411")->id, scope.Hwnd()));
        EXPECT_TRUE(scope.Item<QPushButton>(1119)->isEnabled()) << path;
        // Filled in again so that the second order does not depend on what the time-out left in
        // the field.
        scope.Item(1071)->setText("10");
        scope.view->SubmitOrder();
        EXPECT_EQ(scope.manager.Count("410411"), 2u) << path;
    }
    TanScope tan;
    tan.Click(CTanBondApplyView::kSubmit);
    tan.Click(CTanBondApplyView::kSubmit);
    ASSERT_EQ(tan.manager.Count("410411"), 1u);
    tan.presenter.AnswerNextBox(IDOK);
    // Here a refusal ends the wait instead of a time-out. Nothing is entered again before the next
    // press, so the code, price and quantity must survive the refusal for the second order to go
    // out.
    tan.Deliver(*ErrorAnswer(tan.manager.Last("410411")->id, tan.Hwnd(), "超过申购上限"));
    tan.Click(CTanBondApplyView::kSubmit);
    EXPECT_EQ(tan.manager.Count("410411"), 2u);

    // The batch is tested for the double press alone. No quantity is written, so the checked row
    // must already hold one that can be sent, and no answer is delivered between or after the
    // clicks.
    BondListScope<CBondBatchApplyView> batch(CBondBatchApplyView::kPath,
                                             {Column("stkcode", "代码"), Column("fixnum", "数量")},
                                             std::make_unique<CBondBatchApplyView>());
    batch.AnswerFunds("fundid,moneytype,fundavl;880001,0,5000.5;");
    batch.AnswerIssues();
    batch.List()->SetRowCheck(0, true);
    batch.Click(CBondBatchApplyView::kSubmit);
    batch.Click(CBondBatchApplyView::kSubmit);
    EXPECT_EQ(batch.manager.Count("410411"), 1u);
}

}  // namespace
