#include "Business/Pentrix/SpecialOrders/CDlgPreEmbed.h"

#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Common/Interfaces/RequestKinds.h"
#include "support/ScriptedPresenter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using order_view_test::SSecurity;
using reqdata_test::TextAnswer;
using D = CDlgPreEmbed;

class PreEmbedDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<order_view_test::PluginWithRiskTips>();
        parent.CreateWidgetWindow(nullptr);
    }
    void Open(const SPreEmbedRecord* stored = nullptr)
    {
        dialog = std::make_unique<D>(&parent);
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
        Edit(D::kCode)->setText(QString::fromStdString(security.code));
        Answer("410203", security.Table());
    }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dialog->GetDlgItem(id)); }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(dialog->GetDlgItem(id)); }
    std::vector<std::string> Types()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Combo(D::kOrderType)->count(); ++i)
            names.push_back(Combo(D::kOrderType)->itemText(i).toStdString());
        return names;
    }
    std::string Status() { return dialog->GetDlgItemText(D::kStatus); }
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
    std::unique_ptr<D> dialog;
};

TEST_F(PreEmbedDialog, ShanghaiOutsideTheRuleOffersThreeAndStoresPriceZeroForAMarketType)
{
    Open();
    Type(SSecurity{}.With(&SSecurity::stktype, "7").With(&SSecurity::stklevel, "1"));
    EXPECT_EQ(Types(), (std::vector<std::string>{"限价委托", "五档即成转限", "五档即成剩撤"}));
    Combo(D::kOrderType)->setCurrentIndex(2);
    EXPECT_FALSE(Edit(D::kPrice)->isEnabled());
    Edit(D::kQuantity)->setText("300");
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
    Answer("410232", "sysdate;20261215;");
    Type(SSecurity{}.With(&SSecurity::market, "B").With(&SSecurity::stktype, "W").With(&SSecurity::code, "830001"));
    EXPECT_EQ(Types().size(), 5u);
    Combo(D::kOrderType)->setCurrentIndex(1);
    EXPECT_EQ(dialog->GetDlgItemText(D::kPriceCaption), "保护限价:");
    EXPECT_EQ(Edit(D::kPrice)->text().toStdString(), "11.55");
    qobject_cast<QRadioButton*>(dialog->GetDlgItem(D::kSell))->click();
    EXPECT_EQ(Edit(D::kPrice)->text().toStdString(), "9.45");
    Edit(D::kPrice)->clear();
    Edit(D::kQuantity)->setText("200");
    ClickOk();
    EXPECT_EQ(Status(), "请输入保护限价！");
    Edit(D::kPrice)->setText("9.5");
    ClickOk();
    EXPECT_EQ(Saved().orderdate, 20261215);
    EXPECT_EQ(pre_embed::Text(Saved().ordertype), "f");

    Open();
    Type(SSecurity{}.With(&SSecurity::market, "6").With(&SSecurity::code, "400001"));
    EXPECT_EQ(Types(), std::vector<std::string>{"限价委托"});
    EXPECT_EQ(Combo(D::kOrderType)->currentIndex(), -1);
    ClickOk();
    EXPECT_TRUE(dialog->GetModalResult() != IDOK);
}

TEST_F(PreEmbedDialog, LimitPriceQuestionsAndEntryChecks)
{
    Open();
    ClickOk();
    EXPECT_EQ(Status(), "请输入证券代码！");
    Edit(D::kCode)->setText("6000");
    ClickOk();
    EXPECT_EQ(Status(), "请输入完整的股票代码！");
    Type(SSecurity{});
    Edit(D::kPrice)->setText("12");
    Edit(D::kQuantity)->setText("100");
    presenter.AnswerNextBox(IDCANCEL);
    ClickOk();
    EXPECT_EQ(Status(), "交易价格高于涨停价！");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "交易价格高于涨停价！\r\n您确定要生成这笔预埋单吗？");
    EXPECT_TRUE(dialog->GetModalResult() != IDOK);
    Edit(D::kPrice)->setText("9");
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
    Type(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"));
    EXPECT_EQ(Combo(D::kOrderType)->currentText().toStdString(), "限价委托");
    // The quote that never answers is told; the stored price stays.
    const reqdata_test::SentRequest* quote = Manager().sent.empty() ? nullptr : &Manager().sent.back();
    ASSERT_TRUE(quote != nullptr && quote->code == RequestKindQuote);
    presenter.AnswerNextBox(IDOK);
    (void)plat::SendMessage(dialog->GetSafeHwnd(), ::WM_KYVERN_EVENT,
                            reqdata_test::Timeout(quote->id, dialog->GetSafeHwnd())->Param());
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请求行情信息超时！");
    EXPECT_EQ(Edit(D::kQuantity)->text().toStdString(), "100");
    ClickOk();
    EXPECT_EQ(pre_embed::Text(Saved().ordertype), "B");
    EXPECT_EQ(Saved().price, 10.5);
}

}  // namespace
