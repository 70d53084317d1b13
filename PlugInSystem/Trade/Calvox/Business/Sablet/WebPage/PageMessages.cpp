/*
 * Decides whether a page's address is the one a view expects and takes the payload out of a
 * message address. Site pages are compared with a configured root, local pages with a folder and
 * file name, and both comparisons work on parsed addresses rather than raw text.
 */
#include "Business/Sablet/WebPage/PageMessages.h"

#include <QDir>
#include <QUrl>

namespace PageMessages {

namespace {

QUrl Parsed(const std::string& address)
{
    // Strict mode makes a malformed address invalid instead of repairing it, which the isValid
    // checks rely on.
    return QUrl(QString::fromStdString(address), QUrl::StrictMode);
}

// The host is this machine: plain http to it never leaves it.
bool IsLoopbackHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// The default port of a site's scheme.
int DefaultPort(const QUrl& site)
{
    return site.scheme() == QLatin1String("https") ? 443 : 80;
}

}  // namespace

std::optional<std::string> Payload(const std::string& address, const std::string& prefix)
{
    // An address shorter than the prefix compares unequal, and one equal to it yields an empty
    // payload rather than nothing.
    if (address.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return address.substr(prefix.size());
}

bool IsSecureSiteRoot(const std::string& siteRoot)
{
    const QUrl root = Parsed(siteRoot);
    if (!root.isValid() || root.host().isEmpty() || !root.userInfo().isEmpty())
        return false;
    return root.scheme() == QLatin1String("https") ||
           (root.scheme() == QLatin1String("http") && IsLoopbackHost(root.host()));
}

bool IsSitePage(const std::string& document, const std::string& siteRoot, const std::string& page)
{
    if (!IsSecureSiteRoot(siteRoot))
        return false;
    const QUrl root = Parsed(siteRoot);
    const QUrl shown = Parsed(document);
    return shown.isValid() && shown.scheme() == root.scheme() && shown.userInfo().isEmpty() &&
           shown.host() == root.host() && shown.port(DefaultPort(shown)) == root.port(DefaultPort(root)) &&
           shown.fileName() == QString::fromStdString(page);
}

std::string LocalPageAddress(const std::string& folder, const std::string& page)
{
    return QUrl::fromLocalFile(QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(page)))
        .toString()
        .toStdString();
}

bool IsLocalPage(const std::string& document, const std::string& folder, const std::string& page)
{
    const QUrl shown = Parsed(document);
    if (!shown.isValid() || !shown.isLocalFile())
        return false;
    const QString expected =
        QDir::cleanPath(QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(page)));
    // Both sides are normalised as text, so /a/b/../p.htm equals /a/p.htm; the disk is not
    // consulted.
    return QDir::cleanPath(shown.toLocalFile()) == expected;
}

}  // namespace PageMessages
