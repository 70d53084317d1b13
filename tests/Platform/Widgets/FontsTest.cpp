/*
 * Checks that the Song alias leads Qt to the installed Chinese family and that sizes come through
 * unchanged.
 */
#include "Platform/Widgets/Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(Fonts, SongAliasResolvesToTheInstalledFamily)
{
    const QString family = plat::SongFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no Chinese font installed (scripts/setup.sh installs fonts-arphic-uming)";
    EXPECT_EQ(family, QStringLiteral("AR PL UMing CN"));
    // QFontInfo reports the family Qt actually matched, where QFont::family() would only echo the
    // requested name.
    EXPECT_EQ(QFontInfo(plat::SongFont(9)).family(), family);
    EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8("宋体"))).family(), family);
    EXPECT_EQ(plat::SongFont(9).pointSize(), 9);
    EXPECT_EQ(plat::SongFontPixels(12).pixelSize(), 12);
}

}  // namespace
