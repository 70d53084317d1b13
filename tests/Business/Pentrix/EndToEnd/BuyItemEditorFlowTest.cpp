// The buy-group item editor against the trading-server peer: the central plug-in logged in
// with the demo account over a real channel, the stock plug-in started, and the editor shown.
// A code the conditional-order static data lacks is named by the peer's security information;
// every code is priced by the peer's quote.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Securities/SecurityClass.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace central_test;

namespace {

using E = CEditPolicyDlg;

// Static data that holds only the reverse repo 204001; the next trade date lies ahead.
class RepoOnlyStaticData final : public IBuyItemLookups {
public:
    // True only for 204001 asked non-strictly; a strict query fails for every code, including the
    // repo.
    bool IsCodeAllowed(std::string_view code, bool strict) const override { return code == "204001" && !strict; }
    // On a miss, name and market are left untouched and false is returned, so a name that shows up
    // for 603999 cannot have come from here.
    bool GetCodeInfo(std::string_view code, std::string& name, std::uint32_t& market) const override
    {
        if (code != "204001")
            return false;
        name = "GC001";
        market = MarketWord("SHHQ");
        return true;
    }
    // Zero for every code, so the 20.50 the first test expects as reference has to come from the
    // peer's quote.
    float GetPreClosePrice(std::string_view, DWORD) const override { return 0; }
    DWORD CurrentDate() const override { return 20261215; }
    // One day after CurrentDate and equal to the date Open passes to SetTradeDate; keep the three
    // in step.
    DWORD GetSubmitTradeDate(EGroupKind) const override { return 20261216; }
    bool CanSubmitNow(EGroupKind) const override { return true; }
    SServerTime ServerNow() const override { return {CurrentDate(), 100000}; }
    bool IsTradingDay(DWORD) const override { return true; }
};

class BuyItemEditorAgainstThePeer : public CentralWithHost {
protected:
    // The order matters: the login needs the peer's port, and the stock plug-in is started with
    // the logged-in object's manager. Each ASSERT leaves SetUp early, so TearDown can meet a null
    // stock.
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd(), "100200300"), nullptr);
        stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager());
        ASSERT_NE(stock, nullptr);
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
    }
    // The editor goes first because it was given pointers to parent, group and lookups. The
    // globals are cleared after the plug-in is uninitialized and before the fixture's stockHost
    // and stockManager die.
    void TearDown() override
    {
        editor.reset();
        parent.DestroyWindow();
        if (stock != nullptr)
            stock->Uninitialize();
        SetPentrixHost(nullptr);
        SetPentrixManager(nullptr);
        peer.reset();
        CentralWithHost::TearDown();
    }
    // The kind is written before the editor is built on the group, and date and lookups are set
    // before Create. On a second call the new editor is constructed before the assignment destroys
    // the old one, so both briefly share group and parent. A failed ASSERT here leaves only this
    // helper.
    void Open(EGroupKind kind)
    {
        group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(kind));
        editor = std::make_unique<E>(&group, 0, E::kAdd, &parent);
        editor->SetTradeDate(20261216);
        editor->SetLookups(&lookups);
        ASSERT_TRUE(editor->Create());
    }
    void TypeCode(const char* code)
    {
        // QLineEdit::setText emits textChanged but not textEdited.
        qobject_cast<QLineEdit*>(editor->GetDlgItem(E::kCode))->setText(QString::fromUtf8(code));
    }
    std::string Text(int id) const { return editor->GetDlgItemText(id); }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
    CWidgetWnd parent;
    RepoOnlyStaticData lookups;
    SPolicyGroup group;
    std::unique_ptr<E> editor;
};

TEST_F(BuyItemEditorAgainstThePeer, ANewListingIsNamedByTheServerAndPricedAtTheAsk)
{
    Open(EGroupKind::Stock);
    TypeCode("603999");
    // Name and price are waited for separately, since the name comes from the security information
    // and the price from the quote.
    ASSERT_TRUE(PumpUntilOrCap([&] { return Text(E::kName) == "N新科技"; }));
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(E::kFirstPrice).empty(); }));
    // The ask, one cent above the last price of 20.50 that the reference line shows.
    EXPECT_EQ(Text(E::kFirstPrice), "20.51");
    EXPECT_EQ(Text(E::kPreCloseReference), "参考：20.50");  // the next trade date's: the last price
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(BuyItemEditorAgainstThePeer, ARepoOfTheStaticDataTakesTheBidAndASecurityOutsideTheRulesIsRefused)
{
    Open(EGroupKind::Repo);
    TypeCode("204001");
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(E::kFirstPrice).empty(); }));
    // The static data's own name; no wait is needed for it beyond the one for the price.
    EXPECT_EQ(Text(E::kName), "GC001");
    EXPECT_EQ(Text(E::kFirstPrice), "2.150");

    Open(EGroupKind::Stock);
    // The answer is scripted before the code is typed, so it is ready whenever the refusal box
    // opens.
    presenter.AnswerNextBox(IDOK);
    TypeCode("900901");
    ASSERT_TRUE(PumpUntilOrCap([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().text,
              "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！");
    // The refusal also empties the code and name fields, leaving nothing of 900901 in the editor.
    EXPECT_EQ(Text(E::kCode), "");
    EXPECT_EQ(Text(E::kName), "");
}

}  // namespace
