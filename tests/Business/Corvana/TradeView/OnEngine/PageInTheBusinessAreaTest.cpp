// On a real X display (ctest's PageInTheBusinessAreaOnXServer): the OTC fund page shown in the
// trading view's business area on the engine, after a dialog of the view has been placed and
// closed by the program's presenter, as a session has one before its first page (the network-
// voting reminder, an order's confirmation); then another view opened. The screen shows the page,
// and then the title bar, the tree and the new view as they paint. A page paints through OpenGL
// into its top-level window's surface: a window between them with a native window of its own
// (a raster surface) left the whole trading view unpainted from the first page on.
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Business/Mirelle/OTCTrade/COTCFundTips.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace tradeview_test {
namespace {

// A dialog of the trading view that ends itself once it shows.
class CShownOnceDialog final : public CDialog {
public:
    using CDialog::CDialog;

protected:
    bool OnInitDialog() override
    {
        SetWindowText("网络投票提醒");
        GetWidget()->resize(300, 200);
        CallLater([this] { EndDialog(IDCANCEL); });
        return true;
    }
};

// The part of the screen a widget covers, in the screen's pixels.
QImage OnScreen(const QWidget& widget)
{
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the widget paints, children included.
QImage Painted(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of two pictures of one size that are alike.
double Alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += a.pixel(x, y) == b.pixel(x, y) ? 1 : 0;
    return static_cast<double>(same) / (static_cast<double>(a.width()) * a.height());
}

// The red heading of the OTC page, somewhere in the picture.
bool ShowsTheHeading(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                return true;
        }
    return false;
}

class PageInTheBusinessArea : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The page of the program's folder, and what the fund plug-in asks of its host.
        std::filesystem::create_directories(host.appDir + COTCFundTips::kPageFolder);
        std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Plugins/jspage/OTCTips.html",
                                   host.appDir + COTCFundTips::kPageFolder + COTCFundTips::kPageName);
        SetPluginHost(&host);
        SetPluginManager(object->Manager());
        Register("\\股票\\买入", buy);
    }
    void TearDown() override
    {
        TradeViewFixture::TearDown();
        SetPluginManager(nullptr);
        SetPluginHost(nullptr);
    }

    std::shared_ptr<SBusinessLog> buy = std::make_shared<SBusinessLog>();
    COTCFundTips pages;  // the prototype
};

TEST_F(PageInTheBusinessArea, LeavesTheTradingViewPaintedWhenTheNextViewOpens)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    QWidget* view = CWidgetWnd::WidgetOf(tradeView);
    ASSERT_TRUE(xserver::SettleUntil([&] { return view->isVisible() && !OnScreen(*view).isNull(); }));

    // A dialog of the view, placed, shown and closed by the program's own presenter.
    plat::SetPresenter(nullptr);
    CShownOnceDialog reminder(tradeView);
    (void)reminder.DoModal();
    plat::SetPresenter(&presenter);

    tradeView->OpenBusinessWindow("场外基金", &pages);
    ITradeBusiWnd* page = tradeView->ActiveBusinessWnd();
    ASSERT_NE(page, nullptr);
    QWidget* pageWidget = CWidgetWnd::WidgetOf(CWnd::FromHandle(page->GetHwnd()));
    ASSERT_NE(pageWidget, nullptr);
    EXPECT_TRUE(xserver::SettleUntil([&] { return ShowsTheHeading(OnScreen(*pageWidget)); }, 60'000))
        << "the page never showed";

    tradeView->OpenBusinessWindow("买入", prototypes.back().get());
    QWidget* shown = CWidgetWnd::WidgetOf(CWnd::FromHandle(tradeView->ActiveBusinessWnd()->GetHwnd()));
    ASSERT_NE(shown, nullptr);
    // Each part on the screen as the trading view paints it (the new view shows the view's own
    // background through it).
    for (const QWidget* part :
         {static_cast<QWidget*>(tradeView->TitleBar()), static_cast<QWidget*>(tradeView->TreeWnd()), shown}) {
        SCOPED_TRACE(part->metaObject()->className());
        const QRect inView(part->mapTo(view, QPoint(0, 0)), part->size());
        EXPECT_TRUE(xserver::SettleUntil([&] { return Alike(OnScreen(*part), Painted(*view).copy(inView)) > 0.95; }))
            << "on the screen the part is not as it paints";
    }
}

}  // namespace
}  // namespace tradeview_test
