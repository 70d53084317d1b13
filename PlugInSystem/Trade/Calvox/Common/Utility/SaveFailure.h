#pragma once

// Telling the user that a file was not saved: what it held, the file and the reason in words.
// Every writer of a file the user keeps (conditional orders, settings, layouts, the pre-placed
// book, exports) says it the same way, so that nothing claims to be saved that is not on disk.
#include "Platform/CAtomicFile.h"
#include "Platform/Win32Types.h"

#include <string>
#include <string_view>

// The reason for a system error number, in words ("没有写入权限..." for a read-only folder or file).
[[nodiscard]] std::string WriteFailureReason(int code);

// "<what>未能保存。" with the file and the reason on lines of their own.
[[nodiscard]] std::string SaveFailureText(std::string_view what, const plat::SWriteFailure& failure);

// The file and the reason as the lines that follow a box's own first line.
[[nodiscard]] std::string FailedFileLines(const plat::SWriteFailure& failure);

// Shows SaveFailureText in an error box over owner.
void ShowSaveFailure(HWND owner, std::string_view what, const plat::SWriteFailure& failure);
