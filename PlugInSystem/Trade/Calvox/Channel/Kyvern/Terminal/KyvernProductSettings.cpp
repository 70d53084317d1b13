/*
 * Reads installation values from the program folder's settings and maps product ids to version
 * texts.
 */
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"

#include "Platform/Folders.h"
#include "Platform/ProfileFile.h"
#include "Services/Settings/CEncodeCfg.h"

int ReadKyvernProductId()
{
    return plat::GetProfileInt(plat::ProgramFolder() + "Settings/Product.ini", "Common", "ID", kDefaultProductId);
}

std::string ReadBrokerId()
{
    const std::string folder = plat::ProgramFolder();
    // Without a program folder the result is empty, not kDefaultBrokerId, so it matches neither
    // special broker build.
    if (folder.empty())
        return {};
    const CEncodeCfg connect(folder + "Settings/Connect.ini", false);
    return connect.GetString("AplicationInfo", "BrokerId", kDefaultBrokerId);
}

std::string VersionForProduct(int productId)
{
    return productId == kDefaultProductId || productId == kMarginProductId ? "V1.0" : "V7.0";
}
