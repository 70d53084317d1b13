/*
 * Holds the one definition of the logging category its header declares.
 */
#include "Business/Corvana/Base/CentralLog.h"

Q_LOGGING_CATEGORY(lcCentral, "calvox.central")
