#include "Common/TradeHelpers/HtmlResource.h"

#include <QFile>

namespace {

constexpr const char* kReitsDisclosurePath = ":/calvox/html/3015.html";

}  // namespace

// The resource lives in a static library, whose registration runs only when asked for. Outside
// any namespace: the registration function the resource compiler makes is a global one.
static void RegisterTradeHelperResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(TradeHelpers);
        return true;
    }();
    (void)registered;
}

BOOL LoadHtmlResource(std::string* out)
{
    RegisterTradeHelperResources();
    QFile file(kReitsDisclosurePath);
    if (out == nullptr || !file.open(QIODevice::ReadOnly))
        return FALSE;
    const QByteArray bytes = file.readAll();
    out->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return TRUE;
}
