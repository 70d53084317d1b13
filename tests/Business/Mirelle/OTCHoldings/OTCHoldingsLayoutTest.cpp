// The three order forms at 96 and 120 dpi: every control of the form shown whole inside the
// window, no two overlapping, and the list below the hint filling the rest. With
// CALVOX_SHOT_DIR set the windows are also saved as pictures there.
#include "Business/Mirelle/OTCHoldings/CFundConvertView.h"
#include "Business/Mirelle/OTCHoldings/CFundRedeemWnd.h"
#include "Business/Mirelle/OTCHoldings/CSetSharesTypeView.h"
#include "Business/Mirelle/OTCHoldings/OTCHoldingsFixture.h"
#include "support/DpiHostScope.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Adds one layout check to the holdings fixture, shared by the three forms. The view is a template
// parameter, so inherited members need this-> to be found.
template <typename View> class OTCHoldingsLayout : public OTCHoldingsFixture<View> {
protected:
    using TypeParam = View;
    void CheckLayout();
};

template <typename View> void OTCHoldingsLayout<View>::CheckLayout()
{
    for (const int dpi : {96, 120}) {
        DpiHostScope host(dpi);
        // The window of the 96 dpi pass is closed before the form is built anew under 120 dpi; on
        // the first pass there is none.
        if (this->view != nullptr)
            this->view->Close();
        this->OpenForm();
        this->GiveHoldings();
        QWidget* window = this->view->GetWidget();
        // The size grows with the dpi: 900 by 500 at 96 becomes 1125 by 625 at 120.
        this->view->MoveWindow(0, 0, 900 * dpi / 96, 500 * dpi / 96);
        // A child of a hidden parent does not count as visible in Qt. Without this the loop below
        // would collect no controls and its checks would pass on nothing.
        this->parent.GetWidget()->show();
        window->show();
        QCoreApplication::processEvents();
        std::vector<QWidget*> controls;
        // Ids without a control give null and are skipped. The list is left out because it has its
        // own checks below.
        for (int id = 11000; id < 11200; ++id) {
            QWidget* control = this->view->GetDlgItem(id);
            if (control != nullptr && control->isVisible() && id != COTCHoldingsView::kList)
                controls.push_back(control);
        }
        // Positions are mapped to the window, so controls with different parents can be compared.
        const auto placed = [window](QWidget* control) {
            return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
        };
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QRect rect = placed(controls[i]);
            EXPECT_TRUE(window->rect().contains(rect)) << dpi << " " << controls[i]->metaObject()->className();
            // A control narrower than its minimum hint would have its content cut even if it
            // overlaps nothing.
            EXPECT_GE(rect.width(), controls[i]->minimumSizeHint().width()) << dpi << " " << i;
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(rect.intersects(placed(controls[j])))
                    << dpi << " " << controls[i]->objectName().toStdString() << i << " and " << j;
        }
        const QRect list = placed(this->view->List());
        // QRect's bottom is top + height - 1, so a list starting on the very next pixel passes,
        // and one reaching the window's edge ends at height - 1.
        EXPECT_GT(list.top(), placed(this->view->GetDlgItem(COTCHoldingsView::kPickHint)).bottom());
        EXPECT_EQ(list.bottom(), window->height() - 1);
        EXPECT_GT(list.height(), 100 * dpi / 96);
        if (const char* folder = std::getenv("CALVOX_SHOT_DIR")) {
            EXPECT_TRUE(
                window->grab().save(QString("%1/form%2-%3.png").arg(folder).arg(TypeParam::kForm.formId).arg(dpi)));
        }
    }
}

using RedeemLayout = OTCHoldingsLayout<CFundRedeemWnd>;
using ConvertLayout = OTCHoldingsLayout<CFundConvertView>;
using DividendLayout = OTCHoldingsLayout<CSetSharesTypeView>;

// TEST_F builds a class name from the fixture's name, so it needs the alias rather than the
// template with its argument.
TEST_F(RedeemLayout, TheFormsControlsStandApartAboveTheList)
{
    this->CheckLayout();
}

TEST_F(ConvertLayout, TheFormsControlsStandApartAboveTheList)
{
    this->CheckLayout();
}

TEST_F(DividendLayout, TheFormsControlsStandApartAboveTheList)
{
    this->CheckLayout();
}

}  // namespace
