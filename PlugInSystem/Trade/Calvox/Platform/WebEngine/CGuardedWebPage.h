#pragma once

// A page that decides what each document may reach: the bridge only for HTML text the program
// gave itself, never for a page from an address, however the page got there; no page opens
// windows or leads the control to the machine's files. UI thread.
#include <QWebEnginePage>

class QWebChannel;

class CGuardedWebPage final : public QWebEnginePage {
public:
    CGuardedWebPage(QWebEngineProfile* profile, QObject* parent);

    // Offers bridge as window.external to the program's own content; null withdraws it.
    void SetBridge(QObject* bridge);
    // The program's requests: a page from an address, and HTML text of its own.
    void LoadAddress(const QUrl& url);
    void LoadOwnHtml(const QString& html);
    // The address of the document being shown: empty for HTML text.
    [[nodiscard]] const QString& Location() const { return m_location; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QWebChannel* m_channel = nullptr;
    bool m_bridgeScriptAdded = false;
    bool m_bridgeOffered = false;  // the transport is installed for the next documents
    QString m_location;
};
