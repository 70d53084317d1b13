/*
 * Holds the category's single definition; the header only declares it.
 */
#include "Business/Ostavi/Shared/OstaviLog.h"

Q_LOGGING_CATEGORY(lcOstavi, "calvox.ostavi")
