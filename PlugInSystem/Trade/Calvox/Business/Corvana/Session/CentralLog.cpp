/*
 * Defines the logging category named "calvox.central", declared in the header.
 */
#include "Business/Corvana/Session/CentralLog.h"

Q_LOGGING_CATEGORY(lcCentral, "calvox.central")
