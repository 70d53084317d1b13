/*
 * Tests the dialog that prepares an order for later sending, from typing a code to the record it
 * saves. Typing a complete code asks for the security; its answer sets the order types, limits and
 * accounts and leads to a quote request, whose answer fills the price area. The tests deliver
 * these answers by hand, so they can also be late, missing or timed out. Pressing OK checks the
 * entries and reports problems in the status line or as a question, and the saved record shows
 * what was accepted.
 */
#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"

#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Interfaces/RequestKinds.h"
#include "support/ScriptedPresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using order_view_test::SSecurity;
using reqdata_test::TextAnswer;
using PreEmbedDlg = CDlgPreEmbed;

class PreEmbedDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<order_view_test::PluginWithRiskTips>();
        parent.CreateWidgetWindow(nullptr);
    }
    // A stored record has to be loaded before Create, because the controls take their first values
    // from it. A test may call this again: the new dialog replaces and destroys the previous one.
    void Open(const SPreEmbedRecord* stored = nullptr)
    {
        dialog = std::make_unique<PreEmbedDlg>(&parent);
        if (stored != nullptr)
            dialog->LoadFromRecord(*stored);
        ASSERT_TRUE(dialog->Create());
    }
    order_view_test::OrderViewManager& Manager() { return plugin->manager; }
    void Answer(const std::string& function, const std::string& table)
    {
        const reqdata_test::SentRequest* request = Manager().Last(function);
        ASSERT_NE(request, nullptr) << function;
        (void)plat::SendMessage(dialog->GetSafeHwnd(), ::WM_KYVERN_EVENT,
                                TextAnswer(request->id, dialog->GetSafeHwnd(), function, table)->Param());
    }
    void Type(const SSecurity& security)
    {
        Edit(PreEmbedDlg::kCode)->setText(QString::fromStdString(security.code));
        // The answer goes to the latest 410203 request, so the code just set must be complete
        // enough to have caused one.
        Answer("410203", security.Table());
    }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dialog->GetDlgItem(id)); }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(dialog->GetDlgItem(id)); }
    std::vector<std::string> Types()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Combo(PreEmbedDlg::kOrderType)->count(); ++i)
            names.push_back(Combo(PreEmbedDlg::kOrderType)->itemText(i).toStdString());
        return names;
    }
    std::string Status() { return dialog->GetDlgItemText(PreEmbedDlg::kStatus); }
    std::string Text(int id) { return dialog->GetDlgItemText(id); }
    // isHidden reports a widget hidden on its own account. isVisible would be false for the whole
    // form here, as most tests do not show the dialog.
    bool Shown(int id) { return !dialog->GetDlgItem(id)->isHidden(); }
    QColor TextColour(int id)
    {
        QWidget* label = dialog->GetDlgItem(id);
        // Colours from a style sheet reach the palette when the widget is polished, which
        // otherwise waits until it is first shown.
        label->ensurePolished();
        return label->palette().color(QPalette::WindowText);
    }
    void Quote(float last, float close)
    {
        // A quote is recognised by its kind and not by a function number, so it must be the last
        // request sent when this is called.
        const reqdata_test::SentRequest* quote = Manager().sent.empty() ? nullptr : &Manager().sent.back();
        ASSERT_TRUE(quote != nullptr && quote->code == RequestKindQuote);
        const reqdata_test::Event event(KyvernEventAnswer, quote->id, dialog->GetSafeHwnd(), RequestKindQuote,
                                        order_view_test::QuoteBytes(0, 0, last, close));
        (void)plat::SendMessage(dialog->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param());
    }
    void ClickOk() { qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click(); }
    SPreEmbedRecord Saved()
    {
        SPreEmbedRecord record;
        dialog->SaveToRecord(record);
        return record;
    }

    std::unique_ptr<order_view_test::PluginWithRiskTips> plugin;
    ScriptedPresenter presenter;
    CWidgetWnd parent;
    // Declared last and so destroyed first, before the parent window it points to and the plug-in
    // it asks.
    std::unique_ptr<PreEmbedDlg> dialog;
};

// Shown as the view shows it, every field is wide enough for its text at both dpi values: the
// shareholder combo holds the central plug-in's market names and the accounts whole.
TEST_F(PreEmbedDialog, FieldsShowTheirWholeTextAtBothDpiValues)
{
    Manager().marketNames = {{'0', "深圳A股"}, {'1', "上海A股"}, {'B', "北京A股"}};
    for (const int dpi : {96, 120}) {
        // Set before Open, so that the dialog is laid out for this resolution from the start.
        plugin->host.dpi = dpi;
        Open();
        dialog->GetWidget()->show();
        // Lets the layout settle; the widths mean nothing before that.
        QApplication::processEvents();
        for (const int id : {PreEmbedDlg::kShareholder, PreEmbedDlg::kOrderType}) {
            // The size hint of a combo covers its longest entry, so this holds for each account
            // and type in the list and not just the current one.
            QComboBox* combo = Combo(id);
            EXPECT_GE(combo->width(), combo->sizeHint().width()) << "combo " << id << " at " << dpi << " dpi";
        }
        dialog.reset();
    }
}

TEST_F(PreEmbedDialog, ShanghaiOutsideTheRuleOffersThreeAndStoresPriceZeroForAMarketType)
{
    Open();
    Type(SSecurity{}.With(&SSecurity::stktype, "7").With(&SSecurity::stklevel, "1"));
    EXPECT_EQ(Types(), (std::vector<std::string>{"限价委托", "五档即成转限", "五档即成剩撤"}));
    // Entry 2 is a market type: it takes no price, so the edit is disabled and the record holds 0
    // with the type code "d".
    Combo(PreEmbedDlg::kOrderType)->setCurrentIndex(2);
    EXPECT_FALSE(Edit(PreEmbedDlg::kPrice)->isEnabled());
    Edit(PreEmbedDlg::kQuantity)->setText("300");
    ClickOk();
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    const SPreEmbedRecord r = Saved();
    EXPECT_EQ(r.price, 0.0);
    EXPECT_EQ(pre_embed::Text(r.ordertype), "d");
    EXPECT_EQ(r.market, '1');
    EXPECT_EQ(pre_embed::Text(r.secuid), "A123456789");
    EXPECT_EQ(r.orderdate, 0);  // the system date never answered
    EXPECT_EQ(r.qty, 300);
}

TEST_F(PreEmbedDialog, BeijingWarrantAsksForAProtectionPriceAndMarketSixSelectsNothing)
{
    Open();
    // Answered this time, so the saved record carries the date as the number 20261215 instead of
    // 0.
    Answer("410232", "sysdate;20261215;");
    Type(SSecurity{}.With(&SSecurity::market, "B").With(&SSecurity::stktype, "W").With(&SSecurity::code, "830001"));
    EXPECT_EQ(Types().size(), 5u);
    Combo(PreEmbedDlg::kOrderType)->setCurrentIndex(1);
    EXPECT_EQ(dialog->GetDlgItemText(PreEmbedDlg::kPriceCaption), "保护限价:");
    // The protection price is preset to the worst the side could meet: the upper limit 11.55 for a
    // buy and the lower limit 9.45 for a sell. Changing the side therefore replaces it.
    EXPECT_EQ(Edit(PreEmbedDlg::kPrice)->text().toStdString(), "11.55");
    qobject_cast<QRadioButton*>(dialog->GetDlgItem(PreEmbedDlg::kSell))->click();
    EXPECT_EQ(Edit(PreEmbedDlg::kPrice)->text().toStdString(), "9.45");
    Edit(PreEmbedDlg::kPrice)->clear();
    Edit(PreEmbedDlg::kQuantity)->setText("200");
    ClickOk();
    // An empty price is reported under the caption it has at that moment, as a protection price
    // and not as an ordinary one.
    EXPECT_EQ(Status(), "请输入保护限价！");
    Edit(PreEmbedDlg::kPrice)->setText("9.5");
    ClickOk();
    EXPECT_EQ(Saved().orderdate, 20261215);
    EXPECT_EQ(pre_embed::Text(Saved().ordertype), "f");

    Open();
    Type(SSecurity{}.With(&SSecurity::market, "6").With(&SSecurity::code, "400001"));
    EXPECT_EQ(Types(), std::vector<std::string>{"限价委托"});
    // Though the list has one entry, none is selected, and without a type OK cannot finish the
    // dialog.
    EXPECT_EQ(Combo(PreEmbedDlg::kOrderType)->currentIndex(), -1);
    ClickOk();
    EXPECT_TRUE(dialog->GetModalResult() != IDOK);
}

TEST_F(PreEmbedDialog, LimitPriceQuestionsAndEntryChecks)
{
    Open();
    ClickOk();
    EXPECT_EQ(Status(), "请输入证券代码！");
    // Four digits are a different fault from none: the message asks for the complete code.
    Edit(PreEmbedDlg::kCode)->setText("6000");
    ClickOk();
    EXPECT_EQ(Status(), "请输入完整的股票代码！");
    Type(SSecurity{});
    // The limits are 11.55 and 9.45, so 12 is above and the later 9 below them. Either price is
    // only questioned: Cancel keeps the dialog open with the reason in the status line, OK accepts
    // the price as typed.
    Edit(PreEmbedDlg::kPrice)->setText("12");
    Edit(PreEmbedDlg::kQuantity)->setText("100");
    presenter.AnswerNextBox(IDCANCEL);
    ClickOk();
    EXPECT_EQ(Status(), "交易价格高于涨停价！");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "交易价格高于涨停价！\r\n您确定要生成这笔预埋单吗？");
    EXPECT_TRUE(dialog->GetModalResult() != IDOK);
    Edit(PreEmbedDlg::kPrice)->setText("9");
    presenter.AnswerNextBox(IDOK);
    ClickOk();
    EXPECT_EQ(presenter.Boxes().back().text, "交易价格低于跌停价！\r\n您确定要生成这笔预埋单吗？");
    EXPECT_EQ(Saved().price, 9.0);
    EXPECT_EQ(pre_embed::Text(Saved().ordertype), "B");
}

TEST_F(PreEmbedDialog, ModifyKeepsTheLimitOrder)
{
    SPreEmbedRecord stored;
    stored.market = '0';
    pre_embed::SetText(stored.stkcode, "000001");
    pre_embed::SetText(stored.ordertype, "B");
    stored.buyflag = 1;
    stored.price = 10.5;
    stored.qty = 100;
    Open(&stored);
    // The same market and code as in the record, so the dialog keeps the stored order and does not
    // start a new one.
    Type(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"));
    EXPECT_EQ(Combo(PreEmbedDlg::kOrderType)->currentText().toStdString(), "限价委托");
    // The quote that never answers is told; the stored price stays.
    const reqdata_test::SentRequest* quote = Manager().sent.empty() ? nullptr : &Manager().sent.back();
    ASSERT_TRUE(quote != nullptr && quote->code == RequestKindQuote);
    presenter.AnswerNextBox(IDOK);
    (void)plat::SendMessage(dialog->GetSafeHwnd(), ::WM_KYVERN_EVENT,
                            reqdata_test::Timeout(quote->id, dialog->GetSafeHwnd())->Param());
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请求行情信息超时！");
    EXPECT_EQ(Edit(PreEmbedDlg::kQuantity)->text().toStdString(), "100");
    // 10.5 lies between the limits, so no question comes up and the record is saved as it was.
    ClickOk();
    EXPECT_EQ(pre_embed::Text(Saved().ordertype), "B");
    EXPECT_EQ(Saved().price, 10.5);
}

// The investor empties the code while its security or its quote is still out: what answers
// later fills nothing of the emptied form.
TEST_F(PreEmbedDialog, AnswersAfterTheCodeWasEmptiedFillNothing)
{
    Open();
    Edit(PreEmbedDlg::kCode)->setText("600000");
    Edit(PreEmbedDlg::kCode)->clear();
    // The lookup was sent before the code was cleared, and its answer is delivered only now.
    Answer("410203", SSecurity{}.Table());
    EXPECT_EQ(Text(PreEmbedDlg::kName), "");
    EXPECT_EQ(Text(PreEmbedDlg::kUp), "");

    Type(SSecurity{});
    // Makes sure the limits were filled, without which the empty fields checked below would prove
    // nothing.
    ASSERT_EQ(Text(PreEmbedDlg::kUp), "11.55");
    Edit(PreEmbedDlg::kCode)->clear();
    // The price is compared with what clearing left there, so the test asks only that the late
    // quote does not touch it.
    const std::string price = Text(PreEmbedDlg::kPrice);
    Quote(10.5F, 10.4F);
    for (const int id : {PreEmbedDlg::kName, PreEmbedDlg::kUp, PreEmbedDlg::kClose, PreEmbedDlg::kLast})
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Text(PreEmbedDlg::kPrice), price);
}

// The quote area by security type: the captions of the answer's set, the values of the quote
// (the table's limits 11.55 / 9.45 and interest 1.25), the second limit pair for bonds only.
struct SQuoteLabelsCase {
    const char* name;
    const char* stktype;
    const char* unit;
    std::array<const char*, 4> captions;  // 1116, 1114, 1113, 1115
    std::array<const char*, 4> values;    // 1080, 1081, 1082, 1083
    // When false, the second pair must be hidden and the two texts that follow are not compared.
    bool secondPair;
    std::array<const char*, 2> second;  // 1085, 1084
};

// For a bond the same four places change their meaning: interest, close, net price and full price,
// where full is net plus interest, 10.50 + 1.25 = 11.75. Its limits move to the second pair, shown
// as "-" for type "1". Type "G" keeps the ordinary captions, with a colon, but leaves the limits
// empty.
const SQuoteLabelsCase kQuoteLabelsCases[] = {
    {"stock", "0", "股", {"现价", "昨收", "涨停", "跌停"}, {"10.50", "10.40", "11.55", "9.45"}, false, {"", ""}},
    {"bondWithLimits",
     "8",
     "张",
     {"利息", "昨收", "净价", "全价"},
     {"1.25", "10.40", "10.50", "11.75"},
     true,
     {"11.55", "9.45"}},
    {"bondWithoutLimits",
     "1",
     "张",
     {"利息", "昨收", "净价", "全价"},
     {"1.25", "10.40", "10.50", "11.75"},
     true,
     {"-", "-"}},
    {"typeG", "G", "张", {"现价:", "昨收:", "涨停:", "跌停:"}, {"10.50", "10.40", "", ""}, false, {"", ""}},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test beside the one from PreEmbedDialog.
class PreEmbedQuoteLabels : public PreEmbedDialog, public ::testing::WithParamInterface<SQuoteLabelsCase> {};

TEST_P(PreEmbedQuoteLabels, FollowTheSecurityType)
{
    const SQuoteLabelsCase& c = GetParam();
    Open();
    Type(SSecurity{}.With(&SSecurity::stktype, c.stktype));
    Quote(10.5F, 10.4F);
    EXPECT_EQ(Text(PreEmbedDlg::kQuantityUnit), c.unit);
    // Same order as the columns of the case table: last, close, up, down.
    const int captions[] = {PreEmbedDlg::kLastCaption, PreEmbedDlg::kCloseCaption, PreEmbedDlg::kUpCaption,
                            PreEmbedDlg::kDownCaption};
    const int values[] = {PreEmbedDlg::kLast, PreEmbedDlg::kClose, PreEmbedDlg::kUp, PreEmbedDlg::kDown};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(captions[i]), c.captions[i]) << captions[i];
        EXPECT_EQ(Text(values[i]), c.values[i]) << values[i];
    }
    for (int id : {PreEmbedDlg::kUpCaption2, PreEmbedDlg::kDownCaption2, PreEmbedDlg::kUp2, PreEmbedDlg::kDown2})
        EXPECT_EQ(Shown(id), c.secondPair) << id;
    if (c.secondPair) {
        EXPECT_EQ(Text(PreEmbedDlg::kUp2), c.second[0]);
        EXPECT_EQ(Text(PreEmbedDlg::kDown2), c.second[1]);
    }
    // Rising limits in red, falling ones and the status in blue.
    for (int id : {PreEmbedDlg::kUp, PreEmbedDlg::kUp2})
        EXPECT_EQ(TextColour(id), QColor(255, 0, 0)) << id;
    for (int id : {PreEmbedDlg::kDown, PreEmbedDlg::kDown2, PreEmbedDlg::kStatus})
        EXPECT_EQ(TextColour(id), QColor(0, 0, 255)) << id;

    // A code cut short empties the quote and hides the bond limits again.
    Edit(PreEmbedDlg::kCode)->setText("60000");
    for (int id : {PreEmbedDlg::kLast, PreEmbedDlg::kClose, PreEmbedDlg::kUp, PreEmbedDlg::kDown})
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_FALSE(Shown(PreEmbedDlg::kUp2));
}

INSTANTIATE_TEST_SUITE_P(Dialog, PreEmbedQuoteLabels, ::testing::ValuesIn(kQuoteLabelsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreEmbedDialog, PriceEditTakesEightCharactersWithTheDecimalsOfTheTick)
{
    Open();
    Type(SSecurity{});
    QLineEdit* price = Edit(PreEmbedDlg::kPrice);
    price->clear();
    // Typed key by key, because setText would bypass a validator. The third decimal is refused and
    // the rest stays: 10.555 becomes 10.55.
    QTest::keyClicks(price, "10.555");
    EXPECT_EQ(price->text().toStdString(), "10.55");
    price->clear();
    QTest::keyClicks(price, "123456789");
    EXPECT_EQ(price->text().toStdString(), "12345678");

    Open();
    // With a priceunit of 1 three decimals are allowed, so 1.2345 stops at 1.234.
    Type(SSecurity{}.With(&SSecurity::priceunit, "1").With(&SSecurity::code, "510050"));
    price = Edit(PreEmbedDlg::kPrice);
    price->clear();
    QTest::keyClicks(price, "1.2345");
    EXPECT_EQ(price->text().toStdString(), "1.234");
}

TEST_F(PreEmbedDialog, StarBoardTierTagsTheName)
{
    Open();
    Type(SSecurity{}.With(&SSecurity::code, "688001").With(&SSecurity::stkattr, "i"));
    EXPECT_EQ(Text(PreEmbedDlg::kName), "浦发银行-U");
    auto* name = qobject_cast<CCustomizeStatic*>(dialog->GetDlgItem(PreEmbedDlg::kName));
    ASSERT_NE(name, nullptr);
    // The tag is kept apart from the text, so the name read above, and the one saved below, have
    // the suffix "-U" but not the tag.
    EXPECT_EQ(name->TagText().toStdString(), "成1");
    SPreEmbedRecord r = Saved();
    EXPECT_EQ(pre_embed::Text(r.stkname), "浦发银行-U");
    // Typing again drops the tag with the name.
    Edit(PreEmbedDlg::kCode)->setText("68800");
    EXPECT_EQ(Text(PreEmbedDlg::kName), "");
    EXPECT_TRUE(name->TagText().isEmpty());
}

TEST_F(PreEmbedDialog, EnterWalksTheFieldsUntilOkAndTheUnitTipNamesTheProtection)
{
    Open();
    Type(SSecurity{}.With(&SSecurity::market, "B").With(&SSecurity::stktype, "W").With(&SSecurity::code, "830001"));
    QWidget* widget = dialog->GetWidget();
    widget->show();
    // Without an active window Qt would not move the focus, and the checks of focusWidget would
    // fail.
    QApplication::setActiveWindow(widget);
    Edit(PreEmbedDlg::kCode)->setFocus();
    QTest::keyClick(Edit(PreEmbedDlg::kCode), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(PreEmbedDlg::kOrderType));
    Edit(PreEmbedDlg::kPrice)->setFocus();
    QTest::keyClick(Edit(PreEmbedDlg::kPrice), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(PreEmbedDlg::kQuantity));
    // Enter in a field moves on and must not press OK: the dialog is still open and the status
    // line still shows its first text.
    EXPECT_TRUE(dialog->GetWidget()->isVisible());
    EXPECT_EQ(Status(), "就绪..");

    Combo(PreEmbedDlg::kOrderType)->setCurrentIndex(1);
    QWidget* unit = dialog->GetDlgItem(PreEmbedDlg::kPriceUnit);
    // The "!" after the unit appears with a type that has a protection price and points to the
    // tip; entry 0, the limit order, takes the tip away again.
    EXPECT_EQ(Text(PreEmbedDlg::kPriceUnit), "元!");
    EXPECT_EQ(unit->toolTip().toStdString(), "市价买入申报的成交价格和转限价的价格将不高于保护限价");
    EXPECT_EQ(unit->toolTipDuration(), 30000);
    Combo(PreEmbedDlg::kOrderType)->setCurrentIndex(0);
    EXPECT_TRUE(unit->toolTip().isEmpty());

    // Enter on OK is OK.
    Edit(PreEmbedDlg::kPrice)->setText("10");
    auto* ok = qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(Status(), "请输入交易数量！");
    widget->hide();
}

}  // namespace
