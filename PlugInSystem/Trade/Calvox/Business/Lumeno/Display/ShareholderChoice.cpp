/*
 * Turns the list's selection into a record index checked against the account, showing a box when
 * the selection is at fault.
 */
#include "Business/Lumeno/Display/ShareholderChoice.h"

#include "Common/Records/SAccountInfo.h"
#include "Platform/Presenter.h"

#include <QComboBox>

namespace lumeno {

std::optional<int> ChosenShareholderRecord(const QComboBox& combo, const SAccountInfo* account, HWND owner)
{
    if (account == nullptr)
        return std::nullopt;
    if (combo.currentIndex() < 0) {
        (void)plat::MessageBox(owner, "请选择股东账号！", "提示", MB_ICONINFORMATION);
        return std::nullopt;
    }
    const int record = combo.currentData().toInt();
    // Valid indexes run from 0 to RecordCount() - 1: with two records, 2 is already refused.
    if (record < 0 || record >= account->RecordCount()) {
        (void)plat::MessageBox(owner, "未找到对应的股东项！", "错误", MB_ICONINFORMATION);
        return std::nullopt;
    }
    return record;
}

}  // namespace lumeno
