#pragma once

// The shareholder account a bond order form's list chose, as its submit reads it. UI thread.
#include "Platform/Win32Types.h"

#include <optional>

class QComboBox;
class SAccountInfo;

namespace lumeno {

// The index of the account's login record the list's chosen entry names; none without an account
// (silently), else after the box that says why ("请选择股东账号！" with nothing chosen,
// "未找到对应的股东项！" for an entry that names no record of the account).
[[nodiscard]] std::optional<int> ChosenShareholderRecord(const QComboBox& combo, const SAccountInfo* account,
                                                         HWND owner);

}  // namespace lumeno
