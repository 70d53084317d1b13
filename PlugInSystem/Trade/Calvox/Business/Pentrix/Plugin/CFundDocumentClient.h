#pragma once

// The document service client of the buy windows: posts the request for a product summary or
// a risk disclosure and gives back the answer text, or an error text in its place. Callers
// look at the text: empty means failure to them. The application id, grant key and token are
// installation settings and never reach a log.
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Services/Web/HttpsClient.h"

class CDeploymentSettings;

struct SFundDocumentConfig {
    std::string applicationId;
    std::string grantKey;
    std::string applicationToken;
    std::string serviceUrl;
    std::string testServiceUrl;
    std::string documentPrefix;
    std::string testDocumentPrefix;
};

// Section "FundDocumentService" of the installation's deployment settings.
[[nodiscard]] SFundDocumentConfig LoadFundDocumentConfig(const CDeploymentSettings& deployment);

class CFundDocumentClient final {
public:
    CFundDocumentClient(SFundDocumentConfig config, HttpPoster poster);

    // Non-zero when the request was sent; answer holds the answer or an error text.
    [[nodiscard]] int Query(EFundDocument document, const std::string& securityCode, const std::string& operatorUser,
                            bool useTestUrl, std::string& answer) const;

    [[nodiscard]] const std::string& DocumentPrefix(bool useTestUrl) const;

private:
    SFundDocumentConfig m_config;
    HttpPoster m_poster;
};
