#pragma once

// The bar across the top of the business area: the quick buttons of the current tree page
// (stock: 买入 卖出 撤单 成交 持仓; fund: 申购 认购 赎回), "刷新", the name of the open business
// window centred in the free space, and right-aligned 锁定, 系统, the account selector, 多账号
// and three icon buttons. Every button is a command to the view; the account selector lists
// the logged-in fund accounts and switches the current one through the view. UI thread.
#include "Business/Corvana/TradeView/CTradeBaseWnd.h"
#include "Business/Corvana/TradeView/TitleBarLayout.h"

#include <QFont>
#include <QPixmap>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

class CAccountList;
class QComboBox;

class CTradeTitleBar final : public CTradeBaseWnd {
public:
    static constexpr int kAccountSelectorId = 1000;
    // command, and the pressed button's rectangle on the screen for the window buttons.
    using CommandSink = std::function<void(int command, std::optional<QRect> buttonOnScreen)>;
    // The index of the account in the session's account list.
    using SwitchAccountSink = std::function<void(int accountIndex)>;

    // accounts: the session's accounts, may be null (no accounts are listed then); font: the
    // account selector's, may be null.
    CTradeTitleBar(std::function<int()> dpi, const CAccountList* accounts, const QFont* font,
                   QWidget* parent = nullptr);

    void SetCommandSink(CommandSink sink) { m_command = std::move(sink); }
    void SetSwitchAccountSink(SwitchAccountSink sink) { m_switchAccount = std::move(sink); }

    // The open business window's path relative to its page ("查询\资金股份").
    void SetTitle(const std::string& text);
    [[nodiscard]] const std::string& Title() const { return m_title; }
    // The text drawn: after the last '\'.
    [[nodiscard]] std::string ShownTitle() const;
    // Whether the title is drawn: a page change hides the window it names, and the title with it
    // until a window opens (the text stays for the page buttons).
    [[nodiscard]] bool TitleDrawn() const { return m_titleDrawn && !m_title.empty(); }
    // How the drawn title fits its band (no lines while none is drawn), and the tooltip over the
    // band: the whole title when it is cut, else empty.
    [[nodiscard]] STitleText TitleText() const;
    [[nodiscard]] QString TitleTip() const;

    void OnPageChanged(int pageCode);
    void OnBusiWndOpening(bool show);
    void FillAccountList();
    void OnAccountSelChange();
    void RecalcLayout();
    // The account selector's room: its entry, yielding to the window buttons and a title of four
    // characters on a narrow bar, never below the room of its login kind and account.
    [[nodiscard]] int SelectorRoom() const;

    [[nodiscard]] const STitleBarButtons& Buttons() const { return m_buttons; }
    [[nodiscard]] const QFont& TitleFont() const { return m_titleFont; }
    [[nodiscard]] const QFont& ButtonFont() const { return m_buttonFont; }
    [[nodiscard]] int PageCode() const { return m_pageCode; }
    [[nodiscard]] QComboBox* AccountSelector() const { return m_accounts; }
    // What the closed account selector shows: its entry, or on a narrow bar a shorter form that
    // keeps the account whole (the entry and the list are not changed).
    [[nodiscard]] QString ClosedAccountEntry() const;

protected:
    // The bar draws its whole picture in DrawContent; there is nothing to erase.
    void DrawBackground(QPainter&) override {}
    void DrawContent(QPainter& painter) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int Dpi() const;
    // The left button at a point of the bar (client coordinates).
    void ButtonDown(const QPoint& point);
    void ButtonUp(const QPoint& point);
    void SendCommand(const SButtonItem& button, bool withRect);
    void DrawButton(QPainter& painter, const SButtonItem& button, const QColor& caption);
    void RedrawButton(const SButtonItem& button);

    std::function<int()> m_dpi;
    const CAccountList* m_accountList;
    QPixmap m_background;
    QFont m_titleFont;
    QFont m_buttonFont;
    STitleBarButtons m_buttons;
    std::map<int, QPixmap> m_bitmaps;  // by resource
    QComboBox* m_accounts;
    int m_pageCode = 0;
    std::string m_title;
    bool m_titleDrawn = true;
    CommandSink m_command;
    SwitchAccountSink m_switchAccount;
};
