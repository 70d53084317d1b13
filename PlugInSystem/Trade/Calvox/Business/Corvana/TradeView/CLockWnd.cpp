/*
 * Covers the trading view with a prompt, a password field and three buttons, and reports the
 * chosen button with the typed text to m_sink; whether the password is right is decided there.
 * resizeEvent sets the prompt band, and Arrange derives the field and button places from it, which
 * painting and mouse handling then share. Mouse, Enter and the field's own signal all end in
 * Submit, which empties the field before it calls the sink. Without an account the prompt is
 * empty, and neither the text nor the buttons are drawn.
 */
#include "Business/Corvana/TradeView/CLockWnd.h"

#include "Business/Corvana/TradeView/LockPassword.h"
#include "Business/Corvana/TradeView/TitleBarArtwork.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Records/SAccountInfo.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

constexpr int kStripHeight = 30;
// The prompt band: its top this far above the middle, this high; the label line under it.
constexpr int kBandAboveMiddle = 36;
constexpr int kLineHeight = 25;
// The space between the label's text and the field.
constexpr int kFieldGap = 2;
constexpr QSize kFieldSize(190, 22);
// Used twice: between the field and the button row, and between neighbouring buttons.
constexpr int kButtonGap = 5;
// A button without its face.
constexpr QSize kPlainButton(80, 25);
// The masked characters of the fund account (counted from 0).
constexpr std::size_t kMaskFirst = 3;
constexpr std::size_t kMaskLast = 6;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CLockWnd::CLockWnd(std::function<const SAccountInfo*()> account, const QFont* font, int dpi, QWidget* parent)
    : CTradeBaseWnd(nullptr, parent), m_account(std::move(account)), m_font(font),
      m_strip(TitleBarBitmap(kTitleBackgroundBitmap)), m_face(TitleBarBitmap(kLockButtonFaceBitmap)),
      m_password(new CPasswordEdit(this, dpi))
{
    // A placeholder size until Arrange finds an account and gives the field its real place.
    m_password->setGeometry(0, 0, 1, 1);
    // The rectangles start empty, so a button is neither drawn nor hit by the mouse before Arrange
    // has run with an account.
    m_buttons = {{"确定", {}, kUnlockId, false}, {"取消", {}, kCancelId, false}, {"退出", {}, kExitId, false}};
    // Enter typed in the field, or the soft keyboard's enter key, is the field's own signal.
    QObject::connect(m_password, &CPasswordEdit::ReturnPressed, this, [this] { ClickButton(kUnlockId); });
}

CLockWnd::~CLockWnd() = default;

// Replaces the characters at index 3 to 6: 123456789012 becomes "123****89012". A shorter number
// is masked as far as it goes, so 12345 becomes "123**".
std::string CLockWnd::MaskedFundAccount(std::int64_t fundAccount)
{
    std::string text = std::to_string(fundAccount);
    for (std::size_t i = kMaskFirst; i <= kMaskLast && i < text.size(); ++i)
        text[i] = '*';
    return text;
}

// An empty text means there is no account, and Arrange and DrawBackground both stop on it. An
// account without login records still gets a prompt, only without a number.
std::string CLockWnd::Prompt() const
{
    const SAccountInfo* account = m_account ? m_account() : nullptr;
    if (account == nullptr)
        return {};
    if (account->RecordCount() < 1)
        return "交易界面已锁定，请输入当前账号的交易密码解锁。";
    return "交易界面已锁定，请输入当前账号（" + MaskedFundAccount(account->FundAccount(0)) + "）的交易密码解锁。";
}

QRect CLockWnd::ButtonRect(int buttonId) const
{
    for (const SButton& button : m_buttons)
        if (button.id == buttonId)
            return button.rect;
    return {};
}

bool CLockWnd::IsPressed(int buttonId) const
{
    for (const SButton& button : m_buttons)
        if (button.id == buttonId)
            return button.pressed;
    return false;
}

QRect CLockWnd::LabelRect() const
{
    const QFontMetrics metrics(m_font != nullptr ? *m_font : font());
    // The left edge of the centred prompt, so the label starts right under the prompt's first
    // character. With a width of 800 and a prompt of 400, x0 is 200 and the label is 600 wide, up
    // to the band's right end.
    const int x0 = (width() - metrics.horizontalAdvance(Q(Prompt()))) / 2;
    return {x0, m_promptBand.bottom() + 1, m_promptBand.right() + 1 - x0, kLineHeight};
}

void CLockWnd::Arrange()
{
    if (Prompt().empty())
        return;
    // Measured with the same font that DrawBackground paints with; a different one would put the
    // field over the label or away from it.
    const QFontMetrics metrics(m_font != nullptr ? *m_font : font());
    const QRect label = LabelRect();
    const QPoint field(label.left() + metrics.horizontalAdvance(QString::fromUtf8("交易密码：")) + kFieldGap,
                       label.top() + 1);
    m_password->setGeometry(QRect(field, kFieldSize));
    // The face bitmap holds two button states one above the other, so a button is half its height.
    const QSize size = m_face.isNull() ? kPlainButton : QSize(m_face.width(), m_face.height() / 2);
    int x = field.x();
    for (SButton& button : m_buttons) {
        // Buttons run rightwards from the field's left edge. With the plain size of 80 they start
        // at 0, 85 and 170 from it.
        button.rect = QRect(QPoint(x, field.y() + kFieldSize.height() + kButtonGap), size);
        x += size.width() + kButtonGap;
    }
}

void CLockWnd::resizeEvent(QResizeEvent* event)
{
    // The band must be set before Arrange, which reads it through LabelRect. With a height of 600
    // the band starts at 264, the label at 289, the field at 290 and the buttons at 317.
    m_promptBand = QRect(0, height() / 2 - kBandAboveMiddle, width(), kLineHeight);
    Arrange();
    CTradeBaseWnd::resizeEvent(event);
}

void CLockWnd::showEvent(QShowEvent* event)
{
    // The account may have changed since the last lock.
    Arrange();
    CTradeBaseWnd::showEvent(event);
}

void CLockWnd::DrawBackground(QPainter& painter)
{
    painter.fillRect(rect(), palette().window());
    if (!m_strip.isNull())
        painter.drawPixmap(QRect(0, 0, width(), kStripHeight), m_strip);
    const std::string prompt = Prompt();
    if (prompt.empty())
        return;
    if (m_font != nullptr)
        painter.setFont(*m_font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(m_promptBand, Qt::AlignCenter | Qt::TextSingleLine, Q(prompt));
    painter.drawText(LabelRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromUtf8("交易密码："));
    for (const SButton& button : m_buttons) {
        if (button.rect.isEmpty())
            continue;
        if (!m_face.isNull()) {
            const int half = m_face.height() / 2;
            // The upper half of the face is the normal state, the lower half the pressed one.
            painter.drawPixmap(button.rect, m_face, QRect(0, button.pressed ? half : 0, m_face.width(), half));
        } else {
            painter.fillRect(button.rect, palette().button());
            painter.drawRect(button.rect.adjusted(0, 0, -1, -1));
        }
        painter.drawText(button.rect, Qt::AlignCenter | Qt::TextSingleLine, Q(button.text));
    }
}

void CLockWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (SButton& button : m_buttons)
        if (button.rect.contains(at)) {
            // Pressing only marks the button; the action waits for the release.
            button.pressed = true;
            update();
            break;
        }
}

void CLockWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    bool unmarked = false;
    for (SButton& button : m_buttons) {
        if (!button.pressed)
            continue;
        // The mark is cleared before Submit, so a release handled while the sink is still running
        // cannot submit the same button again.
        button.pressed = false;
        unmarked = true;
        // Releasing outside the pressed button drops the click, even when another button lies
        // under the mouse.
        if (button.rect.contains(at))
            Submit(button);
    }
    if (unmarked)
        update();
}

// Submits without the pressed state, for keyboard input; an unknown id does nothing.
void CLockWnd::ClickButton(int buttonId)
{
    for (SButton& button : m_buttons)
        if (button.id == buttonId) {
            Submit(button);
            update();
            return;
        }
}

void CLockWnd::PreTranslateMessage(const MSG* msg)
{
    // Enter in the field is the field's own signal already.
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN)
        return;
    const QWidget* focus = QApplication::focusWidget();
    // The focus may be on the password control or on its inner edit, and both must be left out, or
    // one Enter could submit twice.
    if (focus == m_password || focus == m_password->GetEdit())
        return;
    ClickButton(kUnlockId);
}

void CLockWnd::Submit(SButton& button)
{
    const int id = button.id;
    // The text is read and the field emptied for all three buttons, so cancel and exit leave
    // nothing behind in the field either.
    std::string typed = m_password->GetText();
    const SecretText wipe(typed);
    // Emptied before the view acts: a box the view shows must not find the text still there.
    m_password->SetText({});
    // Without a sink the click does no more than empty the field.
    if (m_sink)
        m_sink(id, typed);
}
