#include "Platform/Widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plat {

namespace {
// The program speaks Simplified Chinese whatever the desktop's locale says.
constexpr const char* kCatalogues[] = {"qtbase_zh_CN"};
}  // namespace

bool LoadQtTranslations()
{
    // Qt's widgets name months and days, and number their weeks, by the default locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool loaded = false;
    for (const char* name : kCatalogues) {
        // Owned by the application, which keeps it for the rest of the run.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(name), folder) && QCoreApplication::installTranslator(translator))
            loaded = true;
        else
            delete translator;
    }
    return loaded;
}

}  // namespace plat
