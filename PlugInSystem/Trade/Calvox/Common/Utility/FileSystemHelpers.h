#pragma once

// Folder and file tests and folder-tree creation. Paths use '/'; a path beginning with "//"
// names a network location whose server part ("//server/") is never created.
#include "Platform/Win32Types.h"

#include <string>

[[nodiscard]] BOOL FolderExists(const std::string& path);
// Creates every missing folder of the path, outermost first; FALSE at the first failure.
// TRUE when the whole path exists as a folder at the end.
[[nodiscard]] BOOL CreateFolderTree(const std::string& path);
// TRUE when the path names an existing entry that is not a folder.
[[nodiscard]] BOOL FileExists(const std::string& path);
