/*
 * Stands in for a real browser control by wrapping a plain widget, which its Qt parent owns, and
 * logging the addresses passed to Navigate.
 */
#pragma once

// A browser control that records the addresses a window asks it to show.
#include "Platform/Widgets/WebBrowser.h"

#include <QWidget>

#include <string>
#include <vector>

class RecordingBrowser final : public IWebBrowser {
public:
    explicit RecordingBrowser(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    void Navigate(const std::string& url) override { navigated.push_back(url); }
    void SetHtml(const std::string&) override {}
    void Reload() override {}
    std::string Location() const override { return navigated.empty() ? "" : navigated.back(); }
    void OnDocumentComplete(std::function<void(const std::string&)>) override {}
    void OnNavigateComplete(std::function<void(const std::string&)>) override {}
    void GoBack() override {}
    void SetSilent(bool) override {}
    // Shared by all instances and outliving them, so a test can read it after the window is gone;
    // it also carries over between tests unless cleared.
    static inline std::vector<std::string> navigated;

private:
    QWidget* m_widget;
};
