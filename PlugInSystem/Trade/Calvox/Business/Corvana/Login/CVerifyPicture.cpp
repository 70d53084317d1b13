/*
 * Shows a decoded picture and turns a left click into a signal, which the registered control kind
 * passes on as STN_CLICKED. DecodeVerifyPicture makes the image from raw bytes, and its null
 * result is also what SetPicture takes to clear the area.
 */
#include "Business/Corvana/Login/CVerifyPicture.h"

#include "Business/Corvana/Login/SVerifyCodeRecord.h"
#include "Platform/Widgets/ControlKinds.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kEmptyGround(192, 192, 192);

void RegisterVerifyPictureKind()
{
    // A function-local static registers the kind once, with the first picture created, however
    // many follow.
    static const plat::CControlKindRegistration registered(
        CVerifyPicture::staticMetaObject,
        {nullptr, nullptr, [](QWidget* control, const std::function<void(UINT)>& notify) {
             QObject::connect(static_cast<CVerifyPicture*>(control), &CVerifyPicture::clicked, control,
                              [notify] { notify(STN_CLICKED); });
         }});
    (void)registered;
}

}  // namespace

CVerifyPicture::CVerifyPicture(QWidget* parent) : QWidget(parent)
{
    RegisterVerifyPictureKind();
    setCursor(Qt::PointingHandCursor);
}

CVerifyPicture::~CVerifyPicture() = default;

void CVerifyPicture::SetPicture(const QImage& image)
{
    m_image = image;
    repaint();
}

void CVerifyPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), kEmptyGround);
        return;
    }
    // A picture 80 wide in a control 100 wide starts at 10; one larger than the control gets a
    // negative start and loses equal parts on both sides.
    const QRect target(QPoint((width() - m_image.width()) / 2, (height() - m_image.height()) / 2), m_image.size());
    painter.drawImage(target, m_image);
}

void CVerifyPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        emit clicked();
}

QImage DecodeVerifyPicture(const unsigned char* bytes, std::size_t length)
{
    // The bounds are checked before Qt's loader sees the data, and naming the format keeps it from
    // trying other image types.
    if (bytes == nullptr || !BitmapFitsInBytes(std::span<const BYTE>(bytes, length)))
        return {};
    QImage image;
    if (!image.loadFromData(bytes, static_cast<int>(length), "BMP"))
        return {};
    return image;
}
