#include "Platform/Widgets/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <mutex>

namespace plat {
namespace {

const QString& SongAlias()
{
    static const QString alias = QString::fromUtf8("宋体");
    return alias;
}

QString FindSongFamily()
{
    const QStringList all = QFontDatabase::families();
    // The Simplified Chinese Song (Ming) face first; its Taiwan and Hong Kong cuts draw some
    // characters in other forms.
    for (const char* preferred : {"AR PL UMing CN", "AR PL SungtiL GB", "Noto Serif CJK SC", "AR PL UMing TW"}) {
        if (all.contains(QString::fromLatin1(preferred), Qt::CaseInsensitive))
            return QString::fromLatin1(preferred);
    }
    for (const auto system : {QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese}) {
        const QStringList families = QFontDatabase::families(system);
        if (!families.isEmpty())
            return families.front();
    }
    return QString();
}

std::mutex g_mutex;
bool g_installed = false;
QString g_family;

}  // namespace

void InstallFontAliases()
{
    std::lock_guard lock(g_mutex);
    // The font database exists only with a GUI application; without one there is nothing to
    // alias yet, and a later call (once it exists) does the work.
    if (g_installed || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    g_installed = true;
    g_family = FindSongFamily();
    if (g_family.isEmpty())
        return;
    QFont::insertSubstitution(SongAlias(), g_family);
    QFont::insertSubstitution(QStringLiteral("SimSun"), g_family);
}

QString SongFamily()
{
    InstallFontAliases();
    std::lock_guard lock(g_mutex);
    return g_family;
}

QFont SongFont(int pointSize)
{
    InstallFontAliases();
    QFont font(SongAlias());
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

QFont SongFontPixels(int pixelSize)
{
    InstallFontAliases();
    QFont font(SongAlias());
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

}  // namespace plat
