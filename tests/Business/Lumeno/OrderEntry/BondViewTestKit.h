/*
 * Puts a bond order view into a shown parent window and plays both the host and the server for it.
 * BondViewScope installs its manager, makes the view from a path and takes both down again.
 * Whatever the view sends is logged in manager.sent; the answer helpers look up the latest
 * matching request there and send the reply to the view's window under the same id, so an answer
 * has to come after its request. Choose strings these steps together for one bond, whose row SBond
 * writes, and RequestField reads a sent request back.
 */
#pragma once

// What the bond order windows' tests share: the central plug-in as the views see it (the
// scripted manager with a recording price panel, price formats, the confirmation's answer and
// the system status), a shown parent window, a view of one mode made in it, and the answers a
// session gets, delivered through the view's "WM_KYVERN_EVENT".
#include "Business/Lumeno/LumenoTestKit.h"
#include "Business/Lumeno/OrderEntry/CBondTradeView.h"
#include "Business/Lumeno/OrderEntry/CMarginTradingRepurchaseView.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/WindowMessages.h"
#include "support/RecordingPricePanel.h"
#include "support/ScriptedPresenter.h"

#include <QLineEdit>

namespace bond_view_test {

using namespace lumeno_test;

class BondViewManager final : public LumenoTestManager {
public:
    IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd* owner) override
    {
        // A null panel is the host's way of offering none; the view then has its form alone.
        if (!offerPanel)
            return nullptr;
        // The manager keeps the bare pointer for the tests to read and does not delete the panel.
        panel = new RecordingPricePanel(static_cast<CWnd*>(owner->QueryInterface(0)));
        return panel;
    }
    // SBond's default unit of 1 gives three decimals, hence prices such as "100.500" in the tests.
    std::string GetPriceFormat(int priceUnit) override { return priceUnit < 10 ? "%.3f" : "%.2f"; }
    int ShowConfirmDialog(const char* text, const char* caption, int colour, const char* button) override
    {
        confirms.push_back({text, caption, colour, button});
        return confirmAnswer;
    }
    SSystemStatusInfo* GetSystemStatus() override { return &status; }
    // Which login record of the account filled each head, in order (-1: none of them).
    void FillRequestHeader(char*, const void* loginRecord) override
    {
        // The record is recognised by its address, so a copy with the same content would be logged
        // as -1.
        int index = -1;
        for (int i = 0; i < Account().RecordCount(); ++i)
            if (Account().LoginRecordBytes(i).data() == loginRecord)
                index = i;
        headsFilled.push_back(index);
    }

    // The last text request of function, else null.
    [[nodiscard]] const SentRequest* Last(const std::string& function) const
    {
        // Searches from the newest request back. The "&" after the function keeps a longer name
        // with the same beginning from matching; a request whose whole text is the name, such as
        // "funds", counts too.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->text.rfind("FUN=" + function + "&", 0) == 0 || it->text == function)
                return &*it;
        return nullptr;
    }
    [[nodiscard]] std::size_t Count(const std::string& function) const
    {
        std::size_t count = 0;
        for (const SentRequest& request : sent)
            count += request.text.rfind("FUN=" + function + "&", 0) == 0 || request.text == function ? 1 : 0;
        return count;
    }
    // Quote requests are told by their kind, not by their text.
    [[nodiscard]] std::size_t QuoteCount() const
    {
        std::size_t count = 0;
        for (const SentRequest& request : sent)
            count += request.code == RequestKindQuote ? 1 : 0;
        return count;
    }

    struct SConfirm {
        std::string text;
        std::string caption;
        int colour;
        std::string button;
    };
    RecordingPricePanel* panel = nullptr;
    bool offerPanel = true;
    // 1 confirms the order; the tests use 0 and 2 for an order that is not to be sent.
    int confirmAnswer = 1;
    std::vector<SConfirm> confirms;
    std::vector<int> headsFilled;
    SSystemStatusInfo status = [] {
        SSystemStatusInfo normal{};
        normal.status = '0';
        return normal;
    }();
};

// A field of a text request's first row ("FUN=f&TBL_IN=a,b;1,2;"); "<missing>" without one.
inline std::string RequestField(const std::string& text, const std::string& field)
{
    const std::size_t table = text.find("&TBL_IN=");
    if (table == std::string::npos)
        return "<missing>";
    // Keeps empty parts, so "1,,3" gives three values and the values stay in step with the names.
    auto split = [](const std::string& line) {
        std::vector<std::string> parts(1);
        for (const char c : line) {
            if (c == ',')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        return parts;
    };
    // In "FUN=f&TBL_IN=a,b;1,2;" the names are "a,b" and the values "1,2", so field b gives "2".
    // The 8 is the length of "&TBL_IN=".
    const std::size_t headerEnd = text.find(';', table);
    const std::size_t rowEnd = text.find(';', headerEnd + 1);
    const std::vector<std::string> names = split(text.substr(table + 8, headerEnd - table - 8));
    const std::vector<std::string> values = split(text.substr(headerEnd + 1, rowEnd - headerEnd - 1));
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == field)
            return values[i];
    return "<missing>";
}

// A security row of the 410203 answer.
struct SBond {
    std::string market = "1";
    std::string code = "019547";
    std::string stktype = "2";
    std::string buyunit = "10";
    std::string priceunit = "1";
    std::string name = "国债1909";

    // The order has to match Header. The three fixed numbers at the end are the upper and lower
    // price limits and the bond's interest.
    [[nodiscard]] std::string Row() const
    {
        return market + "," + code + ",简称," + name + "," + stktype + "," + priceunit + "," + buyunit +
               ",101.5,98.5,1.25;";
    }
    static std::string Header()
    {
        return "market,stkcode,stkname,stkfullname,stktype,priceunit,buyunit,maxrisevalue,maxdownvalue,bondintr;";
    }
};

using ::QuoteBytes;

// A view of the mode of path, made in a shown parent, with the plug-in's manager set.
class BondViewScope {
public:
    explicit BondViewScope(const char* path, bool offerPanel = true)
    {
        manager.offerPanel = offerPanel;
        SetPluginManager(&manager);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(900, 420);
        parent.GetWidget()->show();
        // A path that the first class does not take gives null, and the repo class is asked
        // instead.
        ITradeBusiWnd* prototype = CBondTradeView::MakePrototype(path, true);
        if (prototype == nullptr)
            prototype = CMarginTradingRepurchaseView::MakePrototype(path, true);
        // QueryInterface hands out an untyped pointer to the CWnd part, so the cast goes to CWnd
        // first and from there down to the view.
        view = static_cast<CBondOrderView*>(static_cast<CWnd*>(prototype->NewInstance()->QueryInterface(0)));
        prototype->Close();
        created = view->CreateUnder(&parent) != FALSE;
    }
    ~BondViewScope()
    {
        // Closed while the manager is still set and the parent window still exists.
        view->Close();
        SetPluginManager(nullptr);
    }

    // The cast is unchecked: T must be a class the control really has.
    template <class T = QLineEdit> [[nodiscard]] T* Item(int id) const { return static_cast<T*>(view->GetDlgItem(id)); }
    [[nodiscard]] std::string Text(int id) const { return view->GetDlgItemText(id); }
    [[nodiscard]] HWND Hwnd() const { return view->GetSafeHwnd(); }
    // SendMessage returns after the view has handled the event, so results can be checked right
    // away.
    void Deliver(const Event& event) const { (void)plat::SendMessage(Hwnd(), ::WM_KYVERN_EVENT, event.Param(), 0); }
    void Answer(const std::string& function, const std::string& table) const
    {
        const SentRequest* request = manager.Last(function);
        ASSERT_NE(request, nullptr) << function;
        Deliver(*TextAnswer(request->id, Hwnd(), function, table));
    }
    void AnswerQuote(const std::vector<BYTE>& bytes) const
    {
        // Takes the id of the last quote request; 0 stays if there was none.
        unsigned id = 0;
        for (const SentRequest& request : manager.sent)
            if (request.code == RequestKindQuote)
                id = request.id;
        Deliver(Event(KyvernEventAnswer, id, Hwnd(), 502, bytes));
    }
    // Types a code whose lookup answers with bond (one row), then quotes it.
    void Choose(const SBond& bond, const std::vector<BYTE>& quote = QuoteBytes(100.5f, 100.2f, 100.3f, 100.0f)) const
    {
        // Entering the whole code sends the lookup that the next line answers, and that answer in
        // turn leads to the quote request.
        Item(1001)->setText(QString::fromStdString(bond.code));
        Answer("410203", SBond::Header() + bond.Row());
        AnswerQuote(quote);
    }
    void AnswerMaximum(int maximum) const { Answer("410410", "maxstkqty;" + std::to_string(maximum) + ";"); }

    BondViewManager manager;
    ScriptedPresenter presenter;
    CWidgetWnd parent;
    CBondOrderView* view = nullptr;
    bool created = false;
};

}  // namespace bond_view_test
