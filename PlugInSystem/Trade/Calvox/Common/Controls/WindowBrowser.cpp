/*
 * Creates a browser in the window's widget, stretches it with a margin-free layout and registers
 * it; the caller owns the returned browser.
 */
#include "Common/Controls/WindowBrowser.h"

#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QVBoxLayout>
#include <QWidget>

std::unique_ptr<IWebBrowser> FillWindowWithBrowser(CWidgetWnd& window, int id)
{
    QWidget* widget = window.GetWidget();
    if (widget == nullptr)
        return nullptr;
    std::unique_ptr<IWebBrowser> browser = plat::MakeWebBrowser(widget);
    // A Qt widget holds one layout, so call this once per window.
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser->Widget());
    window.AddControl(id, browser->Widget());
    browser->SetSilent(true);
    return browser;
}
