// Faults the order views once had, one row each: what a user did and what the view must do.
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedSell.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceBuy.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/Plugin/CFundDocumentClient.h"
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Messages/ControlMessages.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace order_view_test;

class OrderViewFaults;

struct SFaultCase {
    const char* name;
    COrderViewBase* (*make)();
    bool summaryOpen;  // the risk tips open the fund summary before an order
    void (OrderViewFaults::*run)();
};

class OrderViewFaults : public OrderViewTest, public ::testing::WithParamInterface<SFaultCase> {
public:
    // The paired view: a Shanghai market order of the right column whose protection price is
    // zero (the edit takes two decimals), and one of the left column without any.
    void PairedColumnsRefuseAProtectionPriceThatIsNoPrice()
    {
        LoadPaired(SSecurity{});
        struct Row {
            int column;
            const char* price;
        };
        for (const Row row : {Row{1, "0.00"}, Row{0, ""}}) {
            ChooseType(row.column, "五档即成剩撤");
            Edit(Ids(row.column).price)->setText(row.price);
            Type(Ids(row.column).quantity, "100");
            presenter.AnswerNextBox(IDOK);
            As<CViewBuySell>()->OnSubmitColumn(row.column);
            ASSERT_FALSE(presenter.Boxes().empty()) << row.column;
            EXPECT_EQ(presenter.Boxes().back().text, "输入的交易价格无效！") << row.column;
        }
        EXPECT_TRUE(M().confirmTexts.empty());
        EXPECT_EQ(M().Last("410411"), nullptr);
    }

    // A fund bought for the first time with only the first-trade disclosure to sign: the order
    // carries that signing's serial.
    void OrderSignedThroughTheDisclosureCarriesItsSerial()
    {
        BuyFundWithDocuments(1);
        ASSERT_NE(M().Last("410411"), nullptr);
        EXPECT_EQ(Tail(M().Last("410411")->text), ",77;");
    }

    // Summary and disclosure both signed: the order carries the serial signed last.
    void OrderSignedTwiceCarriesTheLastSerial()
    {
        BuyFundWithDocuments(2);
        ASSERT_NE(M().Last("410411"), nullptr);
        EXPECT_EQ(M().Last("411023")->text.substr(M().Last("411023")->text.rfind(',')), ",78;");
        EXPECT_EQ(Tail(M().Last("410411")->text), ",78;");
    }

    // The limit sell view: an amount typed while the price is 0 leaves the quantity alone.
    void LimitSellKeepsItsQuantityForAnAmountAtAZeroPrice()
    {
        Enter({});
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_BTN_CHANGE, 1, 0);
        Edit(CViewLimitedSell::kPrice)->setText("10");
        Type(CViewLimitedSell::kAmount, "5000");
        ASSERT_EQ(As<CLimitOrderView>()->Quantity(), 500);
        Edit(CViewLimitedSell::kPrice)->setText("0");
        Type(CViewLimitedSell::kAmount, "8000");
        EXPECT_EQ(As<CLimitOrderView>()->Quantity(), 500);
    }

    // The paired view's order-type list: each exchange's list gets back the position it had,
    // whatever type the other exchange's list showed meanwhile.
    void PairedListGetsBackThePositionOfItsExchange()
    {
        LoadPaired(SSecurity{});
        ChooseType(0, "五档即成转限价");
        ChooseShareholder(0, "0123456789");
        EXPECT_EQ(Chosen(0), "限价委托");
        ChooseType(0, "对方最优价格");
        ChooseShareholder(0, "A123456789");
        EXPECT_EQ(Chosen(0), "五档即成转限价");
        ChooseShareholder(0, "0123456789");
        EXPECT_EQ(Chosen(0), "对方最优价格");
    }

    // A remembered position the rebuilt (shorter) list lacks leaves it without a selection, and
    // the submit asks for a type instead of sending one the investor never chose.
    void PairedListWithoutTheRememberedPositionSelectsNothing()
    {
        LoadPaired(SSecurity{});
        ChooseType(0, "对方最优价格");  // the fifth of the long Shanghai list
        LoadPaired(SSecurity{}.With(&SSecurity::stktype, "1"));
        EXPECT_EQ(Item<QComboBox>(Ids(0).orderType)->count(), 3);
        EXPECT_EQ(Item<QComboBox>(Ids(0).orderType)->currentIndex(), -1);
        Edit(Ids(0).price)->setText("10.5");
        Type(Ids(0).quantity, "100");
        presenter.AnswerNextBox(IDOK);
        As<CViewBuySell>()->OnSubmitColumn(0);
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, "请选择买入类型！");
        EXPECT_EQ(M().Last("410411"), nullptr);
    }

    // The conversion view asks the underlying stock under an id of its own: the bond's row
    // stays the view's, so the next quote asked is the bond's.
    void ConversionKeepsQuotingTheBondAfterTheStocksAnswer()
    {
        Edit(CTransferSharesOrSaleBackView::kCode)->setText("113001");
        Answer("410203", "market,stkcode,stkname,stkfullname,stktype,jysstktype,stklevel,priceunit,buyunit,"
                         "moneytype,maxrisevalue,maxdownvalue,bondintr,linkstk,stkattr;"
                         "1,113001,转债,某某转债,1,,0,1,10,0,0,0,1.25,600001,;");
        Answer("410203", "market,stkcode,stkname,stktype,stkattr;1,600001,正股,0,j;");
        const std::size_t before = M().sent.size();
        (void)plat::SendMessage(view->GetSafeHwnd(), WM_TIMER, 1010, 0);
        std::string quoted;
        for (std::size_t i = before; i < M().sent.size(); ++i)
            if (M().sent[i].code == RequestKindQuote)
                quoted.assign(M().sent[i].body.begin(), M().sent[i].body.end());
        EXPECT_NE(quoted.find("113001"), std::string::npos);
        EXPECT_EQ(quoted.find("600001"), std::string::npos);
        EXPECT_EQ(Text(CTransferSharesOrSaleBackView::kName), "某某转债");
    }

    // Ten digits fit the quantity edits but not the order's field: the limit, market-price and
    // paired views refuse them with their box, where the quantity wrapped round (market, paired)
    // or was cut to the largest int (limit) before.
    void QuantityPastAnIntIsRefusedNeverWrappedOrCut()
    {
        for (const char* quantity : {"3000000000", "4294967306", "9999999999"}) {
            SCOPED_TRACE(quantity);
            if (dynamic_cast<CViewBuySell*>(view) != nullptr) {
                LoadPaired(SSecurity{});
                Edit(Ids(0).price)->setText("10.5");
                Type(Ids(0).quantity, quantity);
                presenter.AnswerNextBox(IDOK);
                As<CViewBuySell>()->OnSubmitColumn(0);
                EXPECT_EQ(presenter.Boxes().back().text, "请输入合理的买入数量！");
            } else if (dynamic_cast<CViewMarketPriceBuy*>(view) != nullptr) {
                Enter({});
                AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);  // the protection price: the limit-up price
                Type(CViewMarketPriceBuy::kQuantity, quantity);
                presenter.AnswerNextBox(IDOK);
                As<CMarketOrderView>()->OnSubmit();
                EXPECT_EQ(presenter.Boxes().back().text, "请输入合理的交易数量！");
            } else {
                Enter({});
                Edit(CViewLimitedBuy::kPrice)->setText("10.5");
                Type(CViewLimitedBuy::kQuantity, quantity);
                presenter.AnswerNextBox(IDOK);
                As<CLimitOrderView>()->OnSubmit();
                EXPECT_EQ(presenter.Boxes().back().text, "请输入合理的买入数量！");
            }
            EXPECT_EQ(M().Last("410411"), nullptr);
            EXPECT_TRUE(M().confirmTexts.empty());
        }
    }

    // The limit view's price goes as the number read ("10." is 10), the text the confirmation
    // showed, and never as an edit's leftover such as a trailing point.
    void LimitPriceGoesAsTheNumberRead()
    {
        Enter({});
        Edit(CViewLimitedBuy::kPrice)->setText("10.");
        Type(CViewLimitedBuy::kQuantity, "100");
        std::string confirmation;
        presenter.RunNextDialog([&confirmation](CDialog& dialog) {
            if (auto* confirm = dynamic_cast<CTOConfirmDlg*>(&dialog))
                confirmation = confirm->Text();
            return IDOK;
        });
        As<CLimitOrderView>()->OnSubmit();
        ASSERT_NE(M().Last("410411"), nullptr);
        EXPECT_NE(M().Last("410411")->text.find(",0B,10,100,"), std::string::npos) << M().Last("410411")->text;
        EXPECT_NE(confirmation.find("委托价格：10\r\n"), std::string::npos) << confirmation;
    }

protected:
    COrderViewBase* MakeView() const override { return GetParam().make(); }
    int CodeId() const override
    {
        return dynamic_cast<CViewMarketPriceBuy*>(view) != nullptr ? static_cast<int>(CViewMarketPriceBuy::kCode)
                                                                   : OrderViewTest::CodeId();
    }
    std::string RiskTipFile() const override
    {
        return std::string("[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=") +
               (GetParam().summaryOpen ? "1" : "0") + "\nUSE_TEST_URL=1\nF_OP_USER=op7\nRiskTips=read\n";
    }

private:
    static const SPairedColumnIds& Ids(int column) { return CViewBuySell::ColumnIds(column); }
    static std::string Tail(const std::string& text) { return text.substr(text.rfind(',')); }

    void LoadPaired(const SSecurity& security)
    {
        Edit(Ids(0).code)->clear();
        Edit(Ids(0).code)->setText(QString::fromStdString(security.code));
        Answer("410203", security.Table());
    }
    void ChooseType(int column, const char* name)
    {
        auto* list = Item<QComboBox>(Ids(column).orderType);
        const int index = list->findText(name);
        ASSERT_GE(index, 0) << name;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void ChooseShareholder(int column, const char* account)
    {
        auto* list = Item<QComboBox>(Ids(column).shareholder);
        const int index = list->findText(account, Qt::MatchEndsWith);
        ASSERT_GE(index, 0) << account;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    std::string Chosen(int column) { return Item<QComboBox>(Ids(column).orderType)->currentText().toStdString(); }

    // A first-trade fund bought through its documents, each signing answered with the next
    // serial from 77; documents is the number of dialogs read before the confirmation.
    void BuyFundWithDocuments(int documents)
    {
        firstTrade = "1";
        plugin->object->SetFundDocumentClient(std::make_unique<CFundDocumentClient>(
            SFundDocumentConfig{"APP", "KEY", "TOKEN", "https://service.invalid/", "https://test.invalid/doadmin",
                                "https://docs.invalid/", "https://testdocs.invalid/"},
            [](const SHttpPost&) {
                return SHttpAnswer{
                    true, R"({"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"2024/510300.pdf","VERSION":3}]]}]})", {}};
            }));
        M().onSend = [this](const reqdata_test::SentRequest& request) {
            if (request.text.rfind("FUN=411017&", 0) != 0)
                return AnswerStepLater(request, firstTrade);
            const std::string table = "risksignsno;" + std::to_string(nextSerial++) + ";";
            QTimer::singleShot(0, [id = request.id, reply = request.reply, table] {
                (void)plat::SendMessage(reply, ::WM_KYVERN_EVENT, TextAnswer(id, reply, "411017", table)->Param());
            });
        };
        Enter(SSecurity{}.With(&SSecurity::code, "510300").With(&SSecurity::stktype, "5"));
        Type(CViewLimitedBuy::kQuantity, "100");
        for (int i = 0; i <= documents; ++i)
            presenter.RunNextDialog([](CDialog&) { return IDOK; });
        As<CLimitOrderView>()->OnSubmit();
    }

    int nextSerial = 77;
};

TEST_P(OrderViewFaults, AreMended)
{
    (this->*GetParam().run)();
}

const SFaultCase kFaults[] = {
    {"pairedProtectionPrice", NewView<CViewBuySell>, false,
     &OrderViewFaults::PairedColumnsRefuseAProtectionPriceThatIsNoPrice},
    {"disclosureSerial", NewView<CViewLimitedBuy>, false,
     &OrderViewFaults::OrderSignedThroughTheDisclosureCarriesItsSerial},
    {"lastSerialSigned", NewView<CViewLimitedBuy>, true, &OrderViewFaults::OrderSignedTwiceCarriesTheLastSerial},
    {"sellAmountAtZeroPrice", NewView<CViewLimitedSell>, false,
     &OrderViewFaults::LimitSellKeepsItsQuantityForAnAmountAtAZeroPrice},
    {"pairedListPositions", NewView<CViewBuySell>, false, &OrderViewFaults::PairedListGetsBackThePositionOfItsExchange},
    {"pairedListMissingPosition", NewView<CViewBuySell>, false,
     &OrderViewFaults::PairedListWithoutTheRememberedPositionSelectsNothing},
    {"conversionQuotesTheBond", NewView<CTransferSharesOrSaleBackView>, false,
     &OrderViewFaults::ConversionKeepsQuotingTheBondAfterTheStocksAnswer},
    {"limitQuantityPastAnInt", NewView<CViewLimitedBuy>, false,
     &OrderViewFaults::QuantityPastAnIntIsRefusedNeverWrappedOrCut},
    {"marketQuantityPastAnInt", NewView<CViewMarketPriceBuy>, false,
     &OrderViewFaults::QuantityPastAnIntIsRefusedNeverWrappedOrCut},
    {"pairedQuantityPastAnInt", NewView<CViewBuySell>, false,
     &OrderViewFaults::QuantityPastAnIntIsRefusedNeverWrappedOrCut},
    {"limitPriceAsRead", NewView<CViewLimitedBuy>, false, &OrderViewFaults::LimitPriceGoesAsTheNumberRead},
};

INSTANTIATE_TEST_SUITE_P(Rows, OrderViewFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
