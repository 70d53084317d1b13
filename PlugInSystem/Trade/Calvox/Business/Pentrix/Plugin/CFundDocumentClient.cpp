/*
 * Loads the fund document service's settings and sends one document query through the poster
 * handed to the constructor. Query picks the live or test address, builds the JSON request and
 * returns 1 with the reply, or 0 with an error text in the same answer string, so callers must
 * check the result before using the answer.
 */
#include "Business/Pentrix/Plugin/CFundDocumentClient.h"

#include "Common/Utility/CDeploymentSettings.h"

#include <QUrl>

namespace {

constexpr const char* kSection = "FundDocumentService";

bool UsableUrl(const std::string& text)
{
    // Strict mode rejects a malformed address instead of repairing it; an empty setting fails for
    // want of a host.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "https" || url.scheme() == "http");
}

}  // namespace

SFundDocumentConfig LoadFundDocumentConfig(const CDeploymentSettings& deployment)
{
    SFundDocumentConfig config;
    config.applicationId = deployment.GetString(kSection, "ApplicationId");
    config.grantKey = deployment.GetString(kSection, "GrantKey");
    config.applicationToken = deployment.GetString(kSection, "ApplicationToken");
    config.serviceUrl = deployment.GetString(kSection, "ServiceUrl");
    config.testServiceUrl = deployment.GetString(kSection, "TestServiceUrl");
    config.documentPrefix = deployment.GetString(kSection, "DocumentPrefix");
    config.testDocumentPrefix = deployment.GetString(kSection, "TestDocumentPrefix");
    return config;
}

CFundDocumentClient::CFundDocumentClient(SFundDocumentConfig config, HttpPoster poster)
    : m_config(std::move(config)), m_poster(std::move(poster))
{
}

int CFundDocumentClient::Query(EFundDocument document, const std::string& securityCode, const std::string& operatorUser,
                               bool useTestUrl, std::string& answer) const
{
    SHttpPost post;
    post.url = useTestUrl ? m_config.testServiceUrl : m_config.serviceUrl;
    // The address is checked before the poster, so a bad address is the error reported when both
    // are unusable.
    if (!UsableUrl(post.url)) {
        answer = "解析URL失败!";
        return 0;
    }
    post.body =
        BuildFundDocumentBody({document, operatorUser, m_config.applicationId, m_config.grantKey, securityCode});
    post.headers = {{"Accept", "*,*/*"},
                    {"Accept-Language", "zh-cn"},
                    {"Content-Type", "application/json"},
                    {"appid", m_config.applicationId},
                    {"apptoken", m_config.applicationToken},
                    {"Cache-Control", "no-cache"}};
    // Calling an empty std::function would throw, so a missing poster is reported as a failed
    // session.
    if (!m_poster) {
        answer = "打开会话失败!";
        return 0;
    }
    const SHttpAnswer reply = m_poster(post);
    if (!reply.sent) {
        answer = reply.error.empty() ? "发送请求失败！" : reply.error;
        return 0;
    }
    // The answer is read line by line and joined without its line ends.
    answer.clear();
    // Only the line ends go; other whitespace in the reply stays.
    for (const char c : reply.body)
        if (c != '\r' && c != '\n')
            answer.push_back(c);
    return 1;
}

const std::string& CFundDocumentClient::DocumentPrefix(bool useTestUrl) const
{
    // The flag must match the one given to Query, or the prefix belongs to the other service. The
    // reference is valid as long as the client lives.
    return useTestUrl ? m_config.testDocumentPrefix : m_config.documentPrefix;
}
