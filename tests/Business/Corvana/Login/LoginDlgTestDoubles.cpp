/*
 * Stands in for the session behind the login dialog, so tests can drive the dialog without a real
 * login. The folder fixture must exist before the backend, whose constructor loads its settings
 * from the program folder it is given. Each login is recorded and then answered by a replaceable
 * callback. Channel bytes pass through the real record parser, and the record helpers build input
 * that this parser accepts. A fetch may run on a worker thread, so it shares only atomic counters
 * and flags with the test.
 */
#include "LoginDlgTestDoubles.h"

#include "Business/Corvana/Login/LoginMessages.h"
#include "Platform/Folders.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace login_test {
namespace {

// Writes the value lowest byte first, so 58 becomes 3A 00 00 00. There is no bounds check: at + 4
// must not exceed the vector's size.
void Put32(std::vector<BYTE>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// A 1 × 1 bitmap file, 24 bits per pixel.
std::vector<BYTE> TinyBitmap()
{
    // 54 bytes of headers plus one row: 3 bytes of pixel, padded to 4.
    std::vector<BYTE> bmp(58, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 2, 58);
    Put32(bmp, 10, 54);
    Put32(bmp, 14, 40);
    Put32(bmp, 18, 1);
    Put32(bmp, 22, 1);
    bmp[26] = 1;
    bmp[28] = 24;
    Put32(bmp, 34, 4);
    bmp[54] = 0xFF;
    return bmp;
}

}  // namespace

CLoginTestFolder::CLoginTestFolder()
{
    std::filesystem::create_directories(m_temp.Path() + "Settings");
    std::filesystem::create_directories(m_temp.Path() + "user-config");
    // The demo deployment's server settings: the login has servers to offer.
    for (const char* name : {"Deployment.ini", "Connect.ini"})
        std::filesystem::copy_file(std::string(CALVOX_SOURCE_DIR "deploy/Settings/") + name,
                                   m_temp.Path() + "Settings/" + name);
    plat::SetProgramFolder(m_temp.Path());
    plat::SetUserFolders(m_temp.Path() + "user-config/", m_temp.Path() + "user-data/", m_temp.Path() + "user-run/");
}

CLoginTestFolder::~CLoginTestFolder()
{
    plat::SetProgramFolder("");
    plat::SetUserFolders("", "", "");
}

CFakeLoginBackend::CFakeLoginBackend(const std::string& programFolder) : appDir(programFolder)
{
    settings.Load(programFolder);
    // Posted, not sent: UserLogin returns before the dialog handles the message.
    onUserLogin = [](HWND dialogWnd) { (void)plat::PostMessage(dialogWnd, WM_LOGIN_FINISHED, 0, 0); };
}

CFakeLoginBackend::~CFakeLoginBackend() = default;

void CFakeLoginBackend::UserLogin(const SLoginParam& param, HWND dialogWnd)
{
    logins.push_back(param);
    if (onUserLogin)
        onUserLogin(dialogWnd);
}

BOOL CFakeLoginBackend::StoreVerificationCode(const void* data, int length)
{
    // Checked before the span is made, because a negative length would turn into a huge size_t.
    if (data == nullptr || length < 0)
        return FALSE;
    auto stored = SVerifyCodeRecord::FromChannelAnswer(
        std::span<const BYTE>(static_cast<const BYTE*>(data), static_cast<std::size_t>(length)));
    // A refused answer leaves the earlier record in place.
    if (!stored)
        return FALSE;
    record = std::move(stored);
    return TRUE;
}

BOOL CFakeLoginBackend::FetchVerificationCode(const std::string&, int, std::uint32_t, std::uint32_t,
                                              std::string& message)
{
    message.clear();
    // Counted before the wake, so a woken waiter already sees the new number.
    ++fetches;
    // The test's thread waits for this in its event loop.
    plat::WakeWaiters();
    while (blockFetch && !aborted)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return fetchSucceeds && !aborted ? TRUE : FALSE;
}

// The body must be a null-terminated string; the table is left untouched.
BOOL CFakeLoginBackend::ParseAnswer(const void* body, std::string* function, CTextTable*)
{
    // The stand-in's answers are the function name alone.
    *function = static_cast<const char*>(body);
    return TRUE;
}

std::vector<BYTE> ChannelRecordBytes(const std::string& id, std::uint32_t refetchMs)
{
    const std::vector<BYTE> image = TinyBitmap();
    // The id starts at 0, the interval at 25, the image length at 30 and the image at 34: 34 + 58
    // = 92 bytes.
    std::vector<BYTE> bytes(34 + image.size(), 0);
    std::copy(id.begin(), id.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(id.size(), 20)),
              bytes.begin());
    Put32(bytes, 25, refetchMs);
    Put32(bytes, 30, static_cast<std::uint32_t>(image.size()));
    std::copy(image.begin(), image.end(), bytes.begin() + 34);
    return bytes;
}

SVerifyCodeRecord ChannelRecord(const std::string& id)
{
    const std::vector<BYTE> bytes = ChannelRecordBytes(id);
    return *SVerifyCodeRecord::FromChannelAnswer(bytes);
}

}  // namespace login_test
