#pragma once

// The program's icon (icon 128), drawn once for the life of the process. UI thread; needs a
// QGuiApplication.
#include <QIcon>

class CAppIcon {
public:
    [[nodiscard]] static const QIcon& Icon();
};
