#pragma once

// A page that decides what each document may reach: the bridge only for HTML text the program
// gave itself, never for a page from an address, however the page got there; no page opens
// windows or leads the control to the machine's files. UI thread.
#include <QWebEnginePage>

#include <functional>
#include <string>

class QWebChannel;

class CGuardedWebPage final : public QWebEnginePage {
public:
    CGuardedWebPage(QWebEngineProfile* profile, QObject* parent);

    // Offers bridge as window.external to the program's own content; null withdraws it.
    void SetBridge(QObject* bridge);
    // The program's requests: a page from an address, and HTML text of its own.
    void LoadAddress(const QUrl& url);
    void LoadOwnHtml(const QString& html);
    // Hands the "javascript:" links the top-level document follows to handler instead of
    // running them (address, then the document's own address).
    void OnScriptAddress(std::function<void(const std::string&, const std::string&)> handler);
    // The address of the document being shown: empty for HTML text.
    [[nodiscard]] const QString& Location() const { return m_location; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    QWebChannel* m_channel = nullptr;
    bool m_bridgeScriptAdded = false;
    bool m_bridgeOffered = false;  // the transport is installed for the next documents
    QString m_location;
    std::function<void(const std::string&, const std::string&)> m_scriptAddress;
    QString m_scriptAddressToken;  // known to the watching script only, never to the page's own
};
