#include "Platform/WebEngine/CWebEngineBrowser.h"

#include "Platform/WebEngine/CGuardedWebPage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// One profile for every control of the process, kept in memory only: cookies, cache and
// storage end with the program, and two programs never share a profile folder.
QWebEngineProfile* SharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings* settings = profile->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    }
    return profile;
}

// Finds the function through the page's objects from window on and calls it on its owner.
// Name parts and arguments are JSON data inside the script, so no text given can become code.
constexpr const char* kCallScript =
    "(function (path, args) {"
    "  try {"
    "    var owner = window;"
    "    for (var i = 0; i + 1 < path.length; ++i) {"
    "      owner = owner[path[i]];"
    "      if (owner === undefined || owner === null) return {called: false};"
    "    }"
    "    var f = owner[path[path.length - 1]];"
    "    if (typeof f !== 'function') return {called: false};"
    "    var r = f.apply(owner, args);"
    "    return {called: true, value: (r === undefined || r === null) ? '' : String(r)};"
    "  } catch (e) {"
    "    return {called: false};"
    "  }"
    "})(%1, %2)";

QString JsonArray(const QStringList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

}  // namespace

CWebEngineBrowser::CWebEngineBrowser(QWidget* parent) : m_view(new QWebEngineView(parent))
{
    m_page = new CGuardedWebPage(SharedProfile(), m_view);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    // A document being replaced may go before it answers the calls made on it, and the engine
    // then never answers them. The program's own requests answer the calls still waiting at
    // once (below); a load the page starts itself leaves them their answer until it ends, since
    // a call whose function led the page away is answered after the load started. A load that
    // ends answers every call that waited on a document on its way out.
    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [this] {
        m_loading = true;
        for (auto& waiting : *m_waiting)
            waiting.second.duringLoad = true;
    });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool) {
        m_loading = false;
        if (!AnswerWaitingCalls(true))
            return;
        if (m_complete)
            m_complete(Location());
    });
    // The address changes as the control commits to a navigation, before the document is in.
    QObject::connect(m_page, &QWebEnginePage::urlChanged, m_view, [this](const QUrl&) {
        if (m_navigated)
            m_navigated(Location());
    });
}

CWebEngineBrowser::~CWebEngineBrowser()
{
    m_going = true;
    (void)AnswerWaitingCalls(false);
    m_waiting.reset();
    m_complete = nullptr;
    m_navigated = nullptr;
    delete m_view.data();
}

QWidget* CWebEngineBrowser::Widget() const
{
    return m_view;
}

void CWebEngineBrowser::Navigate(const std::string& url)
{
    if (!m_view)
        return;
    if (!AnswerWaitingCalls(false))
        return;
    m_page->LoadAddress(QUrl(QString::fromStdString(url)));
}

void CWebEngineBrowser::SetHtml(const std::string& html)
{
    if (!m_view)
        return;
    if (!AnswerWaitingCalls(false))
        return;
    m_page->LoadOwnHtml(QString::fromStdString(html));
}

void CWebEngineBrowser::Reload()
{
    if (!m_view)
        return;
    if (!AnswerWaitingCalls(false))
        return;
    m_page->triggerAction(QWebEnginePage::Reload);
}

std::string CWebEngineBrowser::Location() const
{
    return m_view ? m_page->Location().toStdString() : std::string();
}

void CWebEngineBrowser::OnDocumentComplete(std::function<void(const std::string& url)> handler)
{
    m_complete = std::move(handler);
}

void CWebEngineBrowser::OnNavigateComplete(std::function<void(const std::string& url)> handler)
{
    m_navigated = std::move(handler);
}

void CWebEngineBrowser::GoBack()
{
    if (!m_view || !m_page->history()->canGoBack())
        return;
    if (!AnswerWaitingCalls(false))
        return;
    m_page->GoBack();
}

void CWebEngineBrowser::SetSilent(bool silent)
{
    if (m_view)
        m_page->SetSilent(silent);
}

void CWebEngineBrowser::CallPageFunction(const std::string& name, const std::vector<std::string>& args,
                                         PageCallDone done)
{
    // Asked by an answer as the control goes: there is no page left to answer it.
    if (m_going) {
        if (done)
            done(false, {});
        return;
    }
    const QStringList path = QString::fromStdString(name).split(QLatin1Char('.'));
    QStringList texts;
    for (const std::string& arg : args)
        texts.push_back(QString::fromStdString(arg));
    if (!m_view || name.empty() || path.contains(QString())) {
        if (m_view && done)
            QTimer::singleShot(0, m_view, [done] { done(false, {}); });
        return;
    }
    const QString script = QString::fromLatin1(kCallScript).arg(JsonArray(path), JsonArray(texts));
    if (!done) {
        m_page->runJavaScript(script);
        return;
    }
    const std::uint64_t id = m_nextCall++;
    m_waiting->emplace(id, SWaitingCall{std::move(done), m_loading});
    std::weak_ptr<WaitingCalls> waiting = m_waiting;
    m_page->runJavaScript(script, [waiting, id](const QVariant& value) {
        // Answered already (a load started, the control went) or to be answered now, once.
        const std::shared_ptr<WaitingCalls> calls = waiting.lock();
        if (calls == nullptr)
            return;
        const auto call = calls->find(id);
        if (call == calls->end())
            return;
        const PageCallDone answer = std::move(call->second.done);
        calls->erase(call);
        const QVariantMap result = value.toMap();
        const bool called = result.value(QStringLiteral("called")).toBool();
        answer(called, called ? result.value(QStringLiteral("value")).toString().toStdString() : std::string());
    });
}

bool CWebEngineBrowser::AnswerWaitingCalls(bool duringLoadOnly)
{
    if (m_waiting == nullptr)
        return false;
    // An answer may close the window, and the control with it.
    const std::weak_ptr<WaitingCalls> alive = m_waiting;
    // Taken out first: an answer may make calls of its own, or replace the page again.
    std::vector<PageCallDone> answers;
    for (auto call = m_waiting->begin(); call != m_waiting->end();) {
        if (duringLoadOnly && !call->second.duringLoad) {
            ++call;
            continue;
        }
        answers.push_back(std::move(call->second.done));
        call = m_waiting->erase(call);
    }
    for (const PageCallDone& answer : answers)
        answer(false, {});
    return !alive.expired();
}

void CWebEngineBrowser::SetBridge(QObject* bridge)
{
    if (m_view)
        m_page->SetBridge(bridge);
}

void CWebEngineBrowser::OnScriptAddress(ScriptAddressHandler handler)
{
    if (m_view)
        m_page->OnScriptAddress(std::move(handler));
}
