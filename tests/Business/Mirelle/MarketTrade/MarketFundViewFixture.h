/*
 * Connects a fund view to a scripted server and user. Each request the view sends is recorded by
 * the manager and passed to AnswerStep, which posts replies to the submission's own steps so that
 * they arrive once the view waits for them. All other requests stay open until a test answers
 * them, and those answers are delivered at once. Dialog and box replies wait in the presenter and
 * must be queued before the action that needs them. The view is a template parameter, so the same
 * steps serve other exchange fund views.
 */
#pragma once

// The on-exchange fund views' tests: the view made under a shown window for a menu path, a
// central plug-in that records every request, answers the synchronous steps and document
// queries as the channel would and the confirmation as scripted, the deployment the submission
// reads, and the user's steps.
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/ReqData/SentRequestText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/SListColCfg.h"
#include "support/OrderFieldInput.h"
#include "support/RecordingPricePanel.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace market_fund_test {

using reqdata_test::Event;
using reqdata_test::SentRequest;
using reqdata_test::TextAnswer;
using V = CMarketFundTradeView;

inline constexpr const char* kListedPath = "\\基金\\场内基金\\场内开放式基金\\基金认购";
inline constexpr const char* kPurchasePath = "\\基金\\场内基金\\场内开放式基金\\申购申赎";
inline constexpr const char* kReitsPath = "\\基金\\场内基金\\场内开放式基金\\REITs非定向扩募";
inline constexpr const char* kMoneyPurchasePath = "\\基金\\场内基金\\实时申赎货币基金\\基金申购";

// Stands in for the central plug-in: it supplies an account, column settings and market names, and
// keeps what the view exported, confirmed and sent.
class FundViewManager : public reqdata_test::ScriptedManager {
public:
    FundViewManager()
    {
        // Two login slots, Shanghai first and Shenzhen second. Their shareholder and fund accounts
        // all differ, so a request shows which market's record it was built from.
        SAccountInfo& account = ResetAccount(2);
        SKyvernAccountRecord shanghai;
        shanghai.marketCode = "1";
        shanghai.shareholderAccount = "A123456789";
        shanghai.fundAccount = 880001;
        shanghai.customerId = 5001;  // the document service asks by customer and branch
        shanghai.branchCode = "0101";
        account.SetLoginRecord(0, shanghai);
        SKyvernAccountRecord shenzhen;
        shenzhen.marketCode = "0";
        shenzhen.shareholderAccount = "0123456789";
        shenzhen.fundAccount = 880002;
        account.SetLoginRecord(1, shenzhen);
        SListColItem code;
        code.title = "证券代码";
        code.key = "stkcode";
        code.width = 60;
        SListColItem name;
        name.title = "证券名称";
        name.key = "stkfullname";
        name.width = 80;
        // The holdings list starts from these two columns and adds its own.
        baseColumns.items = {code, name};
    }
    ~FundViewManager() = default;

    IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd* owner) override
    {
        // The panel pointer is kept so that tests can see what the view passed to it.
        panel = new RecordingPricePanel(static_cast<CWnd*>(owner->QueryInterface(0)));
        return panel;
    }
    BOOL GetMarketName(char market, std::string* name) override
    {
        *name = market == '0' ? "深A" : market == '1' ? "沪A" : "";
        // A market other than "0" or "1" gets an empty name and FALSE.
        return name->empty() ? FALSE : TRUE;
    }
    std::string GetPriceFormat(int) override { return "%.3f"; }
    SListColCfg* GetListColumnConfig(const char* path) override
    {
        // Only the holdings path has columns. The pointer leads to a member, so it stays valid as
        // long as the manager does.
        return std::string(path) == CExchangeFundView::kHoldingsColumnsPath ? &baseColumns : nullptr;
    }
    void ExportListCtrl(const char* name, HWND, int) override { exported = name; }
    int ShowConfirmDialog(const char* text, const char* caption, int textColour, const char* buttonText) override
    {
        // No window opens: the texts are recorded and the scripted answer is returned at once.
        confirmations.push_back({text, caption, textColour, buttonText});
        return confirmAnswer;
    }

    // The last request sent of a function, else null.
    [[nodiscard]] const SentRequest* Last(const std::string& function) const
    {
        // Searches from the end, so a repeated request yields the newest. The "&" closes the
        // number, which keeps a longer function from matching. The pointer leads into sent and
        // should not be kept across further sends or a clear.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->text.rfind("FUN=" + function + "&", 0) == 0)
                return &*it;
        return nullptr;
    }
    // The requests sent from index on: text requests by function, documents by service id.
    [[nodiscard]] std::vector<std::string> FunctionsFrom(std::size_t index) const
    {
        std::vector<std::string> functions;
        for (std::size_t i = index; i < sent.size(); ++i) {
            const SentRequest& r = sent[i];
            // A document request carries its text inside the body, after 20 leading bytes and
            // before one closing byte. From "FUN=ZEZO.710028&..." the cut starts at 4 and stops at
            // the "&", leaving "ZEZO.710028". Requests of neither kind, such as the funds query,
            // are passed over.
            if (r.code == RequestKindBinaryDocument) {
                const std::string text(r.body.begin() + 20, r.body.end() - 1);
                functions.push_back(text.substr(4, text.find('&') - 4));
            } else if (r.text.rfind("FUN=", 0) == 0) {
                functions.push_back(r.text.substr(4, r.text.find('&') - 4));
            }
        }
        return functions;
    }

    struct SConfirmation {
        std::string text;
        std::string caption;
        int textColour = -1;
        std::string button;
    };

    SListColCfg baseColumns;
    RecordingPricePanel* panel = nullptr;
    std::string exported;
    std::vector<SConfirmation> confirmations;
    // 1 accepts the confirmation, so orders confirmed through the manager go out unless a test
    // changes this.
    int confirmAnswer = 1;
};

// A security as the security-information answer describes it.
inline std::string SecurityTable(const std::string& market, const std::string& code, const std::string& stktype = "L",
                                 const std::string& fixprice = "1.000")
{
    // The title row comes first and the values follow in the same order. The buying unit is fixed
    // at 100, which is the step the quantity's spin control uses.
    return "market,stkcode,stkname,stkfullname,priceunit,stktype,fixprice,buyunit,maxrisevalue,maxdownvalue;" + market +
           "," + code + ",基金,上证基金," + "1," + stktype + "," + fixprice + ",100,1.1,0.9;";
}

// The view type has to offer the code and quantity ids, the submit settings, creation under a
// parent and OnSubmit, which the helpers call by these names.
template <class View> class ExchangeFundViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document service's access, as a deployment configures it.
        std::filesystem::create_directories(folder.File("Settings"));
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the program folder is pointed at it.
        std::ofstream(folder.File("Settings/Deployment.ini"))
            << "[FundDocumentService]\nApplicationId=APP9\nGrantKey=0123456789abcdef0123456789abcdef\n";
        plat::SetProgramFolder(folder.Path());
        // Set before a view exists, because the view sends its first requests through the manager
        // while it is being opened.
        SetPluginManager(&manager);
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(1000, 480);
        // Child widgets count as visible only under a shown parent, and the tests check visibility
        // and focus.
        parent.GetWidget()->show();
        manager.onSend = [this](const SentRequest& request) { AnswerStep(request); };
    }
    void TearDown() override
    {
        // Cleared first, so that nothing sent while the view closes is answered any more.
        manager.onSend = nullptr;
        if (view != nullptr)
            view->Close();
        // The manager is a member and goes away after this, so the global pointer must not outlive
        // it. The program folder is reset for the same reason, since its folder is temporary.
        SetPluginManager(nullptr);
        plat::SetProgramFolder("");
    }

    void Open(const char* path)
    {
        // The pointer is overwritten without a close, so a test that opens twice closes the first
        // view itself. The fixture does not delete the view; it lets go of it after Close.
        view = new View(path);
        // Passed before the window is created, and just this once; later changes need another
        // call.
        view->SetSubmitSettings(settings);
        ASSERT_EQ(view->CreateUnder(&parent), TRUE);
        view->MoveWindow(0, 0, 1000, 480);
        view->ShowWindow(SW_SHOW);
    }

    // The synchronous steps and document queries, answered once their wait runs.
    void AnswerStep(const SentRequest& request)
    {
        std::unique_ptr<Event> event;
        const std::string& text = request.text;
        if (request.code == RequestKindBinaryDocument) {
            const std::string body(request.body.begin(), request.body.end());
            const bool summary = body.find("S710069") != std::string::npos;
            // Leaves the summary request open, so that the submission gets no document.
            if (summary && !answerSummary)
                return;
            event = reqdata_test::DocumentAnswer(request.id, request.reply, 0,
                                                 summary ? "FUN=ZEZO.S710069&TBL_OUT=ATT_CON;doc/summary.pdf;"
                                                         : "FUN=ZEZO.710028&TBL_OUT=ATT_CON,VERSION;doc/risk.pdf,V9;");
        } else if (text.rfind("FUN=410453&", 0) == 0) {
            event = TextAnswer(request.id, request.reply, "410453", "custprop;0;");
        } else if (text.rfind("FUN=411022&", 0) == 0) {
            event = TextAnswer(request.id, request.reply, "411022", "resultcode;" + firstTrade + ";");
        } else if (text.rfind("FUN=411017&", 0) == 0) {
            // Each signature gets the next number, 41 at first, so a test can tell which signature
            // an order refers to.
            event = TextAnswer(request.id, request.reply, "411017", "risksignsno;" + std::to_string(++serial) + ";");
        } else if (text.rfind("FUN=411023&", 0) == 0) {
            event = TextAnswer(request.id, request.reply, "411023", "result;0;");
        } else {
            // Security, maximum, REITs and order requests end here unanswered; the test chooses
            // their answer and its moment.
            return;
        }
        (void)plat::PostMessage(request.reply, ::WM_KYVERN_EVENT, event->Param(), 0);
        // The posted message carries only the event's address and is read later, so the event must
        // be kept alive. Moving the pointer leaves that address unchanged.
        events.push_back(std::move(event));
    }

    // Gives null when the control is of another class, which the callers below do not check, so id
    // and type have to match.
    template <class T = QWidget> T* Item(int id) { return qobject_cast<T*>(view->GetDlgItem(id)); }
    QLineEdit* Edit(int id) { return Item<QLineEdit>(id); }
    QComboBox* Combo(int id) { return Item<QComboBox>(id); }
    std::string Text(int id) { return view->GetDlgItemText(id); }
    // SendMessage returns after the window has handled the event, so a temporary event is enough
    // here, unlike with the posted answers.
    void Deliver(const Event& event) { (void)plat::SendMessage(event.record.window, ::WM_KYVERN_EVENT, event.Param()); }
    void Answer(const std::string& function, const std::string& table)
    {
        const SentRequest* request = manager.Last(function);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_NE(request, nullptr) << function;
        Deliver(*TextAnswer(request->id, view->GetSafeHwnd(), function, table));
    }
    // Answers the funds the view asked last.
    void AnswerFunds(const std::string& table)
    {
        // The reply window is compared as well, so a funds request from another window is not
        // answered by mistake.
        const SentRequest* request = nullptr;
        for (const SentRequest& r : manager.sent)
            if (r.text == "funds" && r.reply == view->GetSafeHwnd())
                request = &r;
        ASSERT_NE(request, nullptr);
        Deliver(*TextAnswer(request->id, view->GetSafeHwnd(), "410502", table));
    }
    // Types the code and answers its security information.
    void Enter(const std::string& code, const std::string& market = "1", const std::string& stktype = "L")
    {
        // Setting the text sends the security request that the next line answers, so the code
        // needs its full six digits.
        Edit(View::kCode)->setText(QString::fromStdString(code));
        Answer("410203", SecurityTable(market, code, stktype));
    }
    // The investor answers the next dialog with answer; its kind is noted.
    void Dialog(int answer)
    {
        // The reply is queued, not given now: several calls answer several dialogs in the order
        // they open.
        presenter.RunNextDialog([this, answer](CDialog& d) {
            if (dynamic_cast<CFundInfoBrowserDlg*>(&d) != nullptr) {
                shown.push_back("summary");
            } else if (dynamic_cast<CFundRiskTipBrowserDlg*>(&d) != nullptr) {
                shown.push_back("riskBook");
            } else if (auto* confirm = dynamic_cast<CTOConfirmDlg*>(&d)) {
                shown.push_back("confirm");
                // The texts are copied while the dialog still exists, since it is gone once the
                // answer is returned.
                confirmText = confirm->Text();
                confirmPage = confirm->PageAddress();
                confirmButton = confirm->ButtonText();
                confirmTemplate = confirm->TemplateId();
            }
            return answer;
        });
    }

    // By default documents are off and a plain submission meets just the confirmation. Tests
    // change single fields before Open.
    CExchangeFundView::SSubmitSettings settings{
        "1",
        "2",
        "0",
        0,
        SMirelleDeployment{"", "", "", "", "95500", "https://docs.example/path/path/",
                           "https://test.example/filePath/upload/"},
        SOrderViewLinks{"", "https://sz.example/reits", "https://sh.example/reits", "95500"},
        "https://risk.example/",
        "投资有风险"};
    // Enters each input each way into the quantity field of the shown security and submits: the
    // field keeps what the input's row says, then the submit does what outcomes says; an order
    // sent is the one its confirmation showed as "<label><qty> <unit>" (the order dialog's text
    // when byDialog, else the manager's) and is refused at once, so the next press may send.
    void ExpectQuantityTable(const std::vector<order_field_test::SInputCase>& inputs,
                             const order_field_test::SOutcomes& outcomes, const std::string& label,
                             const std::string& unit, bool byDialog)
    {
        using namespace order_field_test;
        for (const SInputCase& input : inputs) {
            for (const EInputWay way : kWays) {
                const bool typed = way == EInputWay::Typed;
                SCOPED_TRACE(std::string(input.kind) + " " + WayName(way));
                order_field_test::Enter(Edit(View::kQuantity), way, input.text);
                EXPECT_EQ(Text(View::kQuantity), typed ? input.typed : input.whole);
                // Each outcome is a pair, the first for typed input and the second for pasted or
                // set text, because keys are filtered one by one while a whole text is judged at
                // once.
                const std::string& expected = typed ? outcomes.at(input.kind).first : outcomes.at(input.kind).second;
                // An expectation starts with "qty:" when an order must go out and with "box:" when
                // a message must refuse it.
                const bool sends = expected.rfind("qty:", 0) == 0;
                // The presenter's boxes are never cleared between rounds, so the count marks where
                // this round's begin.
                const std::size_t boxes = presenter.Boxes().size();
                // Emptied so that an order or a confirmation found below belongs to this round and
                // not to an earlier one.
                manager.sent.clear();
                manager.confirmations.clear();
                confirmText.clear();
                // With the manager's confirmation nothing is queued, since its scripted answer
                // already accepts.
                if (sends && byDialog)
                    Dialog(IDOK);
                else if (!sends)
                    presenter.AnswerNextBox(IDOK);
                view->OnSubmit();
                const SentRequest* order = manager.Last("410411");
                if (!sends) {
                    EXPECT_EQ(order, nullptr);
                    ASSERT_GT(presenter.Boxes().size(), boxes);
                    EXPECT_EQ("box:" + presenter.Boxes()[boxes].text, expected);
                    continue;
                }
                ASSERT_NE(order, nullptr);
                EXPECT_EQ("qty:" + reqdata_test::SentFieldOf(*order, "qty"), expected);
                const std::string shown = byDialog                        ? confirmText
                                          : manager.confirmations.empty() ? std::string()
                                                                          : manager.confirmations[0].text;
                // Dropping "qty:" leaves the bare number: "qty:1000" with the label "：" and the
                // unit "元" is looked for as "：1000 元".
                EXPECT_NE(shown.find(label + expected.substr(4) + " " + unit), std::string::npos) << shown;
                // The refused order raises a box, so its reply is queued first. The refusal then
                // frees the submit button for the next input.
                presenter.AnswerNextBox(IDOK);
                Deliver(*reqdata_test::ErrorAnswer(order->id, view->GetSafeHwnd(), "资金不足"));
            }
        }
    }

    // Members are destroyed in reverse order, so the parent window goes before the manager and
    // presenter, and the folder goes last.
    TempFolder folder;
    ScriptedPresenter presenter;
    FundViewManager manager;
    CWidgetWnd parent;
    View* view = nullptr;
    // The result code answered to 411022; "1" makes the trade a first one and brings in the risk
    // disclosure.
    std::string firstTrade = "0";
    bool answerSummary = true;
    int serial = 40;
    std::vector<std::unique_ptr<Event>> events;
    std::vector<std::string> shown;
    std::string confirmText;
    std::string confirmPage;
    std::string confirmButton;
    int confirmTemplate = 0;
};

using MarketFundViewTest = ExchangeFundViewTest<CMarketFundTradeView>;

}  // namespace market_fund_test
