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
    // Back through the history as the program's request, which may lead to the machine's files
    // as a page's own way back may not.
    void GoBack();
    // Silent: no script dialog is shown (alerts pass, questions are answered no) and script
    // errors stay out of the log.
    void SetSilent(bool silent) { m_silent = silent; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                          QString* result) override;

private:
    QWebChannel* m_channel = nullptr;
    bool m_bridgeOffered = false;  // the transport is installed for the next documents
    QString m_location;
    bool m_silent = false;
    bool m_programBack = false;  // the next history step is the program's
    std::function<void(const std::string&, const std::string&)> m_scriptAddress;
    QString m_scriptAddressToken;  // known to the watching script only, never to the page's own
};
