#pragma once

// The object the pages of the fund plug-in's browsers see as window.external: one readable
// property, "Wibble", under any name whose first two characters are those of "xxyyzz"; any other
// name raises an unknown-name error in the page's script. One object serves every browser of
// the plug-in and lives as long as the plug-in is loaded. UI thread.
#include <QObject>
#include <QString>

namespace mirelle {

class CImpIDispatch final : public QObject {
    Q_OBJECT
    // The browser control reads a name by its first two characters.
    Q_CLASSINFO("ExternalNamePrefix", "xx=xxyyzz")
    Q_PROPERTY(QString xxyyzz READ Wibble CONSTANT)

public:
    [[nodiscard]] QString Wibble() const { return QStringLiteral("Wibble"); }
};

// The plug-in's one page-script object, to hand to every browser control it makes.
[[nodiscard]] CImpIDispatch& PageScriptObject();

}  // namespace mirelle
