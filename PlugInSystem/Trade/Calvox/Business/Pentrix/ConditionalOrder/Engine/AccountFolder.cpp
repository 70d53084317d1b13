#include "Business/Pentrix/ConditionalOrder/Engine/AccountFolder.h"

#include "Platform/Folders.h"

std::string ConditionalOrderAccountFolder(std::int64_t fundId)
{
    // The fund id is a number, printed as digits only, so no id can name another folder.
    if (fundId == 0)
        return {};
    return plat::ProgramFolder() + "UserData/" + std::to_string(fundId) + "/";
}
