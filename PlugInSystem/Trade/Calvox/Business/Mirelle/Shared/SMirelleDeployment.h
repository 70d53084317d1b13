#pragma once

// What of the brokerage the fund windows name or open: its company name line, its web site
// (the suitability disclosure pages), its online business site and service hotline, and the
// hosts of the fund documents. Deployment settings with no built-in value, read when asked.
#include <string>
#include <string_view>

struct SMirelleDeployment {
    std::string companyName;
    std::string webSite;             // "https://host", no trailing '/'
    std::string onlineBusinessName;  // the online business site's name and address
    std::string onlineBusinessSite;
    std::string hotline;
    std::string documentPrefix;      // the production document host's "…/path/path/"
    std::string testDocumentPrefix;  // the test document host's "…/filePath/upload/"
};

[[nodiscard]] SMirelleDeployment ReadMirelleDeployment();

// The address of a fund document: the production prefix, or the test one when useTestUrl is
// not 0, followed by the path. Empty for an empty path, an unsafe path or a missing prefix.
[[nodiscard]] std::string FundDocumentAddress(const SMirelleDeployment& deployment, int useTestUrl,
                                              std::string_view path);
