// The customer forms and the signing view at 96 and 120 dpi: every shown control whole inside
// the window and none over another; the signing panel's boxes end at the right edge, its first
// line stands as far below the top as it is high, and the list keeps to its left. With
// CALVOX_SHOT_DIR set the windows, and the contract dialog over the signing view, are also saved
// as pictures there.
#include "Business/Mirelle/Customer/CFundOpenAccount.h"
#include "Business/Mirelle/Customer/CModifyCustInfoView.h"
#include "Business/Mirelle/Customer/CustomerFormFixture.h"
#include "Business/Mirelle/EContract/CECSignView.h"
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"
#include "Platform/Widgets/CDialog.h"
#include "support/DpiHostScope.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Controls of the forms and the panel; the list is checked on its own.
constexpr int kFirstId = 1;
constexpr int kLastId = 21010;

template <typename View> class CustomerLayout : public CustomerFormFixture<View> {
protected:
    using Base = CustomerFormFixture<View>;

    void OpenAt(int dpi)
    {
        if (this->view != nullptr)
            this->view->Close();
        this->view = nullptr;
        this->manager.fundListText =
            "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;960001,演示债券型基金0001,电子合同,;";
        this->manager.documents["960001#0"] = "https://docs.example/960001/risk.pdf";
        this->GiveLayout(CECSignView::kColumnPath, {"ofcode", "ofname", "statusexplan"});
        this->Open(new View);
        this->Answer("410321", kCustomer);
        this->view->MoveWindow(0, 0, 900 * dpi / 96, 500 * dpi / 96);
        this->parent.GetWidget()->show();
        this->view->GetWidget()->show();
        QCoreApplication::processEvents();
    }
    [[nodiscard]] QRect Placed(QWidget* control) const
    {
        return QRect(control->mapTo(this->view->GetWidget(), QPoint(0, 0)), control->size());
    }
    void CheckControls(int dpi, const char* name)
    {
        QWidget* window = this->view->GetWidget();
        std::vector<QWidget*> controls;
        for (int id = kFirstId; id <= kLastId; ++id) {
            QWidget* control = this->view->GetDlgItem(id);
            if (control != nullptr && control->isVisibleTo(window) && id != CECSignView::kList)
                controls.push_back(control);
        }
        EXPECT_GE(controls.size(), 3u);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QRect rect = Placed(controls[i]);
            EXPECT_TRUE(window->rect().contains(rect)) << dpi << " " << i;
            EXPECT_GE(rect.width(), controls[i]->minimumSizeHint().width()) << dpi << " " << i;
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(rect.intersects(Placed(controls[j]))) << dpi << " " << i << " and " << j;
        }
        Save(window, name, dpi);
    }
    static void Save(QWidget* widget, const char* name, int dpi)
    {
        if (const char* folder = std::getenv("CALVOX_SHOT_DIR")) {
            EXPECT_TRUE(widget->grab().save(QString("%1/%2-%3.png").arg(folder).arg(name).arg(dpi)));
        }
    }
};

using OpenAccountLayout = CustomerLayout<CFundOpenAccount>;
using ModifyLayout = CustomerLayout<CModifyCustInfoView>;
using SignLayout = CustomerLayout<CECSignView>;

TEST_F(OpenAccountLayout, ControlsStandWholeAndApart)
{
    for (const int dpi : {96, 120}) {
        DpiHostScope host(dpi);
        OpenAt(dpi);
        Answer("417416", "tacode,taname;12345678901,长号基金管理有限公司;");
        CheckControls(dpi, "form115");
    }
}

TEST_F(ModifyLayout, ControlsStandWholeAndApart)
{
    for (const int dpi : {96, 120}) {
        DpiHostScope host(dpi);
        OpenAt(dpi);
        CheckControls(dpi, "form11016");
    }
}

TEST_F(SignLayout, ThePanelStandsRightOfTheListAtTheRightEdge)
{
    for (const int dpi : {96, 120}) {
        DpiHostScope host(dpi);
        OpenAt(dpi);
        Answer("410888", "fundcode,dealflag;960001,1;");
        (void)view->List()->SelectRow(0);
        QCoreApplication::processEvents();
        CheckControls(dpi, "form11011");
        QWidget* window = view->GetWidget();
        const QRect box = Placed(view->GetDlgItem(CECSignView::kFirstBox));
        const QRect order = Placed(view->GetDlgItem(CECSignView::kReadOrder));
        EXPECT_EQ(box.right(), window->width() - 1) << dpi;
        EXPECT_EQ(order.top(), order.height()) << dpi;
        const QRect list = Placed(view->List());
        EXPECT_EQ(list, CECSignView::ListRect(window->size(), dpi));
        for (int id = CECSignView::kFirstBox; id < CECSignView::kFirstStep + CECSignView::kStepCount; ++id)
            EXPECT_FALSE(list.intersects(Placed(view->GetDlgItem(id)))) << dpi << " " << id;
        // The customer's confirmation and the first document over the view, as the investor
        // meets them.
        for (const auto& [step, name] : {std::pair{0, "dialog11014"}, std::pair{1, "dialog11015"}}) {
            presenter.RunNextDialog([dpi, name = name](CDialog& dialog) {
                dialog.GetWidget()->show();
                QCoreApplication::processEvents();
                Save(dialog.GetWidget(), name, dpi);
                return IDOK;
            });
            Click(CECSignView::kFirstLink + step);
        }
        EXPECT_EQ(view->IsDlgButtonChecked(CECSignView::kFirstBox + 1), BST_CHECKED) << dpi;
    }
}

}  // namespace
