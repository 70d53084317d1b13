#pragma once

// An OTC holdings order form under the fund lists' test view, with the holdings' column set,
// three holdings and the helpers that drive the form as the investor does.
#include "Business/Mirelle/FundList/FundListFixture.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Business/Mirelle/OTCHoldings/COTCHoldingsView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

// Three holdings at two fund companies; the second has no balance.
inline constexpr const char* kHoldings = "ofcode,ofname,ofbal,ofavl,marketvalue,nav,tacode,taacc,transacc,shareclass;"
                                         "000001,甲基金,1000,800.50,1234.5678,1.2345,98,TA01,TR01,A;"
                                         "000002,乙基金,0,0,0,1.0000,98,TA01,TR01,A;"
                                         "110011,丙基金,200,200,300,1.5000,99,TA02,TR02,B;";

template <typename View> class OTCHoldingsFixture : public FundListFixture<View> {
protected:
    using Base = FundListFixture<View>;
    View& OpenForm()
    {
        // Four columns of the central set, titled as the counter's layouts title them.
        SListColCfg layout;
        for (const auto& [title, key] : {std::pair{"基金代码", "ofcode"}, std::pair{"基金名称", "ofname"},
                                         std::pair{"当前数量", "ofbal"}, std::pair{"可用数量", "ofavl"}})
            layout.items.push_back({title, 80, 0, 1, "", key});
        Base::manager.layouts[View::kForm.columnPath] = layout;
        return Base::Open(new View);
    }
    // The redemption asks the holdings once its funds are answered.
    void GiveHoldings(const char* holdings = kHoldings)
    {
        const std::vector<std::string> sent = Base::SentFunctions();
        if (std::find(sent.begin(), sent.end(), "410809") == sent.end() &&
            std::find(sent.begin(), sent.end(), "funds") != sent.end())
            Base::Deliver(*reqdata_test::TextAnswer(Base::Request("funds")->id, Base::view->GetSafeHwnd(), "410502",
                                                    "moneytype,fundavl;0,1000.25;1,50;0,10;"));
        Base::Answer("410809", holdings);
    }
    void DoubleClick(int listRow)
    {
        CMgListCtrlBase* list = Base::view->List();
        emit list->RowDoubleClicked(listRow, 0);
    }
    void Type(int id, const char* text)
    {
        auto* edit = static_cast<QLineEdit*>(Base::view->GetDlgItem(id));
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void Click(int id) { static_cast<QAbstractButton*>(Base::view->GetDlgItem(id))->click(); }
    [[nodiscard]] std::string Text(int id) const { return Base::view->FieldText(id); }
    [[nodiscard]] bool Enabled(int id) const { return Base::view->GetDlgItem(id)->isEnabled(); }
    [[nodiscard]] bool Visible(int id) const { return !Base::view->GetDlgItem(id)->isHidden(); }
    [[nodiscard]] std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxCall& box : Base::presenter.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // The view's list model lives as long as the object, not the window: its end counts the
    // object's deletions.
    void CountDeletions()
    {
        QObject::connect(Base::view->List()->GetModel(), &QObject::destroyed, [this] { ++deletions; });
    }
    // The investor closes the window from within a wait of the submit: the window goes, the
    // object stays until the submit ends.
    void CloseNow()
    {
        Base::view->Close();
        Base::view = nullptr;
        EXPECT_EQ(deletions, 0) << "deleted while its submit still runs";
    }
    // Submits with the window closed while the confirmation is shown, which then answers 1:
    // nothing is sent, no box shown, and the object is deleted once, when the submit ends.
    void SubmitClosingInTheConfirmation(const std::string& order)
    {
        CountDeletions();
        Base::manager.confirmAnswer = 1;
        Base::manager.onConfirm = [this] { CloseNow(); };
        Base::manager.sent.clear();
        View* open = Base::view;
        open->Submit();
        Base::manager.onConfirm = nullptr;
        EXPECT_EQ(Base::manager.confirms.size(), 1u);
        EXPECT_EQ(Sent(order), 0u);
        EXPECT_TRUE(Base::presenter.Boxes().empty());
        EXPECT_EQ(deletions, 1);
    }
    int deletions = 0;

    [[nodiscard]] std::size_t Sent(const std::string& function) const
    {
        std::size_t count = 0;
        for (const std::string& sent : Base::SentFunctions())
            count += sent == function ? 1 : 0;
        return count;
    }
};
