// On a real X display without a window manager (ctest's NoticeOnXServer): the deal notice comes
// by itself while the investor types, into a field of the main window or of a modal dialog opened
// from another as large as the conditional-order dialogs, which covers the view's corner where
// the notice sits. The keys typed go on into the field, the dialogs' buttons stay uncovered, and
// the notice is shown above the main window, also once the dialogs have closed. Keys go through the X server as a
// keyboard's do.
#include "Business/Corvana/Notices/CNoticePopups.h"
#include "Business/Corvana/Notices/INoticeWindow.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CDialog.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tradeview_test {
namespace {

constexpr const char* kDeal = "证券名称：600000 浦发银行\r\n买卖标识：买入\r\n成交数量：100 \r\n";

// A dialog of the conditional-order window: a field, and 保存 and 关闭 at its foot.
class CPolicyDialog final : public CDialog {
public:
    CPolicyDialog(CWnd* owner, const char* caption, QSize size) : CDialog(owner), m_caption(caption), m_size(size) {}

    QLineEdit* field = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;

    [[nodiscard]] bool Exposed() const
    {
        return GetWidget() != nullptr && GetWidget()->isVisible() && GetWidget()->windowHandle()->isExposed();
    }
    // Whether a window's frame leaves both buttons uncovered.
    [[nodiscard]] bool ButtonsClearOf(const QWidget* window) const
    {
        const QRect frame = window->frameGeometry();
        return !frame.intersects(QRect(save->mapToGlobal(QPoint()), save->size())) &&
               !frame.intersects(QRect(close->mapToGlobal(QPoint()), close->size()));
    }

protected:
    bool OnInitDialog() override
    {
        SetWindowText(m_caption);
        field = new QLineEdit;
        save = new QPushButton("保存");
        close = new QPushButton("关闭");
        AddControl(IDOK, save);
        AddControl(IDCANCEL, close);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(save);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(GetWidget());
        layout->addWidget(field);
        layout->addStretch();
        layout->addLayout(buttons);
        GetWidget()->resize(m_size);
        return true;
    }

private:
    const char* m_caption;
    QSize m_size;
};

class NoticeOnXServer : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure() || QGuiApplication::platformName() != QStringLiteral("xcb") ||
            std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr)
            return;
        main = tradeView->GetWidget()->window();
        main->setGeometry(0, 0, 800, 600);
        tradeView->GetWidget()->setGeometry(0, 0, 800, 600);
        main->show();
        ASSERT_TRUE(xserver::SettleUntil([&] { return main->windowHandle()->isExposed(); }));
    }

    // The deal notice, once shown on the server.
    QWidget* ShowDeal()
    {
        object->ShowMessageWnd("成交回报", kDeal);
        auto* notice = dynamic_cast<CWidgetWnd*>(object->Notices().Window(CNoticePopups::Kind::Notice));
        QWidget* widget = notice != nullptr ? notice->GetWidget() : nullptr;
        if (widget == nullptr ||
            !xserver::SettleUntil([&] { return widget->isVisible() && widget->windowHandle()->isExposed(); }, 3000))
            return nullptr;
        return widget;
    }

    // Clicks into field and types text there.
    static bool TypeInto(QLineEdit* field, const QString& text)
    {
        xserver::Click(field, field->rect().center());
        if (!xserver::SettleUntil([&] { return field->hasFocus() && xserver::HasKeyboard(field); }, 3000))
            return false;
        xserver::Type(text);
        return xserver::SettleUntil([&] { return field->text() == text; }, 3000);
    }

    QWidget* main = nullptr;
};

#define SKIP_UNLESS_WITHOUT_A_WINDOW_MANAGER()                                                                         \
    CALVOX_SKIP_UNLESS_ON_X_SERVER();                                                                                  \
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr)                                                          \
    GTEST_SKIP() << "without a window manager only"

TEST_F(NoticeOnXServer, WhileAFieldOfTheMainWindowIsTypedIntoTheKeysStayThere)
{
    SKIP_UNLESS_WITHOUT_A_WINDOW_MANAGER();
    auto* code = new QLineEdit(tradeView->GetWidget());
    code->setGeometry(10, 10, 200, 24);
    code->show();
    ASSERT_TRUE(TypeInto(code, QStringLiteral("60")));
    QWidget* notice = ShowDeal();
    ASSERT_NE(notice, nullptr);
    xserver::Type(QStringLiteral("0000"));
    EXPECT_TRUE(xserver::SettleUntil([&] { return code->text() == QStringLiteral("600000"); }, 3000))
        << code->text().toStdString();
    EXPECT_TRUE(xserver::HasKeyboard(main));
    EXPECT_TRUE(xserver::StandsAbove(notice, main));
}

// The group dialog (large enough to cover the view's corner) and, opened from it, the item
// editor, typed into as the notice comes.
TEST_F(NoticeOnXServer, WhileAModalDialogIsTypedIntoTheKeysStayThereAndTheDialogsButtonsUncovered)
{
    SKIP_UNLESS_WITHOUT_A_WINDOW_MANAGER();
    plat::SetPresenter(nullptr);  // the program's presenter, as it runs every dialog
    CPolicyDialog group(tradeView, "添加条件单", QSize(600, 450));
    CPolicyDialog item(&group, "条件单项目", QSize(360, 240));
    QWidget* notice = nullptr;
    bool typed = false;
    bool keysStayed = false;
    bool buttonsUncovered = false;
    bool noticeAboveMain = false;
    QTimer inItem;
    QObject::connect(&inItem, &QTimer::timeout, [&] {
        if (!item.Exposed())
            return;
        inItem.stop();
        typed = TypeInto(item.field, QStringLiteral("60"));
        notice = ShowDeal();
        if (typed && notice != nullptr) {
            xserver::Type(QStringLiteral("0"));
            keysStayed = xserver::SettleUntil([&] { return item.field->text() == QStringLiteral("600"); }, 3000);
            buttonsUncovered = item.ButtonsClearOf(notice) && group.ButtonsClearOf(notice);
            noticeAboveMain = xserver::StandsAbove(notice, main);
        }
        item.EndDialog(IDCANCEL);
    });
    QTimer inGroup;
    QObject::connect(&inGroup, &QTimer::timeout, [&] {
        if (!group.Exposed())
            return;
        inGroup.stop();
        inItem.start(20);
        (void)item.DoModal();
        group.EndDialog(IDCANCEL);
    });
    inGroup.start(20);
    (void)group.DoModal();
    ASSERT_TRUE(typed);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(keysStayed) << item.field->text().toStdString();
    EXPECT_TRUE(buttonsUncovered);
    EXPECT_TRUE(noticeAboveMain);
    // Once the dialogs have gone the notice is still there to be read.
    (void)xserver::SettleUntil([] { return false; }, 200);
    EXPECT_TRUE(notice->isVisible() && xserver::StandsAbove(notice, main));
}

}  // namespace
}  // namespace tradeview_test

#undef SKIP_UNLESS_WITHOUT_A_WINDOW_MANAGER
