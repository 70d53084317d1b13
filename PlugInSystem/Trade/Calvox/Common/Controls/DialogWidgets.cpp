/*
 * Prepares fonts and icon pictures for dialogs at sizes already fitted to the screen, building
 * both fonts on the platform layer's Song font.
 */
#include "Common/Controls/DialogWidgets.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

#include <QIcon>
#include <QString>
#include <QStringList>

namespace {

constexpr int kTemplatePoints = 10;

}  // namespace

QFont DialogTemplateFont(int dpi)
{
    return plat::SongFontPixels(PointsToPixels(kTemplatePoints, dpi));
}

QFont MessageFont(int pixelHeight)
{
    QFont font = plat::SongFontPixels(pixelHeight);
    QStringList families{QString::fromUtf8("黑体"), QStringLiteral("SimHei")};
    if (const QString song = plat::SongFamily(); !song.isEmpty())
        families << song;
    // Only the family list is replaced, and Qt tries the names in order, so Song comes last.
    font.setFamilies(families);
    font.setWeight(QFont::Medium);
    return font;
}

QPixmap IconPixmap(const QIcon& icon, int pixels)
{
    const QPixmap pixmap = icon.pixmap(pixels, pixels);
    // A null pixmap goes back unscaled. A 16 × 8 picture asked for at 32 becomes 32 × 16, since
    // the aspect ratio is kept.
    if (pixmap.isNull() || (pixmap.width() >= pixels && pixmap.height() >= pixels))
        return pixmap;
    return pixmap.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
