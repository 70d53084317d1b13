/*
 * Words the sentence shown for a settings file fault and, for a file that did not open, finds the
 * kind of fault by asking the file system about its path.
 */
#include "Services/Settings/SettingsFileFault.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

const char* FaultReason(ESettingsFileFault kind)
{
    switch (kind) {
    case ESettingsFileFault::Missing: return "文件不存在";
    case ESettingsFileFault::NotAFile: return "这不是一个文件（是文件夹或其他）";
    case ESettingsFileFault::Unreadable: return "文件无法打开读取";
    case ESettingsFileFault::TooLarge: return "文件大于 10 MiB，不是设置文件";
    case ESettingsFileFault::Empty: return "文件是空的";
    case ESettingsFileFault::NotBlocks: return "文件不完整或未加密（长度不是 16 字节的整数倍）";
    case ESettingsFileFault::NotText:
        return "无法解密：文件已损坏，或不是用本安装的设置密钥（Settings/Deployment.ini）加密的";
    case ESettingsFileFault::CutShort: return "文件不完整：内容在一行的中间结束";
    case ESettingsFileFault::NoKey: return "其中没有设置密钥（[SettingsCipher] 的 KeyText 和 IV）";
    case ESettingsFileFault::NoServers: return "其中没有交易服务器（[TRADEHOST] 的 HostNum）";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new kind lacks its text.
    return "";
}

}  // namespace

std::string SettingsFileFaultText(const SSettingsFileFault& fault)
{
    return fault.path + "：" + FaultReason(fault.kind);
}

SSettingsFileFault FaultOfUnopenedFile(const std::string& path)
{
    struct stat st {};
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    // Since stat follows symbolic links, a dangling link counts as Missing.
    if (::stat(path.c_str(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? ESettingsFileFault::Missing : ESettingsFileFault::Unreadable,
                path};
    // Relies on the caller having failed to open the path: a regular file found here is reported
    // as Unreadable without another try.
    return {S_ISREG(st.st_mode) ? ESettingsFileFault::Unreadable : ESettingsFileFault::NotAFile, path};
}
