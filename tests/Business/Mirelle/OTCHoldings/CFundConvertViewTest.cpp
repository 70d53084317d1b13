// The fund conversion: the source's maximum, "全部", the target checked at the counter, the
// suitability step and its refusals and cancellations, the signing per fund risk level, the
// confirmation, the order as sent, and the submit held while the sequence and its order run.
#include "Business/Mirelle/OTCHoldings/CFundConvertView.h"

#include "Business/Mirelle/OTCHoldings/OTCHoldingsFixture.h"
#include "Business/Mirelle/Suitability/CAdequacyConfirmDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Controls/COrderSpin.h"
#include "Platform/Folders.h"
#include "support/OrderFieldInput.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using C = CFundConvertView;

// Plays the counter for the conversion. Submit waits inside itself for the fund lookup (410810)
// and the signing (411018), so the fixture answers both from the send hook. A test that waited for
// Submit to return before answering would never get there. The order (410805) is left for the test
// to answer, which lets it look at the form in between.
class FundConvert : public OTCHoldingsFixture<CFundConvertView> {
protected:
    void SetUp() override
    {
        OTCHoldingsFixture::SetUp();
        std::filesystem::create_directories(folder.File("Settings"));
        // The WebSite value becomes the front of the page address that the signing test expects,
        // so the two must change together.
        std::ofstream(folder.File("Settings/Deployment.ini")) << "[FundPlugin]\nWebSite=https://www.example\n";
        plat::SetProgramFolder(folder.Path());
        // The synchronous fund lookup and the signing are answered as they go out.
        manager.onSend = [this](const reqdata_test::SentRequest& r) {
            std::string function;
            std::string table;
            // rfind with position 0 is a starts-with test: it matches the function number at the
            // head of the request and not the same digits further on.
            if (r.text.rfind("FUN=410810", 0) == 0) {
                if (closeOn == "410810") {
                    // The investor closes the window while the lookup waits.
                    QMetaObject::invokeMethod(
                        view->GetWidget(),
                        [this] {
                            // Queued, so the close runs from the event loop while Submit is
                            // waiting and not inside the send. The pointer is cleared at once
                            // because the window must not be used after it.
                            view->Close();
                            view = nullptr;
                        },
                        Qt::QueuedConnection);
                    return;
                }
                function = "410810";
                table = fundInfo;
            } else if (r.text.rfind("FUN=411018", 0) == 0) {
                if (closeOn == "411018") {
                    // Closed while the signing waits; its answer never comes.
                    QMetaObject::invokeMethod(
                        view->GetWidget(), [this] { CloseNow(); }, Qt::QueuedConnection);
                    return;
                }
                function = "411018";
                table = "risksignsno;4242;";
            } else {
                // Everything else, the order included, stays unanswered until a test calls Answer.
                return;
            }
            // The posted message carries just a pointer into the event, so the event has to
            // outlive the post. The vector keeps it for the whole test, and unique_ptr keeps its
            // address fixed when the vector grows.
            events.push_back(reqdata_test::TextAnswer(r.id, r.reply, function, table));
            (void)plat::PostMessage(r.reply, ::WM_KYVERN_EVENT, events.back()->Param(), 0);
        };
    }
    // The default profile has lowriskflag 0, which lets the suitability step go on to its pages; a
    // test passes 1 there to get the refusal. The company table gives 98 the name that the failed
    // lookup shows.
    void OpenWithHoldings(const char* profile = "risklevel,investmentperiod,investmenttype,lowriskflag;5,1,3,0;")
    {
        OpenForm();
        Answer("411015", profile);
        Answer("417416", "fund_company,exchange_name;98,演示基金;99,示例资管;");
        GiveHoldings();
    }
    // The shares are typed last because a code that is not whole empties them.
    void Fill(const char* shares = "100")
    {
        Type(C::kCode, "000001");
        Type(C::kTarget, "960002");
        Type(C::kShares, shares);
    }
    // The investor's answers to the next web pages, in order; the pages shown are noted.
    void Pages(std::initializer_list<int> answers)
    {
        // Queues one callback per answer, and each dialog uses up one. An answer still pending
        // after Submit therefore means that fewer dialogs came than the test expected.
        for (const int answer : answers)
            presenter.RunNextDialog([this, answer](CDialog& d) {
                // A web dialog that holds text instead of an address is noted as "notice". A
                // dialog of neither type still gets its answer but leaves no note, so the size of
                // pages can be smaller than the number of answers.
                if (auto* web = dynamic_cast<mirelle::CWebConfirmDlg*>(&d))
                    pages.push_back(web->IsAddress() ? web->PageText() : "notice");
                else if (dynamic_cast<mirelle::CAdequacyConfirmDlg*>(&d) != nullptr)
                    pages.push_back("refused");
                return answer;
            });
    }

    void TearDown() override
    {
        OTCHoldingsFixture::TearDown();
        // Put back so that later tests do not read settings from a temporary folder that is gone.
        plat::SetProgramFolder("");
    }

    TempFolder folder;
    // Read when the lookup goes out, so a test may change it up to its Submit. A header with no
    // row after it means the fund was not found.
    std::string fundInfo = "ofcode,risklevel,investmentperiod,investmenttype;960002,4,1,3;";
    std::string closeOn;  // the function during whose wait the investor closes the window
    std::vector<std::string> pages;
    std::vector<std::unique_ptr<reqdata_test::Event>> events;
};

TEST_F(FundConvert, AHeldCodeFillsOnlyTheMaximumAndAllTakesItFromOneShare)
{
    OpenWithHoldings();
    Type(C::kCode, "000001");
    EXPECT_EQ(Text(C::kMaximum), "800.50");
    EXPECT_EQ(Text(C::kCode), "000001");
    EXPECT_EQ(view->GetDlgItem(11001), nullptr);
    Click(C::kAll);
    EXPECT_EQ(Text(C::kShares), "800.50");
    DoubleClick(2);
    EXPECT_EQ(Text(C::kCode), "110011");
    EXPECT_EQ(Text(C::kMaximum), "200");
    // Below one share "全部" takes nothing.
    Type(C::kShares, "");
    view->SetFieldText(C::kMaximum, "0.99");
    Click(C::kAll);
    EXPECT_EQ(Text(C::kShares), "");
    // An empty field counts as zero for the spin: 0 + 100 gives 100.00.
    view->SharesSpin()->Step(1);
    EXPECT_EQ(Text(C::kShares), "100.00");
    // Five characters are not a whole code, so the figures of the holding before must go.
    Type(C::kCode, "00000");
    EXPECT_EQ(Text(C::kMaximum), "");
    EXPECT_EQ(Text(C::kShares), "");
}

TEST_F(FundConvert, ATargetOfAnotherCompanyNamesTheSourcesCompany)
{
    OpenWithHoldings();
    fundInfo = "ofcode,risklevel;";
    Fill();
    // Scripted before Submit because the box opens inside that call.
    presenter.AnswerNextBox(IDOK);
    view->Submit();
    // The lookup asks for the target under the source's company: 98 comes from the holding of
    // 000001, 960002 from the target field.
    EXPECT_NE(Request("410810")->text.find(";98,960002,"), std::string::npos) << Request("410810")->text;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"在基金公司 [演示基金] 中未查到基金代码 960002 。"});
    EXPECT_EQ(Sent("411018") + Sent("410805"), 0u);
    EXPECT_TRUE(view->GetDlgItem(C::kSubmit)->isEnabled());
}

TEST_F(FundConvert, AConservativeInvestorIsRefusedAndNothingFollows)
{
    // Differs from the default profile in the last value alone, lowriskflag 1 instead of 0.
    OpenWithHoldings("risklevel,investmentperiod,investmenttype,lowriskflag;5,1,3,1;");
    Fill();
    Pages({IDOK});
    view->Submit();
    // The single OK goes to the refusal dialog, and OK there does not continue: neither the
    // confirmation nor a request follows.
    EXPECT_EQ(pages, std::vector<std::string>{"refused"});
    EXPECT_TRUE(manager.confirms.empty());
    EXPECT_EQ(Sent("411018") + Sent("410805"), 0u);
}

TEST_F(FundConvert, CancellingAPageOrTheConfirmationSendsNothingAndSignsNothing)
{
    struct Case {
        std::initializer_list<int> pages;
        int confirm;
        std::size_t confirms;
    };
    // The arrays behind the initializer_list members live as long as this table because it is
    // brace-initialised in place. Cases copied out of temporaries, for instance into a vector,
    // would be left pointing at dead arrays.
    const Case cases[] = {
        {{IDCANCEL}, 1, 0},              // the notice
        {{IDOK, IDCANCEL}, 1, 0},        // the high-risk page
        {{IDOK, IDOK, IDCANCEL}, 1, 0},  // the ordinary page
        {{IDOK, IDOK, IDOK}, 2, 1},      // the confirmation cancelled
        {{IDOK, IDOK, IDOK}, 0, 1},      // the confirmation failed
    };
    OpenWithHoldings();
    for (const Case& c : cases) {
        // Cleared so that the count below belongs to this case. The sent requests are not cleared,
        // so the zero further down covers the cases before it as well.
        manager.confirms.clear();
        manager.confirmAnswer = c.confirm;
        Fill();
        Pages(c.pages);
        view->Submit();
        EXPECT_EQ(manager.confirms.size(), c.confirms);
        EXPECT_EQ(Sent("411018") + Sent("410805"), 0u);
        // Shows that the sequence reached the page that was cancelled: with OK then Cancel, both
        // answers must have been used.
        EXPECT_EQ(presenter.PendingAnswers(), 0u);
        EXPECT_TRUE(view->GetDlgItem(C::kSubmit)->isEnabled());
    }
}

TEST_F(FundConvert, TheSigningFollowsTheFundsRiskLevelAndTheOrderGoesUnderTheSubmission)
{
    struct Case {
        const char* level;
        std::initializer_list<int> pages;
        const char* signtype;
    };
    // Level 4 adds the high-risk page and signs as sdxgfxjss; level 3 goes from the notice to the
    // ordinary page and signs as sdxfxjss. The ordinary page comes last in both.
    const Case cases[] = {{"4", {IDOK, IDOK, IDOK}, "sdxgfxjss"}, {"3", {IDOK, IDOK}, "sdxfxjss"}};
    OpenWithHoldings();
    for (const Case& c : cases) {
        fundInfo = std::string("ofcode,risklevel,investmentperiod,investmenttype;960002,") + c.level + ",1,3;";
        pages.clear();
        Fill("150.5");
        Pages(c.pages);
        view->Submit();
        // Stops the test here on a wrong count, since back() on an empty vector is undefined.
        ASSERT_EQ(pages.size(), c.pages.size());
        EXPECT_EQ(pages.back(), "https://www.example/main/include/sdxfxjss.html");
        // The signing names the source fund 000001 and its company 98, not the target.
        EXPECT_EQ(Request("411018")->text,
                  std::string("FUN=411018&TBL_IN=signtype,version,tacode,ofcode,confirmflag;") + c.signtype +
                      ",1.0,98,000001,1;");
        // The submit waits for the order's answer.
        EXPECT_FALSE(view->GetDlgItem(C::kSubmit)->isEnabled());
        presenter.AnswerNextBox(IDOK);
        Answer("410805", "sno;9;");
        EXPECT_EQ(presenter.Boxes().back().text, "提交成功！");
        EXPECT_TRUE(view->GetDlgItem(C::kSubmit)->isEnabled());
    }
    EXPECT_EQ(
        manager.confirms.back().text,
        "确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金转换\r\n转换基金：000001 \r\n"
        "目标基金：960002\r\n转换份额： 150.5\r\n赎回方式：赎回取消 \r\n转换基金账户：TA01\r\n");
    EXPECT_EQ(manager.confirms.back().colour, 0x0000FF);
    // Values pair with the header by position: 150.5 is ninth, orderqty, as typed and without
    // padding to two decimals, and 960002 is tenth, otherofcode.
    EXPECT_EQ(Request("410805")->text,
              "FUN=410805&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,trdid,orderamt,orderqty,otherofcode,"
              "redeemtype,oldoperdate,oldsn,bankcode,remark,chargetype,targetsharetype,backenloaddiscount,risksignsno;"
              "880001,0,,,000001,A,240036,,150.5,960002,0,,,,,,,,;");
}

TEST_F(FundConvert, TheTypedFieldsAreCheckedFirst)
{
    struct Case {
        const char* source;
        const char* target;
        const char* shares;
        const char* box;
    };
    // Each row spoils one field and leaves the others good, so the box shown can come from that
    // check alone. The last source is whole but is not among the holdings.
    const Case cases[] = {
        {"00001", "960002", "1", "请输入完整的基金代码！"},
        {"000001", "96000", "1", "请输入正确的转入基金代码！"},
        {"000001", "960002", "0", "请输入正确的转换份额！"},
        {"519999", "960002", "1", "没有持仓此基金，不能赎回！"},
    };
    OpenWithHoldings();
    for (const Case& c : cases) {
        Type(C::kCode, c.source);
        Type(C::kTarget, c.target);
        Type(C::kShares, c.shares);
        presenter.AnswerNextBox(IDOK);
        view->Submit();
        EXPECT_EQ(presenter.Boxes().back().text, c.box) << c.source;
    }
    EXPECT_EQ(Sent("410810"), 0u);
}

TEST_F(FundConvert, AWindowClosedDuringTheLookupEndsTheSequenceUntouched)
{
    OpenWithHoldings();
    Fill();
    closeOn = "410810";
    // The call goes through a copy because view is set to null while Submit is still running.
    CFundConvertView* open = view;
    open->Submit();
    EXPECT_EQ(view, nullptr);
    // The waiting lookup was cancelled with the window.
    EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), Request("410810")->id),
              manager.cancelled.end());
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(Sent("411018") + Sent("410805"), 0u);
}

TEST_F(FundConvert, AWindowClosedInALaterWaitEndsTheSequenceAndSendsNothing)
{
    // Where the window is closed: the suitability notice (its page then answered OK), the
    // confirmation (then answered 1), the signing (never answered).
    const char* const moments[] = {"notice", "confirmation", "signing"};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        // Each round ends with the window closed, so the next one opens its own.
        OpenWithHoldings();
        Fill();
        CountDeletions();
        deletions = 0;
        manager.confirms.clear();
        pages.clear();
        closeOn.clear();
        if (std::string(moment) == "notice") {
            // The answer is OK although the window is gone, so Submit has to notice the close
            // itself and cannot rely on a cancelled page.
            presenter.RunNextDialog([this](CDialog&) {
                CloseNow();
                return IDOK;
            });
        } else {
            Pages({IDOK, IDOK, IDOK});
            if (std::string(moment) == "confirmation")
                manager.onConfirm = [this] { CloseNow(); };
            else
                closeOn = "411018";
        }
        // Drops the requests made while opening and filling, so the counts below belong to this
        // Submit.
        manager.sent.clear();
        const std::size_t boxes = presenter.Boxes().size();
        CFundConvertView* open = view;
        open->Submit();
        // Removed so that the next round's confirmation does not close its window too.
        manager.onConfirm = nullptr;
        EXPECT_EQ(view, nullptr);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(Sent("410805"), 0u);
        // The order of the steps shows here: the notice precedes the confirmation and the signing
        // follows it, so a close at the confirmation leaves no signing request.
        EXPECT_EQ(Sent("411018"), std::string(moment) == "signing" ? 1u : 0u);
        EXPECT_EQ(manager.confirms.size(), std::string(moment) == "notice" ? 0u : 1u);
        EXPECT_EQ(presenter.Boxes().size(), boxes);
        EXPECT_EQ(presenter.PendingAnswers(), 0u);
    }
}

// The shares typed, pasted and set with the bad inputs: what the field keeps, then the submit's
// box with nothing asked or sent, or the exact "orderqty" of the one order.
TEST_F(FundConvert, TheSharesTakeOnlyNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    const SOutcomes outcomes = AmountOutcomes("orderqty", "请输入正确的转换份额！");
    OpenWithHoldings();
    for (const SInputCase& input : kAmountInputs) {
        for (const EInputWay way : kWays) {
            const bool typed = way == EInputWay::Typed;
            SCOPED_TRACE(std::string(input.kind) + " " + WayName(way));
            Fill("1");
            Enter(static_cast<QLineEdit*>(view->GetDlgItem(C::kShares)), way, input.text);
            EXPECT_EQ(view->FieldText(C::kShares), typed ? input.typed : input.whole);
            const std::string& expected = typed ? outcomes.at(input.kind).first : outcomes.at(input.kind).second;
            const std::size_t orders = Sent("410805");
            // The prefix "orderqty:" has nine characters, so substr(9) leaves the number:
            // "orderqty:150.5" gives "150.5".
            if (expected.rfind("orderqty:", 0) == 0) {
                Pages({IDOK, IDOK, IDOK});
                view->Submit();
                ASSERT_EQ(Sent("410805"), orders + 1);
                EXPECT_NE(Request("410805")->text.find(",240036,," + expected.substr(9) + ",960002,"),
                          std::string::npos);
                EXPECT_NE(manager.confirms.back().text.find("转换份额： " + expected.substr(9) + "\r\n"),
                          std::string::npos);
                presenter.AnswerNextBox(IDOK);
                // Without this answer the submit would stay held and the next round could not
                // send.
                Answer("410805", "sno;9;");
            } else {
                const std::size_t lookups = Sent("410810");
                presenter.AnswerNextBox(IDOK);
                view->Submit();
                EXPECT_EQ(Sent("410805"), orders);
                // Bad shares are refused before the target is looked up.
                EXPECT_EQ(Sent("410810"), lookups);
                EXPECT_EQ("box:" + presenter.Boxes().back().text, expected);
            }
        }
    }
}

}  // namespace
