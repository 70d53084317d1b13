#include "Common/Controls/CSoftKeyBoardWnd.h"

#include "Common/Controls/DpiScale.h"

#include "Common/Controls/ISoftKeyBoardCallBack.h"
#include "Common/Controls/SoftKeyBoardLayout.h"
#include "Platform/SecureRandom.h"
#include "Platform/Widgets/Fonts.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Font heights at 96 dpi.
constexpr int kKeyFontPixels = 14;
constexpr int kHintFontPixels = 12;
// The character keys' corners are not scaled; the function keys' are.
constexpr int kCorner = 5;

const QColor kGround(217, 217, 217);
const QColor kKeyEdge(191, 191, 191);
const QColor kFunctionKey(172, 180, 191);
const QColor kFunctionKeyPressed(200, 200, 200);
const QColor kBorder(100, 100, 100);

constexpr const char* kHint = "为了您的交易安全，请使用密码软键盘输入";

QFont KeyFont(int pixels)
{
    QFont font = plat::SongFontPixels(pixels);
    font.setWeight(QFont::Medium);
    return font;
}

// The digits and letters of the keys: in the Song-style fonts found here a lower-case l is
// drawn like a 1 (and O like 0), and a key that cannot be told apart from another is a typing
// error in a password nobody sees. The system's fixed-pitch font tells them apart.
QFont CharacterFont(int pixels)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Medium);
    return font;
}

QString FunctionKeyLabel(char key)
{
    switch (key) {
    case kSoftKeyCaps: return QString::fromUtf8("大小写");
    case kSoftKeyBackspace: return QString::fromUtf8("回退");
    case kSoftKeyClose: return QString::fromUtf8("关闭");
    default: return QString::fromUtf8("确定");
    }
}

// A one-pixel outline drawn along a rectangle's own pixels: a pen outlines one pixel beyond
// the right and bottom edges of the rectangle it is given.
QRect Outline(const QRect& r)
{
    return r.adjusted(0, 0, -1, -1);
}

char Shown(char key, bool caps)
{
    return caps && key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

}  // namespace

CSoftKeyBoardWnd::CSoftKeyBoardWnd(QWidget* parent, ISoftKeyBoardCallBack* callback, int dpi)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      m_callback(callback), m_dpi(dpi > 0 ? dpi : 96), m_keyFont(KeyFont(ScaleByDpi(kKeyFontPixels, m_dpi))),
      m_characterFont(CharacterFont(ScaleByDpi(kKeyFontPixels, m_dpi))),
      m_hintFont(KeyFont(ScaleByDpi(kHintFontPixels, m_dpi)))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(SoftKeyBoardWindowSize(m_dpi));
    hide();
}

CSoftKeyBoardWnd::~CSoftKeyBoardWnd() = default;

QRect CSoftKeyBoardWnd::ClientRect() const
{
    // One pixel of border on every side, as a bordered window has.
    return rect().adjusted(1, 1, -1, -1);
}

void CSoftKeyBoardWnd::ResetKeys()
{
    m_caps = false;
    const RandomBelow random = [](std::uint32_t bound) { return plat::SecureRandomBelow(bound); };
    m_keys = m_digitsOnly ? ShuffleSoftDigitKeys(random) : ShuffleSoftKeys(random);
    LayOut();
    update();
}

void CSoftKeyBoardWnd::SetDigitsOnly(bool digitsOnly)
{
    m_digitsOnly = digitsOnly;
    setFixedSize(SoftKeyBoardWindowSize(m_dpi, m_digitsOnly));
    m_keys.clear();
    LayOut();
}

void CSoftKeyBoardWnd::LayOut()
{
    m_rects.clear();
    m_pressed.assign(m_keys.size(), false);
    if (m_keys.size() < static_cast<std::size_t>(m_digitsOnly ? kSoftDigitKeyCount : kSoftCharacterKeys))
        return;
    const QRect client = ClientRect();
    for (const QRect& r :
         m_digitsOnly ? LayOutSoftDigitKeys(client.size(), m_dpi) : LayOutSoftKeys(client.size(), m_dpi))
        m_rects.push_back(r.translated(client.topLeft()));
}

QRect CSoftKeyBoardWnd::KeyRect(int index) const
{
    return index >= 0 && index < static_cast<int>(m_rects.size()) ? m_rects[static_cast<std::size_t>(index)] : QRect();
}

bool CSoftKeyBoardWnd::IsPressed(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pressed.size()) && m_pressed[static_cast<std::size_t>(index)];
}

void CSoftKeyBoardWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    painter.setPen(kBorder);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kKeyEdge, 1));
    const int corner = ScaleByDpi(kCorner, m_dpi);
    const std::size_t count = std::min(m_keys.size(), m_rects.size());
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& r = m_rects[i];
        const char key = m_keys[i];
        const bool pressed = m_pressed[i];
        if (key >= '0') {  // a digit or a letter
            painter.setBrush(pressed ? kGround : QColor(Qt::white));
            painter.drawRoundedRect(Outline(r), kCorner / 2.0, kCorner / 2.0);
            painter.setPen(Qt::black);
            painter.setFont(m_characterFont);
            painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString(QChar(Shown(key, m_caps))));
        } else {
            // The enter key keeps its colour while pressed.
            const bool darken = pressed && key != kSoftKeyEnter;
            const QColor fill = darken ? kFunctionKeyPressed : kFunctionKey;
            painter.setBrush(fill);
            painter.drawRoundedRect(Outline(r), corner / 2.0, corner / 2.0);
            if (key == kSoftKeyEnter && !m_digitsOnly) {
                // It reaches up into the free cell at the end of row 3, like an L-shaped key;
                // the inner edges of the two parts are filled over so that one outline remains.
                const QRect upper(QPoint(r.right() + 1 - ScaleByDpi(27, m_dpi), r.top() - ScaleByDpi(30, m_dpi)),
                                  r.bottomRight());
                painter.drawRoundedRect(Outline(upper), corner / 2.0, corner / 2.0);
                painter.fillRect(r.adjusted(1, 1, -1, -1), fill);
                painter.fillRect(upper.adjusted(1, 1, -1, -1), fill);
            }
            painter.setPen(Qt::black);
            painter.setFont(m_keyFont);
            painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FunctionKeyLabel(key));
        }
        painter.setPen(QPen(kKeyEdge, 1));
    }
    painter.setPen(Qt::black);
    painter.setFont(m_hintFont);
    const QRect client = ClientRect();
    painter.drawText(SoftKeyHintArea(client.size(), m_dpi).translated(client.topLeft()),
                     Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(kHint));
}

void CSoftKeyBoardWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    int pressedNow = -1;
    for (std::size_t i = 0; i < m_rects.size() && i < m_pressed.size(); ++i) {
        const bool inside = m_rects[i].contains(at);
        if (inside != m_pressed[i]) {
            m_pressed[i] = inside;
            update(m_rects[i]);
            if (inside)
                pressedNow = static_cast<int>(i);
        }
    }
    repaint();
    if (pressedNow >= 0)
        Act(m_keys[static_cast<std::size_t>(pressedNow)]);
}

void CSoftKeyBoardWnd::Act(char key)
{
    switch (key) {
    case kSoftKeyCaps:
        m_caps = !m_caps;
        update();
        return;
    case kSoftKeyBackspace:
        if (m_callback != nullptr)
            m_callback->OnSoftKeyChar(kSoftKeyBackspace);
        return;
    case kSoftKeyEnter:
        hide();
        if (m_callback != nullptr)
            m_callback->OnSoftKeyEnter();
        return;
    case kSoftKeyClose: hide(); return;
    default:
        if (m_callback != nullptr)
            m_callback->OnSoftKeyChar(Shown(key, m_caps));
        return;
    }
}

void CSoftKeyBoardWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (std::size_t i = 0; i < m_pressed.size() && i < m_rects.size(); ++i) {
        if (m_pressed[i]) {
            m_pressed[i] = false;
            update(m_rects[i]);
        }
    }
    repaint();
    unsetCursor();
}
