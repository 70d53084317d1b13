#pragma once

// The client-files digest: a 16-byte integrity value of the client's own program files that
// the login hands to the trading server. MD5 over the listed files in the listed order; the
// list is a deployment setting (ClientFiles/Files, names relative to the program folder,
// separated by ','). docs/client-files-digest.md gives the exact byte stream.
#include "Services/Settings/Md5.h"

#include <string>
#include <string_view>
#include <vector>

class CDeploymentSettings;

inline constexpr std::string_view kClientFilesSection = "ClientFiles";
inline constexpr std::string_view kClientFilesKey = "Files";
// The deliverables of the program as they are laid out after a build.
inline constexpr std::string_view kDefaultClientFiles = "Ostrel,libCalvoxPlatform.so,Kyvern.so,plugins/Corvana.so";

// The deployment's list, or the default one when it names none. Blanks around names dropped,
// empty names skipped.
[[nodiscard]] std::vector<std::string> ClientFilesList(const CDeploymentSettings& deployment);
[[nodiscard]] std::vector<std::string> SplitClientFilesList(std::string_view text);

// programFolder ends with '/'. A file that cannot be read, or a name that would leave the
// program folder (absolute, or with a ".." part), is digested as missing.
[[nodiscard]] Md5Digest ComputeClientFilesDigest(const std::string& programFolder,
                                                 const std::vector<std::string>& files);
