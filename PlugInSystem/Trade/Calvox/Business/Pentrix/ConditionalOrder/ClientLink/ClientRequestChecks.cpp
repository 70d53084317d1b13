/*
 * Lets a request through only if its account matches and its client is recent enough, testing the
 * account first so that a mismatch shows one message and skips the release check.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientRequestChecks.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/SQORBRequestItem.h"

bool CheckClientRequest(const SQORBRequestItem& item, std::int64_t fundAccount, const SClientIdentity& client,
                        IClientRequestUi& ui)
{
    if (item.FundAccount() != fundAccount) {
        (void)ui.ShowRequestMessage(1, "非当前资金账号，请确认资金账号一致性", "错误");
        return false;
    }
    // Dates written as yyyymmdd compare correctly as numbers: 20230526 passes, 20230525 does not.
    if (client.version >= kMinClientVersion)
        return true;
    ui.NotifyClientText("导入条件单版本过低，导入失败");
    if (client.programName.empty())
        (void)ui.ShowRequestMessage(1, "未知的第三方软件，请确认。\r\n", "错误");
    else
        (void)ui.ShowRequestMessage(1, "\r\n \r\n                     导入条件单版本过低。                  \r\n \r\n",
                                    "提示");
    return false;
}
