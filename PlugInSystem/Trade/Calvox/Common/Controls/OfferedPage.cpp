/*
 * Opens a configured address in the desktop's browser after checking that it is a real web page;
 * an address that fails the check and a browser that does not start each end in a message box.
 */
#include "Common/Controls/OfferedPage.h"

#include "Platform/Presenter.h"

#include <QDesktopServices>
#include <QUrl>

bool IsOfferedPage(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return false;
    // The dot matters: "pages.invalid" is refused, while "notinvalid" is an ordinary host name.
    const QString host = url.host().toLower();
    return host != QLatin1String("invalid") && !host.endsWith(QLatin1String(".invalid"));
}

void SayNotOffered(HWND owner)
{
    (void)plat::MessageBox(owner, kNotOfferedText, "提示", MB_OK | MB_ICONINFORMATION);
}

void OpenOfferedPage(HWND owner, const std::string& address)
{
    if (!IsOfferedPage(address)) {
        SayNotOffered(owner);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address))))
        (void)plat::MessageBox(owner, kNotOpenedText + address, "提示", MB_OK | MB_ICONWARNING);
}
