#pragma once

// Orders through the stock plug-in's views against the trading-server peer, as the program runs
// them: the central plug-in logged in with the demo account (SabletPeerFixture), the stock
// plug-in started after it (from a fresh program folder when freshInstall is set), and the
// windows made under the stand-in view, closed at the end.
#include "Business/Pentrix/EndToEnd/FreshProgramFolder.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "Business/Sablet/QueryList/CQueryListView.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class OrdersPeerFixture : public SabletPeerFixture {
    using V = CViewLimitedBuy;

protected:
    void SetUp() override
    {
        if (freshInstall)
            LayOutProgramFolder(Program());
        StartAndLogIn();
        if (HasFailure())
            return;
        if (freshInstall) {
            // Nothing in the program folder but the deployment's settings until the login's
            // public file brings the risk tips.
            stock = StartStockPlugin(Program(), stockHost, stockManager, object->Manager(), {}, false);
            ASSERT_FALSE(std::filesystem::exists(Program() + "Settings/RiskTipInfo.ini"));
            ASSERT_TRUE(FetchRiskTipsAsTheLoginDoes(*object));
        } else {
            stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager());
        }
        ASSERT_NE(stock, nullptr);
        // After the stock plug-in's start, which names its own host and manager in the globals
        // the plug-ins share within one program.
        SetPluginManager(object->Manager());
    }
    void TearDown() override
    {
        for (ITradeBusiWnd* window : windows)
            window->Close();
        if (stock != nullptr)
            stock->Uninitialize();
        SetPentrixHost(nullptr);
        SetPentrixManager(nullptr);
        SetPluginHost(nullptr);
        SabletPeerFixture::TearDown();
    }

    template <typename View> View& Show(View* made)
    {
        windows.push_back(made);
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 1100, 480);
        made->ShowWindow(SW_SHOW);
        return *made;
    }

    void Buy(V& buy)
    {
        const auto edit = [&](int id) { return qobject_cast<QLineEdit*>(buy.GetDlgItem(id)); };
        QTest::keyClicks(edit(V::kCode), "600000");
        ASSERT_TRUE(Await([&] { return buy.GetDlgItemText(V::kPrice) == "10.53"; }));
        // Below the best ask the order rests at the counter, so it can be cancelled.
        edit(V::kPrice)->setText("10.50");
        QTest::keyClicks(edit(V::kQuantity), "100");
        presenter.RunNextDialog([](CDialog&) { return IDOK; });
        presenter.AnswerNextBox(IDOK);
        qobject_cast<QPushButton*>(buy.GetDlgItem(V::kSubmit))->click();
        ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0 && buy.GetDlgItemText(V::kCode).empty(); }));
    }

    // The table row of the order with this number, or 0.
    static int RowOf(const CQueryListView& list, const std::string& number)
    {
        for (int row = 1; row < list.Table()->GetRowCount(); ++row)
            if (const char* value = list.Table()->GetValue(row, "ordersno"); value != nullptr && value == number)
                return row;
        return 0;
    }

    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
    std::vector<ITradeBusiWnd*> windows;
    bool freshInstall = false;
};
