// Qt's own dialogs in the program's language once Qt's translations are loaded.
#include "Platform/Widgets/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Takes the translations out again, so the rest of the test program sees Qt as it ships.
struct TranslationsLoaded {
    bool loaded = plat::LoadQtTranslations();
    ~TranslationsLoaded()
    {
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

}  // namespace
