#pragma once

// The central plug-in's logging category, "calvox.central": expected failures it finds (a
// missing channel library, a refused start) are logged here once. Never a password, a request
// buffer or a credential.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCentral)
