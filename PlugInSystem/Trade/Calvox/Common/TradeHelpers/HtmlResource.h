#pragma once

// The REITs risk-disclosure page shown before a first REITs trade: an HTML page compiled into
// the plug-in (resource 3015) whose texts "INVESTNAME" and "ACCOUNT" the caller replaces with
// the investor's name and fund account.
#include "Platform/Win32Types.h"

#include <string>

// The page's bytes (UTF-8 HTML), exactly as stored; FALSE when the resource is missing.
BOOL LoadHtmlResource(std::string* out);
