/*
 * Cross-casts the current plug-in object to its services interface; null stays null.
 */
#include "Business/Mirelle/Shared/IMirelleServices.h"

#include "Common/Controls/Plugin/CPluginObjectBase.h"

const IMirelleServices* MirelleServices()
{
    return dynamic_cast<const IMirelleServices*>(CPluginObjectBase::Current());
}
