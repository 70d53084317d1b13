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

// Shows the window (with a window manager, until it is framed), and the investor clicks into
// field and types text there.
void ShowAndTypeInto(CWidgetWnd& window, QLineEdit* field, const QString& text)
{
    window.GetWidget()->setGeometry(100, 100, 400, 160);
    window.GetWidget()->show();
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr) {
        ASSERT_TRUE(xserver::SettleUntil([&] {
            return window.GetWidget()->frameGeometry() != window.GetWidget()->geometry();
        })) << "the window manager framed no window";
    }
    xserver::Click(field, field->rect().center());
    ASSERT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(window.GetWidget()) && field->hasFocus(); }));
    xserver::Type(text);
    ASSERT_TRUE(xserver::SettleUntil([&] { return field->text() == text; }));
}

class KeyboardAfterABox : public ::testing::TestWithParam<ModalCase> {};

TEST_P(KeyboardAfterABox, TypedKeysReachTheFieldThatHadThemAndTheOneClicked)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    auto* code = new QLineEdit;
    auto* quantity = new QLineEdit;
    auto* layout = new QVBoxLayout(window.GetWidget());
    layout->addWidget(code);
    layout->addWidget(quantity);
    ShowAndTypeInto(window, code, QStringLiteral("60"));
    if (HasFatalFailure())
        return;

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
        << "quantity " << quantity->text().toStdString() << ", code " << code->text().toStdString();
    window.DestroyWindow();
}

// A refusal as an order window gives it: the investor types a quantity, clicks the window's
// submit button, which takes the keyboard and is disabled while its press runs (Qt moves the
// keyboard on to the next control), and the refusal box comes. After the box the digits the
// investor types go on into the quantity, not into a button.
TEST(KeyboardAfterARefusal, TypedDigitsLandInTheFieldTypedIntoBeforeTheSubmitPress)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    auto* quantity = new QLineEdit;
    auto* submit = new QPushButton("申购");
    auto* clear = new QPushButton("重填");
    auto* layout = new QVBoxLayout(window.GetWidget());
    layout->addWidget(quantity);
    layout->addWidget(submit);
    layout->addWidget(clear);
    bool pressed = false;
    QObject::connect(submit, &QPushButton::clicked, [&] {
        pressed = true;
        submit->setEnabled(false);
        (void)plat::MessageBox(window.GetSafeHwnd(), "申购数量不能大于最大可申数量！", "提示", MB_OK);
        submit->setEnabled(true);
    });
    ShowAndTypeInto(window, quantity, QStringLiteral("99"));
    if (HasFatalFailure())
        return;

    ReturnWhenItHasTheKeyboard answer;
    xserver::Click(submit, submit->rect().center());
    // The box runs inside the click; once the click is over, it has been answered.
    ASSERT_TRUE(xserver::SettleUntil([&] { return pressed && submit->isEnabled(); })) << "the press never came";
    EXPECT_TRUE(answer.HadTheKeyboard());

    EXPECT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(window.GetWidget()); }));
    xserver::Type(QStringLiteral("100"));
    EXPECT_TRUE(xserver::SettleUntil([&] { return quantity->text() == QStringLiteral("99100"); }))
        << quantity->text().toStdString();
    window.DestroyWindow();
}

// Without a window manager: a box over its owner, whose owner is raised (as a program path may raise the main window
// while a box is up) and then clicked by the investor: the box is on top of its owner with the
// keyboard, so that the investor can answer it and the program answers again.
TEST(ModalBox, ComesBackAboveItsOwnerWhenTheOwnerIsRaisedAndClicked)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    // A window manager keeps the box above its owner itself, and stacks frames, not windows.
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr)
        GTEST_SKIP() << "without a window manager only";
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    auto* code = new QLineEdit;
    (new QVBoxLayout(window.GetWidget()))->addWidget(code);
    window.GetWidget()->setGeometry(100, 100, 500, 300);
    window.GetWidget()->show();
    xserver::Click(code, code->rect().center());
    ASSERT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(window.GetWidget()) && code->hasFocus(); }));

    bool backOnTop = false;
    bool keyboardBack = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible() || !xserver::HasKeyboard(box))
            return;
        look.stop();
        window.GetWidget()->raise();
        (void)xserver::SettleUntil([] { return true; });
        xserver::Click(window.GetWidget(), QPoint(10, 280));
        backOnTop = xserver::SettleUntil([&] { return xserver::StandsAbove(box, window.GetWidget()); });
        keyboardBack = xserver::SettleUntil([&] { return xserver::HasKeyboard(box); });
        xserver::Type(QStringLiteral("\n"));
        // A box that never came back is closed, so that the test ends and reports it.
        QTimer::singleShot(2000, box, [box] { box->close(); });
    });
    look.start(20);
    (void)plat::MessageBox(window.GetSafeHwnd(), "已提交", "提示", MB_OK);
    EXPECT_TRUE(backOnTop);
    EXPECT_TRUE(keyboardBack);
    // The program answers: the field takes the keys again.
    EXPECT_TRUE(xserver::SettleUntil([&] { return xserver::HasKeyboard(window.GetWidget()); }));
    xserver::Type(QStringLiteral("600000"));
    EXPECT_TRUE(xserver::SettleUntil([&] { return code->text() == QStringLiteral("600000"); }))
        << code->text().toStdString();
    window.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(KeyboardAfterABox, KeyboardAfterABox, ::testing::ValuesIn(kModals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
