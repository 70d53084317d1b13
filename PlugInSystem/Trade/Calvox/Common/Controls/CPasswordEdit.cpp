#include "Common/Controls/CPasswordEdit.h"

#include "Common/Controls/CControlTimer.h"
#include "Common/Controls/CSoftKeyBoardWnd.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/PasswordCharacter.h"
#include "Common/Controls/SoftKeyBoardLayout.h"
#include "Platform/Widgets/ControlKinds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr UINT_PTR kFollowTimerId = 10000;
// The icon stays this far from the field's top and right edges (96-dpi pixels).
constexpr int kIconInset = 2;
const QSize kIconSize(16, 13);

void RegisterPasswordEditKind()
{
    static const plat::CControlKindRegistration registered(CPasswordEdit::staticMetaObject, {"text", nullptr, {}});
    (void)registered;
}

}  // namespace

CPasswordEdit::CPasswordEdit(QWidget* parent, int dpi)
    : QWidget(parent), m_dpi(dpi > 0 ? dpi : 96), m_edit(new QLineEdit(this)), m_icon(KeyboardIcon())
{
    RegisterPasswordEditKind();
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    m_edit->setObjectName(QStringLiteral("passwordInnerEdit"));
    m_edit->setFrame(false);
    // The field paints the ground itself. At a fractional scale the inner edit's rectangle
    // rounds outwards by a pixel, so a ground of its own would cover the field's frame there.
    QPalette clear = m_edit->palette();
    clear.setBrush(QPalette::Base, Qt::transparent);
    m_edit->setPalette(clear);
    SetStarMasked(m_edit, true);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    QObject::connect(m_edit, &QLineEdit::returnPressed, this, &CPasswordEdit::ReturnPressed);
    m_keyboard = new CSoftKeyBoardWnd(this, this, m_dpi);
    // The check for a moved owner runs on the platform's timers, which the tests' clock drives.
    m_followTimer = std::make_unique<CControlTimer>([this] { CheckKeyboardPlace(); });
    m_followTimer->Start(kFollowTimerId, kFollowIntervalMs);
}

CPasswordEdit::~CPasswordEdit()
{
    m_followTimer.reset();
    // The keyboard is a window of its own: it goes with the field.
    delete m_keyboard;
}

QPixmap CPasswordEdit::KeyboardIcon()
{
    // A keyboard seen from above: a dark outline, rows of keys and a space bar, on white
    // (white lets the field's ground through where the icon is drawn).
    QPixmap icon(kIconSize);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    const QColor ink(70, 70, 70);
    painter.setPen(ink);
    painter.drawRect(0, 1, 15, 11);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            painter.fillRect(2 + column * 2, 3 + row * 3, 1, 1, ink);
    painter.fillRect(4, 9, 8, 1, ink);
    return icon;
}

QString CPasswordEdit::TextQ() const
{
    return m_edit->text();
}

void CPasswordEdit::SetTextQ(const QString& text)
{
    m_edit->setText(text);
}

void CPasswordEdit::SetText(const std::string& text)
{
    m_edit->setText(QString::fromStdString(text));
}

std::string CPasswordEdit::GetText() const
{
    return m_edit->text().toStdString();
}

void CPasswordEdit::SetFocusSelectAll()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}

void CPasswordEdit::SetDigitsOnly(bool digitsOnly)
{
    m_keyboard->hide();
    m_keyboard->SetDigitsOnly(digitsOnly);
}

void CPasswordEdit::HideSoftKeyBoard()
{
    if (m_keyboard->isVisible())
        m_keyboard->hide();
}

void CPasswordEdit::MoveSoftKeyBoard()
{
    if (m_keyboard->isVisible())
        PlaceKeyboard();
}

QRect CPasswordEdit::EditOnScreen() const
{
    return QRect(m_edit->mapToGlobal(QPoint(0, 0)), m_edit->size());
}

void CPasswordEdit::PlaceKeyboard()
{
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    m_keyboard->setGeometry(SoftKeyBoardPlace(field, m_dpi, m_keyboard->IsDigitsOnly()));
}

void CPasswordEdit::CheckKeyboardPlace()
{
    if (!m_keyboard->isVisible())
        return;
    const QRect now = EditOnScreen();
    if (now == m_lastEditOnScreen)
        return;
    m_lastEditOnScreen = now;
    PlaceKeyboard();
}

void CPasswordEdit::OnSoftKeyChar(char key)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    if (key == 8)
        m_edit->backspace();
    else
        m_edit->insert(QString(QChar(key)));
}

void CPasswordEdit::OnSoftKeyEnter()
{
    // As the Enter key pressed in the field: its owner handles it the same way.
    QCoreApplication::postEvent(m_edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

void CPasswordEdit::resizeEvent(QResizeEvent*)
{
    const QRect client = rect().adjusted(1, 1, -1, -1);
    const SPasswordEditLayout layout = LayOutPasswordEdit(client.size(), kIconSize, m_dpi);
    m_editArea = layout.edit.translated(client.topLeft());
    m_iconArea = layout.icon.translated(client.topLeft());
    m_edit->setGeometry(m_editArea);
}

void CPasswordEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor ground = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    painter.fillRect(rect(), ground);
    painter.setPen(palette().color(QPalette::Mid));
    // Through the pixel centres: at a fractional scale a line on the widget's edge itself can
    // fall just outside the pixels the widget owns.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_iconArea.isEmpty())
        return;
    const int inset = ScaleByDpi(kIconInset, m_dpi);
    const QRect target = m_iconArea.adjusted(0, inset, -inset, 0);
    // White pixels of the icon let the ground through.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawPixmap(target, m_icon);
}

void CPasswordEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_edit->setFocus(Qt::MouseFocusReason);
    if (m_keyboard->isVisible()) {
        m_keyboard->hide();
        return;
    }
    m_keyboard->ResetKeys();
    PlaceKeyboard();
    m_lastEditOnScreen = EditOnScreen();
    m_keyboard->show();
}

bool CPasswordEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A masked edit copies nothing, but its cut key would still delete the selection: the
    // password would be gone without having gone anywhere. The field ignores the key, as
    // password fields do.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == m_edit && key && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cut)) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CPasswordEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A disabled field offers no keyboard.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        HideSoftKeyBoard();
}
