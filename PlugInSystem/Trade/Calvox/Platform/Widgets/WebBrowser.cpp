#include "Platform/Widgets/WebBrowser.h"

#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// Shows what it is given without touching the network: a page's address becomes a note.
class CStandInBrowser final : public IWebBrowser {
public:
    explicit CStandInBrowser(QWidget* parent) : m_view(new QTextBrowser(parent))
    {
        m_view->setOpenLinks(false);
        m_view->setOpenExternalLinks(false);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_view->setReadOnly(true);
    }
    // The widget goes with the control: nothing is left that could call back into it.
    ~CStandInBrowser() override { delete m_view.data(); }

    QWidget* Widget() const override { return m_view; }
    void Navigate(const std::string& url) override
    {
        if (!m_location.empty())
            m_history.push_back(m_location);
        Show(url);
    }
    void SetHtml(const std::string& html) override
    {
        if (!m_location.empty())
            m_history.push_back(m_location);
        m_location.clear();
        if (m_view)
            m_view->setHtml(QString::fromStdString(html));
        Complete();
    }
    void Reload() override { Complete(); }
    std::string Location() const override { return m_location; }
    void OnDocumentComplete(std::function<void(const std::string& url)> handler) override
    {
        m_complete = std::move(handler);
    }
    void OnNavigateComplete(std::function<void(const std::string& url)> handler) override
    {
        m_navigated = std::move(handler);
    }
    void GoBack() override
    {
        if (m_history.empty())
            return;
        const std::string previous = m_history.back();
        m_history.pop_back();
        Show(previous);
    }
    void SetSilent(bool) override {}  // it never shows a dialog

private:
    void Show(const std::string& url)
    {
        m_location = url;
        if (m_view)
            m_view->setPlainText(QString::fromUtf8("文档地址：") + QString::fromStdString(url));
        if (m_navigated)
            m_navigated(url);
        Complete();
    }

    // A document completes after the call that asked for it, as a loading page would.
    void Complete()
    {
        if (!m_view || !m_complete)
            return;
        QTimer::singleShot(0, m_view, [view = m_view, this] {
            if (view && m_complete)
                m_complete(m_location);
        });
    }

    QPointer<QTextBrowser> m_view;
    std::string m_location;
    std::vector<std::string> m_history;  // the addresses shown before, the latest last
    std::function<void(const std::string&)> m_complete;
    std::function<void(const std::string&)> m_navigated;
};

plat::WebBrowserFactory& Factory()
{
    static plat::WebBrowserFactory factory;
    return factory;
}

}  // namespace

namespace plat {

std::unique_ptr<IWebBrowser> MakeWebBrowser(QWidget* parent)
{
    if (const WebBrowserFactory& factory = Factory())
        return factory(parent);
    return std::make_unique<CStandInBrowser>(parent);
}

void SetWebBrowserFactory(WebBrowserFactory factory)
{
    Factory() = std::move(factory);
}

}  // namespace plat
