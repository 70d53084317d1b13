#include "Platform/WebEngine/CGuardedWebPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <utility>

namespace {

constexpr const char* kBridgeScriptName = "bridge";
constexpr const char* kNamePrefixInfo = "ExternalNamePrefix";

// The bridge's names by prefix, from its class information "<prefix>=<property>", as a JSON
// array of pairs: data inside the script, never script of its own.
QString NamePrefixRules(const QObject& bridge)
{
    QJsonArray rules;
    const QMetaObject* meta = bridge.metaObject();
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (qstrcmp(info.name(), kNamePrefixInfo) != 0)
            continue;
        const QString rule = QString::fromUtf8(info.value());
        const qsizetype equals = rule.indexOf(QLatin1Char('='));
        if (equals > 0)
            rules.append(QJsonArray{rule.left(equals), rule.mid(equals + 1)});
    }
    return QString::fromUtf8(QJsonDocument(rules).toJson(QJsonDocument::Compact));
}

// The bridge appears once the channel has told the page what the object offers, which is
// after the document was created; a page script that needs it early waits for "bridgeready".
// Like a host's external object, it answers only the names it knows: a member of the bridge, or
// a name that begins with one of its prefixes (characters of full width read as their narrow
// forms), which reads the prefix's property; any other name raises an error in the script.
QString BridgeScript(const QString& rules)
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(library.readAll()) +
           QStringLiteral("\n(function (rules) {"
                          "  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;"
                          "  new QWebChannel(qt.webChannelTransport, function (channel) {"
                          "    window.external = new Proxy(channel.objects.external, {"
                          "      get: function (target, name) {"
                          "        if (typeof name !== 'string' || name in target) return target[name];"
                          "        for (var i = 0; i < rules.length; ++i) {"
                          "          var prefix = rules[i][0];"
                          "          if (name.length >= prefix.length &&"
                          "              name.slice(0, prefix.length).normalize('NFKC') === prefix)"
                          "            return target[rules[i][1]];"
                          "        }"
                          "        throw new TypeError('unknown name: ' + name);"
                          "      }"
                          "    });"
                          "    document.dispatchEvent(new Event('bridgeready'));"
                          "  });"
                          "})(%1);")
               .arg(rules);
}

// Watches the top-level document's clicks from a world of its own, so the page's scripts can
// neither see the token nor stand in for the watcher; the link's address goes to the program
// as the page wrote it and the link does nothing more.
QString ScriptAddressWatcher(const QString& token)
{
    return QStringLiteral("(function (token) {"
                          "  var report = console.info.bind(console);"
                          "  document.addEventListener('click', function (event) {"
                          "    var node = event.target;"
                          "    while (node && !(node.tagName && node.tagName.toLowerCase() === 'a'))"
                          "      node = node.parentNode;"
                          "    if (!node || !node.getAttribute) return;"
                          "    var address = node.getAttribute('href') || '';"
                          "    if (address.slice(0, 11).toLowerCase() !== 'javascript:') return;"
                          "    event.preventDefault();"
                          "    event.stopImmediatePropagation();"
                          "    report(token + address);"
                          "  }, true);"
                          "})('%1');")
        .arg(token);
}

}  // namespace

CGuardedWebPage::CGuardedWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

void CGuardedWebPage::SetBridge(QObject* bridge)
{
    if (m_channel == nullptr)
        m_channel = new QWebChannel(this);
    for (QObject* registered : m_channel->registeredObjects())
        m_channel->deregisterObject(registered);
    // The script carries the bridge's names by prefix: another bridge gets a script of its own.
    for (const QWebEngineScript& old : scripts().find(QString::fromLatin1(kBridgeScriptName)))
        scripts().remove(old);
    if (bridge == nullptr)
        return;
    m_channel->registerObject(QStringLiteral("external"), bridge);
    QWebEngineScript script;
    script.setName(QString::fromLatin1(kBridgeScriptName));
    script.setSourceCode(BridgeScript(NamePrefixRules(*bridge)));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
}

void CGuardedWebPage::OnScriptAddress(std::function<void(const std::string&, const std::string&)> handler)
{
    m_scriptAddress = std::move(handler);
    if (!m_scriptAddressToken.isEmpty())
        return;
    const quint64 parts[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    m_scriptAddressToken =
        QStringLiteral("%1%2:").arg(parts[0], 16, 16, QLatin1Char('0')).arg(parts[1], 16, 16, QLatin1Char('0'));
    QWebEngineScript script;
    script.setName(QStringLiteral("scriptaddress"));
    script.setSourceCode(ScriptAddressWatcher(m_scriptAddressToken));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
}

void CGuardedWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                               int lineNumber, const QString& sourceId)
{
    if (m_scriptAddressToken.isEmpty() || !message.startsWith(m_scriptAddressToken)) {
        if (!m_silent)
            QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
        return;
    }
    if (m_scriptAddress)
        m_scriptAddress(message.mid(m_scriptAddressToken.size()).toStdString(), url().toString().toStdString());
}

void CGuardedWebPage::javaScriptAlert(const QUrl& securityOrigin, const QString& message)
{
    if (!m_silent)
        QWebEnginePage::javaScriptAlert(securityOrigin, message);
}

bool CGuardedWebPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& message)
{
    return !m_silent && QWebEnginePage::javaScriptConfirm(securityOrigin, message);
}

bool CGuardedWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                                       QString* result)
{
    return !m_silent && QWebEnginePage::javaScriptPrompt(securityOrigin, message, defaultValue, result);
}

void CGuardedWebPage::GoBack()
{
    if (!history()->canGoBack())
        return;
    m_programBack = true;
    triggerAction(Back);
}

void CGuardedWebPage::LoadAddress(const QUrl& url)
{
    // The transport is given to a document as it is created: withdrawn before the request, a
    // page from an address never has it.
    if (m_bridgeOffered) {
        setWebChannel(nullptr);
        m_bridgeOffered = false;
    }
    m_location = url.toString();
    load(url);
}

void CGuardedWebPage::LoadOwnHtml(const QString& html)
{
    if (m_channel != nullptr && !m_bridgeOffered) {
        setWebChannel(m_channel);
        m_bridgeOffered = true;
    }
    m_location.clear();
    setHtml(html);
}

bool CGuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A page may not lead the control to the machine's files; the program itself may, also
    // back through the history.
    const bool programBack = isMainFrame && std::exchange(m_programBack, false) && type == NavigationTypeBackForward;
    if (url.isLocalFile() && type != NavigationTypeTyped && !programBack)
        return false;
    if (!isMainFrame || type == NavigationTypeTyped)
        return true;
    // The page leads elsewhere by itself (a link, a form, a script, a reload, the history, a
    // server's redirect). HTML text of the program's own may be shown again as it was; any
    // other document, with the bridge offered, only through the program's request, which
    // withdraws it first.
    const bool ownText = url.scheme() == QLatin1String("data");
    if (m_bridgeOffered && !ownText) {
        QTimer::singleShot(0, this, [this, url] { LoadAddress(url); });
        return false;
    }
    m_location = ownText ? QString() : url.toString();
    return true;
}

QWebEnginePage* CGuardedWebPage::createWindow(WebWindowType)
{
    return nullptr;
}
