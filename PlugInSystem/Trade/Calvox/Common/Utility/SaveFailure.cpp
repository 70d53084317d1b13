/*
 * Turns a failed file write into the text shown to the user. Each function builds on the one
 * before: the reason goes into the file lines, these into the full text, and that into the message
 * box.
 */
#include "Common/Utility/SaveFailure.h"

#include "Platform/Presenter.h"

#include <cerrno>
#include <cstring>

std::string WriteFailureReason(int code)
{
    switch (code) {
    case EACCES:
    case EPERM: return "没有写入权限（文件或所在文件夹为只读）";
    case EROFS: return "所在磁盘为只读";
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足";
    case ENOENT:
    case ENOTDIR: return "所在文件夹不存在";
    case ELOOP: return "快捷方式（符号链接）循环指向自身";
    case EIO: return "磁盘读写错误";
    case ECANCELED: return "写入被中止";
    // Zero is no error number, so it gets its own text instead of strerror's wording for success.
    case 0: return "未知错误";
    default: return "系统错误 " + std::to_string(code) + "（" + std::strerror(code) + "）";
    }
}

std::string FailedFileLines(const plat::SWriteFailure& failure)
{
    return "文件：" + failure.path + "\r\n原因：" + WriteFailureReason(failure.code);
}

std::string SaveFailureText(std::string_view what, const plat::SWriteFailure& failure)
{
    return std::string(what) + "未能保存。\r\n" + FailedFileLines(failure);
}

void ShowSaveFailure(HWND owner, std::string_view what, const plat::SWriteFailure& failure)
{
    (void)plat::MessageBox(owner, SaveFailureText(what, failure), "错误", MB_OK | MB_ICONERROR);
}
