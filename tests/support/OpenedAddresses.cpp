#include "support/OpenedAddresses.h"

#include <QDesktopServices>

namespace {

constexpr const char* kOpenedSchemes[] = {"http", "https", "file"};

}  // namespace

OpenedAddresses::OpenedAddresses()
{
    for (const char* scheme : kOpenedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

OpenedAddresses::~OpenedAddresses()
{
    for (const char* scheme : kOpenedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void OpenedAddresses::Open(const QUrl& address)
{
    addresses.push_back(address.toString().toStdString());
}
