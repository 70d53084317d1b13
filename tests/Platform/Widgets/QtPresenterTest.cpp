// The program's own presenter, with no script installed: a real box and a real modal dialog
// on the offscreen screen, found and answered the way a user does (keys, a button's click).
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr int kCodeEdit = 1001;
constexpr const char* kDialogTitle = "输入代码";

// Runs act on the first shown top-level widget that find accepts, from inside the modal run.
class WhenShown {
public:
    WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, find = std::move(find), act = std::move(act)] {
            QWidget* shown = find();
            if (shown == nullptr)
                return;
            m_timer.stop();
            act(shown);
        });
        m_timer.start(1);
    }

private:
    QTimer m_timer;
};

QWidget* ShownDialogTitled(const char* title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8(title))
            return w;
    return nullptr;
}

// A dialog as the windows build theirs: a typed member per control, a click is a call.
class CodeDialog final : public CDialog {
public:
    std::string accepted;

protected:
    bool OnInitDialog() override
    {
        SetWindowText(kDialogTitle);
        m_code = new QLineEdit;
        AddControl(kCodeEdit, m_code);
        auto* ok = new QPushButton("确定");
        auto* cancel = new QPushButton("取消");
        auto* layout = new QVBoxLayout(GetWidget());
        for (QWidget* w : {static_cast<QWidget*>(m_code), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
            layout->addWidget(w);
        QObject::connect(ok, &QPushButton::clicked, GetWidget(), [this] { OnOK(); });
        QObject::connect(cancel, &QPushButton::clicked, GetWidget(), [this] { OnCancel(); });
        return true;
    }
    void OnOK() override
    {
        accepted = m_code->text().toStdString();
        CDialog::OnOK();
    }

private:
    QLineEdit* m_code = nullptr;
};

struct BoxCase {
    const char* name;
    UINT type;
    Qt::Key key;
    int answer;
    QMessageBox::Icon icon;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

const BoxCase kBoxes[] = {
    {"enterTakesTheSecondDefault", MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING, Qt::Key_Return, IDNO,
     QMessageBox::Warning},
    {"enterTakesTheFirst", MB_OKCANCEL | MB_ICONQUESTION, Qt::Key_Return, IDOK, QMessageBox::Question},
    {"escapeCancels", MB_OKCANCEL | MB_ICONINFORMATION, Qt::Key_Escape, IDCANCEL, QMessageBox::Information},
    {"escapeOnALoneButton", MB_OK | MB_ICONERROR, Qt::Key_Escape, IDOK, QMessageBox::Critical},
};

class QtPresenterBox : public ::testing::TestWithParam<BoxCase> {};

// The box sits over its owner window with the caption, the text and the icon asked for.
TEST_P(QtPresenterBox, AnswersTheKeyTheUserPresses)
{
    CWidgetWnd owner;
    ASSERT_TRUE(owner.CreateWidgetWindow(nullptr));
    owner.GetWidget()->show();
    QWidget* parent = nullptr;
    std::string caption;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown press([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [&](QWidget* shown) {
                        auto* box = static_cast<QMessageBox*>(shown);
                        parent = box->parentWidget();
                        caption = box->windowTitle().toStdString();
                        text = box->text().toStdString();
                        icon = box->icon();
                        QTest::keyClick(box, GetParam().key);
                    });
    EXPECT_EQ(plat::MessageBox(owner.GetSafeHwnd(), "委托已提交", "提示", GetParam().type), GetParam().answer);
    EXPECT_EQ(parent, owner.GetWidget());
    EXPECT_EQ(caption, "提示");
    EXPECT_EQ(text, "委托已提交");
    EXPECT_EQ(icon, GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(QtPresenter, QtPresenterBox, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the box has gone, the window that had the keyboard has it again (a window manager would
// hand it back; without one nobody did), so the next keys reach the field clicked into.
TEST(QtPresenterBoxFocus, TheKeyboardGoesBackToTheWindowThatHadIt)
{
    CWidgetWnd owner;
    ASSERT_TRUE(owner.CreateWidgetWindow(nullptr));
    auto* field = new QLineEdit(owner.GetWidget());
    owner.GetWidget()->show();
    owner.GetWidget()->activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.GetWidget()));
    WhenShown press([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Return); });
    (void)plat::MessageBox(owner.GetSafeHwnd(), "请输入回购代码！", "提示", MB_ICONINFORMATION);
    // The activation is a request the window system answers through the event loop.
    for (int turn = 0; turn < 10 && QApplication::activeWindow() != owner.GetWidget(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), owner.GetWidget());
    EXPECT_EQ(QApplication::focusWidget(), field);
}

struct DialogCase {
    const char* name;
    std::function<void(QWidget* shown, CDialog& dialog)> act;
    int answer;
    std::string accepted;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

QPushButton* ButtonTitled(QWidget* dialog, const char* title)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(title))
            return button;
    return nullptr;
}

const DialogCase kDialogs[] = {
    {"typedAndConfirmed",
     [](QWidget* shown, CDialog&) {
         QTest::keyClicks(shown->findChild<QLineEdit*>(), "600000");
         ButtonTitled(shown, "确定")->click();
     },
     IDOK, "600000"},
    {"cancelButton", [](QWidget* shown, CDialog&) { ButtonTitled(shown, "取消")->click(); }, IDCANCEL, ""},
    {"escapeKey", [](QWidget* shown, CDialog&) { QTest::keyClick(shown, Qt::Key_Escape); }, IDCANCEL, ""},
    // A dialog whose window goes while it runs (its owner closed it) ends as cancelled.
    {"windowDestroyedWhileRunning", [](QWidget*, CDialog& dialog) { dialog.DestroyWindow(); }, IDCANCEL, ""},
};

class QtPresenterDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(QtPresenterDialog, RunsModallyUntilTheUserEndsIt)
{
    CodeDialog dialog;
    bool modal = false;
    WhenShown act([] { return ShownDialogTitled(kDialogTitle); },
                  [&](QWidget* shown) {
                      modal = shown->isModal();
                      GetParam().act(shown, dialog);
                  });
    EXPECT_EQ(dialog.DoModal(), GetParam().answer);
    EXPECT_TRUE(modal);
    EXPECT_EQ(dialog.accepted, GetParam().accepted);
    EXPECT_EQ(dialog.GetSafeHwnd(), kNullHwnd);
    EXPECT_EQ(ShownDialogTitled(kDialogTitle), nullptr);
}

INSTANTIATE_TEST_SUITE_P(QtPresenter, QtPresenterDialog, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
