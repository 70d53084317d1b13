#include "Business/Corvana/Dialogs/DialogGeometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstdint>

int ScaleByDpi(int value, int dpi)
{
    return static_cast<int>(static_cast<std::int64_t>(value) * dpi / 96);
}

int PointsToPixels(int pointSize, int dpi)
{
    return MulDivRound(pointSize, dpi, 72);
}

int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c > 0 ? c : -c) / 2;
    // Round the magnitude, then give the sign back.
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect MapDialogRect(const QRect& dialogUnits, SDialogBaseUnits base)
{
    const int left = MulDivRound(dialogUnits.x(), base.x, 4);
    const int top = MulDivRound(dialogUnits.y(), base.y, 8);
    const int right = MulDivRound(dialogUnits.x() + dialogUnits.width(), base.x, 4);
    const int bottom = MulDivRound(dialogUnits.y() + dialogUnits.height(), base.y, 8);
    return QRect(left, top, right - left, bottom - top);
}

QSize MapDialogSize(const QSize& dialogUnits, SDialogBaseUnits base)
{
    return MapDialogRect(QRect(QPoint(0, 0), dialogUnits), base).size();
}

SDialogBaseUnits DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds)
{
    QPoint topLeft(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    if (!bounds.isEmpty()) {
        topLeft.setX(
            std::clamp(topLeft.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - size.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - size.height())));
    }
    return topLeft;
}
