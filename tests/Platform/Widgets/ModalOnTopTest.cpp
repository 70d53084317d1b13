// On a real X display without a window manager (ctest's KeyboardAfterABoxOnXServer): every kind
// of modal window the program runs (the presenter's box and dialog, with an owner or without, a
// dialog a plug-in runs itself, a page's alert box) stands above the window it belongs to from its
// show on, even when the program raises that window as the modal one shows, and takes the keys
// typed, without a click. Keys go through the X server as a keyboard's do. With a window manager,
// none of them stays minimised.
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A dialog as the windows build theirs: Return ends it as its OK.
class OkDialog final : public CDialog {
public:
    using CDialog::CDialog;

protected:
    bool OnInitDialog() override
    {
        SetWindowText("条件单");
        auto* ok = new QPushButton("确定");
        AddControl(IDOK, ok);
        (new QVBoxLayout(GetWidget()))->addWidget(ok);
        return true;
    }
};

struct OnTopCase {
    const char* name;
    // Runs the modal window over owner; true when Return answered it.
    std::function<bool(CWidgetWnd& owner)> run;
};

void PrintTo(const OnTopCase& c, std::ostream* os)
{
    *os << c.name;
}

const OnTopCase kModalKinds[] = {
    {"presenterBox",
     [](CWidgetWnd& owner) {
         return plat::MessageBox(owner.GetSafeHwnd(), "委托已提交", "提示", MB_OKCANCEL) == IDOK;
     }},
    {"presenterDialog",
     [](CWidgetWnd& owner) {
         OkDialog dialog(&owner);
         return dialog.DoModal() == IDOK;
     }},
    // A dialog made without an owner (the settings dialog of the title bar's 系统 menu).
    {"ownerlessDialog",
     [](CWidgetWnd&) {
         OkDialog dialog(nullptr);
         return dialog.DoModal() == IDOK;
     }},
    // A plug-in's own dialog, run by Qt rather than the presenter; its window made before the
    // show, as the program makes a dialog's window to place it.
    {"pluginsOwnDialog",
     [](CWidgetWnd& owner) {
         QDialog dialog(owner.GetWidget());
         auto* field = new QLineEdit;
         auto* ok = new QPushButton(QStringLiteral("确定"));
         ok->setDefault(true);
         QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
         auto* layout = new QVBoxLayout(&dialog);
         layout->addWidget(field);
         layout->addWidget(ok);
         dialog.createWinId();
         return dialog.exec() == QDialog::Accepted;
     }},
    // What the browser control shows for a page's alert: Qt's box over the page, run by Qt.
    {"pagesAlertBox",
     [](CWidgetWnd& owner) {
         QMessageBox box(QMessageBox::Information, QStringLiteral("来自网页的消息"),
                         QStringLiteral("请先阅读风险揭示书"), QMessageBox::Ok | QMessageBox::Cancel,
                         owner.GetWidget());
         box.setDefaultButton(QMessageBox::Ok);
         return box.exec() == QMessageBox::Ok;
     }},
};

class ModalWindowOnTop : public ::testing::TestWithParam<OnTopCase> {};

TEST_P(ModalWindowOnTop, StandsAboveItsOwnerFromItsShowAndTakesKeysWithoutAClick)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    // A window manager keeps a dialog above its owner itself, and stacks frames, not windows.
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr)
        GTEST_SKIP() << "without a window manager only";
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    window.GetWidget()->setGeometry(100, 100, 500, 300);
    window.GetWidget()->show();
    ASSERT_TRUE(xserver::SettleUntil([&] { return window.GetWidget()->windowHandle()->isExposed(); }));

    bool onTop = false;
    bool hadKeyboard = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !modal->windowHandle()->isExposed())
            return;
        look.stop();
        // The program raises the window the modal one belongs to as that shows (a download's
        // progress, the market-data client's request, the dialog's own code sending itself back).
        window.GetWidget()->raise();
        onTop = xserver::SettleUntil([&] { return xserver::StandsAbove(modal, window.GetWidget()); }, 3000);
        hadKeyboard = xserver::SettleUntil([&] { return xserver::HasKeyboard(modal); }, 3000);
        xserver::Type(QStringLiteral("\n"));
        // A modal window the key never reached is closed, so that the test ends and reports it.
        QTimer::singleShot(3000, modal, [modal] { modal->close(); });
    });
    look.start(20);
    const bool answered = GetParam().run(window);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(hadKeyboard);
    EXPECT_TRUE(answered) << "Return did not reach the modal window";
    window.DestroyWindow();
}

// With a window manager (ctest's KeyboardAfterABoxWithAWindowManager): the modal window minimised
// on its own, as the minimise button of its frame does, comes back at once, with the window it
// blocks: it never stays iconic while that one waits for it.
TEST_P(ModalWindowOnTop, ComesBackWhenMinimisedWhileItsOwnerWaits)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") == nullptr)
        GTEST_SKIP() << "with a window manager only: nothing else minimises a window";
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    window.GetWidget()->setGeometry(100, 100, 500, 300);
    window.GetWidget()->show();
    ASSERT_TRUE(xserver::SettleUntil([&] { return window.GetWidget()->windowHandle()->isExposed(); }));

    bool minimised = false;
    bool restored = false;
    bool ownerShown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !modal->windowHandle()->isExposed())
            return;
        look.stop();
        const unsigned long id = xserver::WindowOf(modal);
        xserver::CWmStateWatch watch(id);
        xserver::Iconify(id);
        // The window manager has acted once the window's state changed.
        minimised = xserver::SettleUntil([&] { return watch.Changes() > 0; }, 5000);
        restored =
            minimised && xserver::SettleUntil(
                             [&] { return modal != nullptr && !modal->isMinimized() && !xserver::IsIconic(id); }, 5000);
        ownerShown = !xserver::IsIconic(xserver::WindowOf(window.GetWidget()));
        if (modal != nullptr)
            modal->close();
    });
    look.start(20);
    (void)GetParam().run(window);
    EXPECT_TRUE(minimised) << "the window manager did not minimise the modal window";
    EXPECT_TRUE(restored) << "the modal window stayed iconic";
    EXPECT_TRUE(ownerShown);
    window.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModalWindowOnTop, ::testing::ValuesIn(kModalKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
