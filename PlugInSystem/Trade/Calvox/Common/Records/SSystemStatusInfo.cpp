/*
 * Converts the status record's night remark between UTF-8 and its fixed code-page field.
 */
#include "Common/Records/SSystemStatusInfo.h"

#include "Platform/GbkCodec.h"

#include <cstring>

void SSystemStatusInfo::SetNightRemark(std::string_view utf8)
{
    // The limit of 32 bytes leaves the field's last byte zero as terminator.
    const std::string gbk = plat::Utf8ToGbkCut(utf8, kNightRemarkBytes - 1);
    std::memset(nightRemark, 0, kNightRemarkBytes);
    std::memcpy(nightRemark, gbk.data(), gbk.size());
}

std::string SSystemStatusInfo::NightRemark() const
{
    const std::size_t length = ::strnlen(nightRemark, kNightRemarkBytes);
    return plat::GbkToUtf8(std::string_view(nightRemark, length));
}
