#include "Business/Ostavi/Plugin/OstaviLog.h"

Q_LOGGING_CATEGORY(lcOstavi, "calvox.ostavi")
