// Qt's own dialogs in the program's language once Qt's translations are loaded.
#include "Platform/Widgets/QtTranslations.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Takes the translations and the locale out again, so the rest of the test program sees Qt as
// it ships.
struct TranslationsLoaded {
    QLocale before;
    bool loaded = plat::LoadQtTranslations();
    ~TranslationsLoaded()
    {
        QLocale::setDefault(before);
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST(QtTranslations, StandardDialogsSpeakChineseOnceLoaded)
{
    TranslationsLoaded translations;
    ASSERT_TRUE(translations.loaded);

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    auto* box = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
}

// The calendar of a date picker names its months and days in Chinese.
void ExpectChineseCalendar()
{
    QCalendarWidget calendar;
    calendar.setCurrentPage(2026, 12);
    QStringList texts;
    for (const QToolButton* button : calendar.findChildren<QToolButton*>())
        texts << button->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("十二月"))) << texts.join(u',').toStdString();
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).toStdString(), "周一");
}

// Whatever the desktop's locale, the date pickers speak the program's language.
TEST(QtTranslations, DatePickersNameMonthsAndDaysInChineseOnAnEnglishDesktop)
{
    const QLocale desktop;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        TranslationsLoaded translations;
        ExpectChineseCalendar();
    }
    QLocale::setDefault(desktop);
}

}  // namespace
