#pragma once

// Installation values the channel reads from the program folder: the product id (section
// Common of Settings/Product.ini) and the broker identifier (section AplicationInfo of the
// enciphered Settings/Connect.ini). Both are read when asked, so a changed file counts at once.
#include "Services/Settings/ProductIds.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kDefaultBrokerId = "MXTB";
// The broker build whose order texts the channel adapts, and whose fund account number of
// the lost-channel event comes from the login record's text.
inline constexpr std::string_view kBrokerIdPlrh = "PLRH";
// The broker build whose terminal text ends in ";7".
inline constexpr std::string_view kBrokerIdGnvs = "GNVS";

// The ID of section Common of Settings/Product.ini, kDefaultProductId when missing.
[[nodiscard]] int ReadKyvernProductId();

// The key BrokerId of section AplicationInfo of Settings/Connect.ini, "MXTB" when missing or
// unreadable.
[[nodiscard]] std::string ReadBrokerId();

// The terminal record's version text for a product id.
[[nodiscard]] std::string VersionForProduct(int productId);
