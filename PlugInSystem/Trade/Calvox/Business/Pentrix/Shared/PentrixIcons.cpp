/*
 * Draws a plug-in icon on request: the id's place in its set chooses the colour, and the set
 * chooses the shape. An id found in neither set gives null before anything is drawn.
 */
#include "Business/Pentrix/Shared/PentrixIcons.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kIconSize = 16;

// One colour per place in a set; the first set draws discs, the second squares.
const QColor kColours[4] = {QColor(0xD0, 0x30, 0x30), QColor(0x30, 0x90, 0x40), QColor(0x30, 0x60, 0xC0),
                            QColor(0xE0, 0x90, 0x20)};

int IndexIn(const std::array<int, 4>& set, int id)
{
    const auto it = std::find(set.begin(), set.end(), id);
    return it == set.end() ? -1 : static_cast<int>(it - set.begin());
}

}  // namespace

std::unique_ptr<QIcon> MakePentrixIcon(int resourceId)
{
    const int first = IndexIn(kFirstIconSet, resourceId);
    const int second = IndexIn(kSecondIconSet, resourceId);
    if (first < 0 && second < 0)
        return nullptr;
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // At least one index is valid here. For 3068, first is -1 and second is 1, which gives a green
    // square.
    painter.setBrush(kColours[first >= 0 ? first : second]);
    // Leaves a 2-pixel transparent margin on each side, so the shape is 12 by 12.
    const QRectF area(2, 2, kIconSize - 4, kIconSize - 4);
    if (first >= 0)
        painter.drawEllipse(area);
    else
        painter.drawRoundedRect(area, 2, 2);
    // The painter would otherwise stay active on the pixmap until the function returns, after the
    // icon has been made from it.
    painter.end();
    return std::make_unique<QIcon>(pixmap);
}
