#pragma once

// What the tests of the bond windows built around one answer list share: the central plug-in as
// they see it (the order views' scripted manager), a shown parent window, one window made in it
// with the columns of its layout path, and the answers of a session delivered through the
// window's "WM_KYVERN_EVENT".
#include "Business/Lumeno/Display/CBondListWindow.h"
#include "Business/Lumeno/OrderEntry/BondViewTestKit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

namespace bond_list_test {

using namespace bond_view_test;

// Today's issues: two new stocks, a convertible ("8") and an exchangeable ("t") bond open to
// subscription, and a bond listed only as closed (chkmktvalueflag "1").
inline const std::string kIssues =
    "market,stkcode,stkname,stkfullname,stktype,fixprice,minqty,maxqty,chkmktvalueflag,issuetype;"
    "1,732001,沪新,沪市新股,0,9.88,1000,12000,1,0;"
    "0,123001,转债A,测试转债A,8,100.00,10,1000,0,0;"
    "0,301001,创业,创业新股,J,15.60,500,20000,1,0;"
    "1,132001,交换B,测试交换债B,t,100.00,10,2000,0,1;"
    "1,113999,停申,,8,100.00,10,1000,1,0;";

inline SListColItem Column(const char* key, const char* title)
{
    SListColItem item;
    item.key = key;
    item.title = title;
    item.width = 80;
    return item;
}

template <class View> class BondListScope {
public:
    BondListScope(const char* path, std::vector<SListColItem> columns, std::unique_ptr<View> made)
    {
        manager.layouts[path].items = std::move(columns);
        SetPluginManager(&manager);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(900, 520);
        parent.GetWidget()->show();
        view = made.release();
        created = view->CreateUnder(&parent) != FALSE;
    }
    ~BondListScope()
    {
        view->Close();
        SetPluginManager(nullptr);
    }

    template <class T = QLineEdit> [[nodiscard]] T* Item(int id) const { return static_cast<T*>(view->GetDlgItem(id)); }
    [[nodiscard]] std::string Text(int id) const { return view->GetDlgItemText(id); }
    void Click(int id) const { Item<QAbstractButton>(id)->click(); }
    [[nodiscard]] HWND Hwnd() const { return view->GetSafeHwnd(); }
    [[nodiscard]] CMgListCtrlBase* List() const { return view->AnswerList().List(); }
    void Deliver(const Event& event) const { (void)plat::SendMessage(Hwnd(), ::WM_KYVERN_EVENT, event.Param(), 0); }
    void Answer(const std::string& function, const std::string& table) const
    {
        const SentRequest* request = manager.Last(function);
        ASSERT_NE(request, nullptr) << function;
        Deliver(*TextAnswer(request->id, Hwnd(), function, table));
    }
    void AnswerIssues(const std::string& table = kIssues) const { Answer("411549", table); }
    void AnswerFunds(const std::string& table) const
    {
        Deliver(*TextAnswer(manager.Last("funds")->id, Hwnd(), "410502", table));
    }
    // The listed rows' texts of a column, in list order.
    [[nodiscard]] std::vector<std::string> ColumnTexts(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            texts.push_back(List()->GetItemText(row, column));
        return texts;
    }

    BondViewManager manager;
    ScriptedPresenter presenter;
    CWidgetWnd parent;
    View* view = nullptr;
    bool created = false;
};

}  // namespace bond_list_test
