#include "Business/Corvana/CentralTestDoubles.h"

#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/InterfaceIds.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace central_test {

CStandInTradeView::CStandInTradeView()
{
    (void)m_window.CreateMessageWindow();
    m_window.OnMessage(CCorvanaObject::kAccountsChangedMessage, [this](WPARAM, LPARAM) -> LRESULT {
        ++accountsChanged;
        return 0;
    });
}

CStandInTradeView::~CStandInTradeView()
{
    m_window.DestroyWindow();
}

void CFakeHost::GetAppDir(char* buf, int max)
{
    if (max <= 0)
        return;
    const std::size_t n = std::min(appDir.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buf, appDir.data(), n);
    buf[n] = '\0';
}

BOOL CFakeHost::FindPluginInterface(int id, void** out)
{
    if (id != InterfaceId::kTrade2ZeltClientManager2Alt || stockBridge == nullptr)
        return FALSE;
    *out = stockBridge;
    return TRUE;
}

SKyvernAccountRecord AnswerRecord(const std::string& market, const std::string& secuid, std::int64_t fundAccount,
                                  std::int64_t customerId, const std::string& branch, const std::string& cert)
{
    SKyvernAccountRecord r;
    r.marketCode = market;
    r.shareholderAccount = secuid;
    r.shareholderName = "测试客户";
    r.fundAccount = fundAccount;
    r.customerId = customerId;
    r.customerName = "测试客户";
    r.branchCode = branch;
    r.customerCert = cert;
    return r;
}

std::vector<char> AnswerBytes(const std::vector<SKyvernAccountRecord>& records)
{
    std::vector<char> bytes(records.size() * kAccountRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        WriteAccountRecord(records[i],
                           std::span<BYTE, kAccountRecordSize>(
                               reinterpret_cast<BYTE*>(bytes.data()) + i * kAccountRecordSize, kAccountRecordSize));
    return bytes;
}

std::string BuiltFile(const std::string& nameInBin)
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    const auto path =
        std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path() / "../bin" / nameInBin;
    return path.lexically_normal().string();
}

}  // namespace central_test
