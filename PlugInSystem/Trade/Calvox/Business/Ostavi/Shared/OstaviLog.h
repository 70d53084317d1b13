#pragma once

// The bank plug-in's log category. Never a password or a request text.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOstavi)
