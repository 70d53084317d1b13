// On a real X display, with a window manager and without one (ctest's KeyboardAfterABoxOnXServer
// and KeyboardAfterABoxWithAWindowManager): after the program's presenter closes a box or a
// dialog, the keys the investor types reach the field that had the keyboard, and then the field
// the investor clicks. Keys and clicks go through the X server as a keyboard's and a mouse's do,
// so a keyboard left with no window of the program is seen as lost keys.
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A dialog as the windows build theirs: Return ends it as its OK.
class ReturnDialog final : public CDialog {
public:
    using CDialog::CDialog;

protected:
    bool OnInitDialog() override
    {
        SetWindowText("委托确认");
        auto* ok = new QPushButton("确定");
        AddControl(IDOK, ok);
        (new QVBoxLayout(GetWidget()))->addWidget(ok);
        return true;
    }
};

// Presses Return as soon as the modal window that opened has the keyboard; closes it as a mouse
// would where it never gets the keyboard, so that the test goes on and reports that.
class ReturnWhenItHasTheKeyboard {
public:
    ReturnWhenItHasTheKeyboard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible())
                return;
            if (xserver::HasKeyboard(modal)) {
                m_timer.stop();
                xserver::Type(QStringLiteral("\n"));
                return;
            }
            if (++m_ticks > kMostTicks) {
                m_timer.stop();
                m_hadNoKeyboard = true;
                modal->close();
            }
        });
        m_timer.start(20);
    }
    [[nodiscard]] bool HadTheKeyboard() const { return !m_hadNoKeyboard; }

private:
    static constexpr int kMostTicks = 250;  // 5 s: only a broken test waits that long
    QTimer m_timer;
    int m_ticks = 0;
    bool m_hadNoKeyboard = false;
};

struct ModalCase {
    const char* name;
    std::function<void(CWidgetWnd& owner)> run;
};

void PrintTo(const ModalCase& c, std::ostream* os)
{
    *os << c.name;
}

const ModalCase kModals[] = {
    // The unlock box after a wrong password, the bank transfer's retry: a box over the window.
    {"box",
     [](CWidgetWnd& owner) { (void)plat::MessageBox(owner.GetSafeHwnd(), "密码错误，请重新输入！", "提示", MB_OK); }},
    {"dialog",
     [](CWidgetWnd& owner) {
         ReturnDialog dialog(&owner);
         (void)dialog.DoModal();
     }},
};

class KeyboardAfterABox : public ::testing::TestWithParam<ModalCase> {};

TEST_P(KeyboardAfterABox, TypedKeysReachTheFieldThatHadThemAndTheOneClicked)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    const bool framed = std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr;
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    auto* code = new QLineEdit;
    auto* quantity = new QLineEdit;
    auto* layout = new QVBoxLayout(window.GetWidget());
    layout->addWidget(code);
    layout->addWidget(quantity);
    window.GetWidget()->setGeometry(100, 100, 400, 160);
    window.GetWidget()->show();
    if (framed)
        ASSERT_TRUE(xserver::SettleUntil([&] {
            return window.GetWidget()->frameGeometry() != window.GetWidget()->geometry();
        })) << "the window manager framed no window";

    xserver::Click(code, code->rect().center());
    ASSERT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(window.GetWidget()) && code->hasFocus(); }));
    xserver::Type(QStringLiteral("60"));
    ASSERT_TRUE(xserver::SettleUntil([&] { return code->text() == QStringLiteral("60"); }));

    ReturnWhenItHasTheKeyboard answer;
    GetParam().run(window);
    EXPECT_TRUE(answer.HadTheKeyboard());

    // The window gets the keyboard back (a window manager's answer to the program's request comes
    // a moment later), and the investor goes on typing into the field.
    EXPECT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(window.GetWidget()); }));
    xserver::Type(QStringLiteral("0000"));
    EXPECT_TRUE(xserver::SettleUntil([&] { return code->text() == QStringLiteral("600000"); }))
        << code->text().toStdString();
    xserver::Click(quantity, quantity->rect().center());
    EXPECT_TRUE(xserver::SettleUntil([&] { return quantity->hasFocus(); }));
    xserver::Type(QStringLiteral("100"));
    EXPECT_TRUE(xserver::SettleUntil([&] { return quantity->text() == QStringLiteral("100"); }))
        << quantity->text().toStdString();
    window.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(KeyboardAfterABox, KeyboardAfterABox, ::testing::ValuesIn(kModals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
