/*
 * Builds fonts and pixmaps from pixel sizes, and places dialogs by handing window and screen
 * rectangles to CentredTopLeft.
 */
#include "Business/Corvana/Dialogs/DialogWidgets.h"

#include "Business/Corvana/Dialogs/DialogGeometry.h"
#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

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
    // Both names of one face, Chinese and English, as a system may list either.
    QStringList families{QString::fromUtf8("黑体"), QStringLiteral("SimHei")};
    if (const QString song = plat::SongFamily(); !song.isEmpty())
        families << song;
    font.setFamilies(families);
    font.setWeight(QFont::Medium);
    return font;
}

QPixmap IconPixmap(const QIcon& icon, int pixels)
{
    const QPixmap pixmap = icon.pixmap(pixels, pixels);
    // A 32 × 32 picture asked for at 48 is scaled to 48 × 48 below; a null one goes back as it is.
    if (pixmap.isNull() || (pixmap.width() >= pixels && pixmap.height() >= pixels))
        return pixmap;
    return pixmap.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void CentreDialog(QWidget* dialog, const QWidget* over)
{
    const QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    const QRect bounds = screen != nullptr ? screen->availableGeometry() : QRect();
    // Uses the dialog's current size, so size it first; without a screen, bounds is empty and
    // nothing is clamped.
    dialog->move(CentredTopLeft(dialog->size(), over != nullptr ? over->frameGeometry() : bounds, bounds));
}
