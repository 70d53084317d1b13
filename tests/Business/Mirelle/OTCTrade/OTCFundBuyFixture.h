/*
 * Drives the buying window through a closed request loop. A request sent through the manager
 * reaches Answer, which picks a reply by the request's text, posts it to the window that asked and
 * keeps the event alive; Settle then runs the event loop so that the reply arrives. Tests change
 * the answers through the fixture's public-style fields before acting, and queue dialog answers
 * with Dialog before the step that opens them. Afterwards they read what was sent, shown and
 * confirmed.
 */
#pragma once

// The OTC fund buying window under a test view, with the plug-in object started on a fresh
// program folder (its risk-tip and deployment settings), a scripted central plug-in that
// answers every request as the counter would (the fund list per code, funds, the customer
// risk answer, the agreement, the signings with rising serials, the fund documents and the
// order), scripted dialogs and message boxes. UI thread.
#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Business/Mirelle/OTCTrade/COTCFundBuy.h"
#include "Business/Mirelle/Plugin/CMirelleObject.h"
#include "Business/Mirelle/Suitability/SuitabilityScript.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/PluginTestHost.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace otcbuy_test {

using namespace fundreq_test;

inline constexpr const char* kRiskTips =
    "[RiskTip]\nRiskTipBookType=BOOK\nRiskTipBookVersion=b1\nIsOpenRiskTipBook=1\nSDX_PARAM=SUIT,s1\n"
    "BSD_PARAM=UNSUIT,u1\nRiskTips=read\n";
// Ends with the semicolon that closes the heading row, so a value row can be appended directly.
// Sent alone it is an answer with columns and no rows.
inline constexpr const char* kFundColumns =
    "tacode,ofcode,ofname,nav,status,taname,investmenttype,investmentperiod,exincometype,remark,risklevel,ofprodtype;";

// The central plug-in: the request kit's, with dictionary names that show what was asked and
// the confirmation dialog answered as scripted.
class BuyTestManager final : public ScriptedManager {
public:
    // The pointer returned is into one shared buffer and holds only until the next call. Key "K"
    // with code "1" gives "K:1".
    const char* GetDictItemName(const char* key, const char* code) override
    {
        m_text = std::string(key) + ":" + code;
        return m_text.c_str();
    }
    int ShowConfirmDialog(const char* text, const char* caption, int colour, const char* button) override
    {
        // Recorded before the callback runs, so onConfirm already finds this call in confirms.
        confirms.push_back({text, caption, colour, button});
        if (onConfirm)
            onConfirm();
        return confirmAnswer;
    }
    int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                   void* context) override
    {
        exportName = name;
        // Only the latest export is kept. Cells lie row by row: with 3 columns, row 1 column 2 is
        // at index 1 * 3 + 2 = 5.
        exported.clear();
        for (int row = 0; row < rowCount; ++row)
            for (int column = 0; column < columnCount; ++column)
                exported.push_back(cellText(context, row, column));
        return 1;
    }

    struct Confirm {
        std::string text;
        std::string caption;
        int colour;
        std::string button;
    };
    std::vector<Confirm> confirms;
    int confirmAnswer = 1;
    std::function<void()> onConfirm;
    std::string exportName;
    std::vector<std::string> exported;

private:
    std::string m_text;
};

class OTCFundBuyFixture : public ::testing::Test {
protected:
    // The settings folder, the deployment file and the program folder are in place before the
    // plug-in starts. Answer is hooked up only after that, so requests made during the start get
    // no scripted reply from it.
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Settings"));
        ASSERT_TRUE(WriteSuitabilityDeployment(folder.File("Settings/Deployment.ini")));
        plat::SetProgramFolder(folder.Path());
        StartPlugin(kRiskTips);
        GiveCustomer(manager);
        manager.onSend = [this](const SentRequest& r) { Answer(r); };
        // Values follow kFundColumns by position. 970001 has nav 1.0000, status 1, risklevel 4 and
        // ofprodtype 0; 970002 has nav 1.0236, status 0, risklevel 2 and ofprodtype 1, so the two
        // funds differ in each of these.
        funds["970001"] = std::string(kFundColumns) + "98,970001,新发成长,1.0000,1,演示基金,1,3,1,认购期,4,0;";
        funds["970002"] = std::string(kFundColumns) + "98,970002,稳健债券,1.0236,0,演示基金,2,2,2,开放,2,1;";
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 500);
    }
    // The view goes first, then the plug-in object, and only then the globals and program folder
    // both could still use while closing.
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        view = nullptr;
        if (plugin != nullptr)
            plugin->Uninitialize();  // deletes it
        plugin = nullptr;
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
        plat::SetProgramFolder("");
    }

    // Can be called again within a test to restart the plug-in with other risk-tip settings; the
    // former object is ended first.
    void StartPlugin(const std::string& riskTips)
    {
        if (plugin != nullptr)
            plugin->Uninitialize();  // deletes it
        plugin = nullptr;
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Initialize runs.
        std::ofstream(folder.File("Settings/RiskTipInfo.ini"), std::ios::trunc) << riskTips;
        host.manager = &manager;
        host.appDir = folder.Path();
        plugin = new CMirelleObject;
        ASSERT_EQ(plugin->Initialize(&host), TRUE);
    }

    // The prototype itself serves as the view here. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    COTCFundBuy& Open(bool purchase)
    {
        view = static_cast<COTCFundBuy*>(COTCFundBuy::MakePrototype("", purchase));
        EXPECT_EQ(view->Create(&hostView), TRUE);
        view->MoveWindow(0, 0, 880, 480);
        view->GetWidget()->show();
        return *view;
    }

    // The counter, answering on the next turn of the event loop.
    void Answer(const SentRequest& r)
    {
        std::unique_ptr<Event> event;
        // True only when the request text starts with "FUN=" and the given number, not when these
        // occur further on.
        const auto function = [&r](const char* name) { return r.text.rfind(std::string("FUN=") + name, 0) == 0; };
        if (r.code == RequestKindBinaryDocument) {
            event = FundDocumentEvent(r, firstTrade);
            // The fake clock moves on from a queued task, not while the document request is still
            // being sent.
            later.Post([this] { clock.Advance(100); });
        } else if (r.text == "funds") {
            event = TextAnswer(r.id, r.reply, "410502", fundsAnswer);
        } else if (function("411015")) {
            event = TextAnswer(r.id, r.reply, "411015",
                               "risklevel,investmentperiod,investmenttype,lowriskflag;4,2,1#C2#C3,0;");
        } else if (function("410887")) {
            event = TextAnswer(r.id, r.reply, "410887", "status;1;");
            // The account vanishes before the good status is posted, so the window receives a
            // passing answer with no account left.
            if (dropAccountAfterGate)
                manager.hasAccount = false;
        } else if (function("411018")) {
            // The number is raised before use, so the first signing gets 7001 and the next 7002. A
            // text in badSerial is sent instead and leaves the counter as it was.
            event = TextAnswer(r.id, r.reply, "411018",
                               "risksignsno;" + (badSerial.empty() ? std::to_string(++serial) : badSerial) + ";");
        } else if (function("410810")) {
            const std::string code = Field(r.text, "ofcode");
            const auto found = funds.find(code);
            // A code not in funds still gets an answer, the columns without a row.
            event = TextAnswer(r.id, r.reply, "410810", found != funds.end() ? found->second : kFundColumns);
        } else if (function("410801")) {
            // With answerOrders off the order stays pending: no event is made and nothing is
            // posted.
            if (!answerOrders)
                return;
            event = TextAnswer(r.id, r.reply, "410801", "sno;8001;");
        } else {
            return;
        }
        (void)plat::PostMessage(r.reply, ::WM_KYVERN_EVENT, event->Param(), 0);
        // The message carries only the event's Param(), so the event itself is kept until the
        // fixture is destroyed. Moving the unique_ptr does not move the event.
        events.push_back(std::move(event));
    }
    // A field of a one-row request text.
    static std::string Field(const std::string& text, const std::string& name)
    {
        // The text must contain "TBL_IN=", whose 7 characters are skipped. In "TBL_IN=a,b;1,2;"
        // the names are "a,b" and the values "1,2", so asking for b gives "2".
        const std::size_t table = text.find("TBL_IN=") + 7;
        const std::size_t namesEnd = text.find(';', table);
        const std::size_t valuesEnd = text.find(';', namesEnd + 1);
        std::vector<std::string> names;
        std::vector<std::string> values;
        const auto split = [](const std::string& part, std::vector<std::string>& out) {
            std::size_t start = 0;
            // Empty parts are kept, so names and values stay matched by position: "1,,3" gives
            // "1", "" and "3".
            for (std::size_t comma = part.find(',');; comma = part.find(',', start)) {
                out.push_back(part.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        };
        split(text.substr(table, namesEnd - table), names);
        split(text.substr(namesEnd + 1, valuesEnd - namesEnd - 1), values);
        // Stops at the shorter list; a name that is absent or has no value gives an empty string.
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
            if (names[i] == name)
                return values[i];
        return {};
    }
    // The investor answers the next dialog with answer; its kind (and page) is noted.
    void Dialog(int answer, std::function<void()> during = {})
    {
        // Must be called before the step that opens the dialog. The kind is noted before during
        // runs, so the callback can already look at shown; answer becomes the dialog's result.
        presenter.RunNextDialog([this, answer, during](CDialog& d) {
            shown.push_back(SuitabilityDialogKind(d));
            if (during)
                during();
            return answer;
        });
    }
    // The functions sent, in order (ready-made queries by name, documents by service).
    [[nodiscard]] std::vector<std::string> Sent() const
    {
        std::vector<std::string> out;
        for (const SentRequest& r : manager.sent)
            out.push_back(SentFunction(r));
        return out;
    }
    [[nodiscard]] std::size_t Count(const std::string& function) const
    {
        const std::vector<std::string> sent = Sent();
        return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), function));
    }
    [[nodiscard]] const SentRequest* Last(const std::string& function) const
    {
        // Searches from the newest request back and matches only texts beginning with "FUN=", so
        // ready-made queries such as "funds" are not found here. The result points into
        // manager.sent; read it before more requests are sent.
        for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it)
            if (it->text.rfind("FUN=" + function, 0) == 0)
                return &*it;
        return nullptr;
    }
    // Lets the posted answers arrive.
    void Settle()
    {
        // Several rounds, because handling one answer may send a further request whose answer is
        // posted in turn.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The boxes shown since the last Mark().
    void Mark() { m_mark = presenter.Boxes().size(); }
    [[nodiscard]] std::vector<MessageBoxCall> Boxes() const
    {
        // Copies the boxes from the mark on, so later boxes do not change a list already taken.
        return {presenter.Boxes().begin() + static_cast<std::ptrdiff_t>(m_mark), presenter.Boxes().end()};
    }

    // The cast is unchecked: the id must belong to a control of the type named, and the view must
    // be open.
    template <class Control> Control* Item(int id) const { return static_cast<Control*>(view->GetDlgItem(id)); }
    QLineEdit* Code() const { return Item<QLineEdit>(COTCFundBuy::kCode); }
    QLineEdit* Amount() const { return Item<QLineEdit>(COTCFundBuy::kAmount); }
    QComboBox* Dividend() const { return Item<QComboBox>(COTCFundBuy::kDividend); }
    QPushButton* Submit() const { return Item<QPushButton>(COTCFundBuy::kSubmit); }
    std::string Text(int id) const { return Item<QLineEdit>(id)->text().toStdString(); }

    // Types a listed code and an amount, ready to submit.
    void Fill(const char* code, const char* amount, int dividend = 0)
    {
        Code()->setFocus();
        Code()->clear();
        // Typed key by key so that the window sees each edit as from an investor. Settle lets the
        // fund answer arrive before the amount and dividend are set, so its handling cannot come
        // after them.
        QTest::keyClicks(Code(), code);
        Settle();
        Amount()->setText(amount);
        Dividend()->setCurrentIndex(dividend);
    }
    // Answers the suitability sequence of a fund with the first-trade book and a summary.
    void PassTheDialogs(int count)
    {
        // Each queued entry answers one dialog, so count must match the number the sequence will
        // open.
        for (int i = 0; i < count; ++i)
            Dialog(IDOK);
    }

    TempFolder folder;
    LaterQueue later;
    FakeClockScope clock;
    BuyTestManager manager;
    PluginTestHost host;
    CMirelleObject* plugin = nullptr;
    ScriptedPresenter presenter;
    // Declared before hostView, which is built on it; members are destroyed in reverse order, so
    // the parent outlives the host view.
    CWidgetWnd parent;
    StubHostView hostView{parent};
    COTCFundBuy* view = nullptr;
    std::vector<std::unique_ptr<Event>> events;
    std::vector<std::string> shown;
    std::map<std::string, std::string> funds;
    // Three rows, two of them with moneytype 0 (5000.00 and 250.50) around one with moneytype 1
    // (999.00).
    std::string fundsAnswer = "moneytype,fundavl;0,5000.00;1,999.00;0,250.50;";
    std::string firstTrade = " 1 ";
    unsigned serial = 7000;
    std::string badSerial;  // a signing answered with this text as its serial instead of the next number
    bool answerOrders = true;
    bool dropAccountAfterGate = false;

private:
    std::size_t m_mark = 0;
};

}  // namespace otcbuy_test
