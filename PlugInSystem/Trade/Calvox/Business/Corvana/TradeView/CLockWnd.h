#pragma once

// The lock screen: covers the whole trading view while it is locked, names the locked fund
// account (partly masked), and takes the trading password in a password field with three
// self-drawn buttons, "确定" (unlock), "取消" and "退出". A click, or Enter in the field (also
// the soft keyboard's), hands the button's id and the typed text to the view and empties the
// field. Sizes are plain pixels. UI thread.
#include "Business/Corvana/TradeView/CTradeBaseWnd.h"
#include "Platform/Win32Types.h"

#include <QPixmap>
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPasswordEdit;
class QFont;
class SAccountInfo;

class CLockWnd final : public CTradeBaseWnd {
public:
    static constexpr int kUnlockId = 2000;
    static constexpr int kCancelId = 2001;
    static constexpr int kExitId = 2002;
    static constexpr int kPasswordControlId = 3003;
    // The typed text is the receiver's to wipe.
    using ButtonSink = std::function<void(int buttonId, std::string& typed)>;

    // account: the current account (null: none); font: the session's small font (not owned).
    CLockWnd(std::function<const SAccountInfo*()> account, const QFont* font, int dpi, QWidget* parent);
    ~CLockWnd() override;

    void SetButtonSink(ButtonSink sink) { m_sink = std::move(sink); }
    [[nodiscard]] CPasswordEdit* PasswordField() const { return m_password; }
    // The view hands it the keys it sees while the lock is shown: Enter clicks "确定".
    void PreTranslateMessage(const MSG* msg);
    // Clicks a button as a release over it does.
    void ClickButton(int buttonId);

    // The prompt for the current account, empty without one.
    [[nodiscard]] std::string Prompt() const;
    // The decimal fund account with its characters 3 to 6 masked.
    [[nodiscard]] static std::string MaskedFundAccount(std::int64_t fundAccount);
    [[nodiscard]] QRect PromptBand() const { return m_promptBand; }
    [[nodiscard]] QRect ButtonRect(int buttonId) const;
    [[nodiscard]] bool IsPressed(int buttonId) const;

protected:
    void DrawBackground(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SButton {
        std::string text;
        QRect rect;
        int id = 0;
        bool pressed = false;
    };
    // Places the field and the buttons under the prompt (they follow the prompt's width).
    void Arrange();
    void Submit(SButton& button);
    [[nodiscard]] QRect LabelRect() const;

    std::function<const SAccountInfo*()> m_account;
    const QFont* m_font;
    QPixmap m_strip;
    QPixmap m_face;
    QRect m_promptBand;
    CPasswordEdit* m_password;
    std::vector<SButton> m_buttons;
    ButtonSink m_sink;
};
