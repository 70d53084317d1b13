/*
 * Makes a query window's button, either a standard one or an image button whose faces are painted
 * at run time. Neither gets a parent here, so the caller must take ownership.
 */
#include "Business/Sablet/QueryList/QueryButtons.h"

#include "Common/Controls/List/CImgButton.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The buttons' face: their bitmaps are drawn in code, a light band with a frame.
QPixmap ButtonFace(bool pressed)
{
    QPixmap face(60, 22);
    face.fill(pressed ? QColor(214, 226, 240) : QColor(236, 242, 250));
    QPainter painter(&face);
    painter.setPen(QColor(120, 140, 170));
    // The outline falls one pixel beyond the given width and height, hence the less one to keep it
    // inside the face.
    painter.drawRect(0, 0, face.width() - 1, face.height() - 1);
    return face;
}

}  // namespace

QAbstractButton* MakeQueryButton(bool ownerDrawn, const char* text)
{
    if (!ownerDrawn)
        return new QPushButton(QString::fromUtf8(text));
    auto* button = new CImgButton;
    button->setText(QString::fromUtf8(text));
    button->SetBitmaps(ButtonFace(false), ButtonFace(true), ButtonFace(false), {});
    // Must follow SetBitmaps, which supplies the size.
    button->SizeToBitmap();
    button->SetTextColor(0);
    return button;
}
