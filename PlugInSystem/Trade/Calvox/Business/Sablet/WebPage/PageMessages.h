#pragma once

// Messages of a view's page: "javascript:" addresses made of a fixed prefix and a payload, acted
// on only when they come from the page the view expects to show.
#include <optional>
#include <string>

namespace PageMessages {

// The payload after prefix when address starts with it (exact, case-sensitive), else nothing.
[[nodiscard]] std::optional<std::string> Payload(const std::string& address, const std::string& prefix);
// document is page on the site whose root is siteRoot (same scheme, host and port, no user part),
// a root IsSecureSiteRoot accepts.
[[nodiscard]] bool IsSitePage(const std::string& document, const std::string& siteRoot, const std::string& page);
// siteRoot is an https address with a host, or an http address of this machine (127.0.0.1,
// localhost, ::1), which no one between could read or change; other roots are refused as
// settings.
[[nodiscard]] bool IsSecureSiteRoot(const std::string& siteRoot);
// The address of page in folder (an absolute path), as the browser is given it.
[[nodiscard]] std::string LocalPageAddress(const std::string& folder, const std::string& page);
// document is the local file page in folder (an absolute path).
[[nodiscard]] bool IsLocalPage(const std::string& document, const std::string& folder, const std::string& page);

}  // namespace PageMessages
