#pragma once

// What a business window that sends its own requests shares, whatever its plug-in: it is a
// business window (ITradeBusiWnd) with its menu path, made under the host's view; the events of
// the channel addressed to it (WM_KYVERN_EVENT) reach OnTradeEvent. It reads the central
// plug-in's manager, the current account and its text answers through PluginGlobals, and its
// labels and transparent controls are in the plug-in's font. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class CTextTable;
class ITradeBusiWndManager;
class QLabel;
class QWidget;
class SAccountInfo;
struct TradeEventRecord;

class CBusinessFormView : public CWidgetWnd, public ITradeBusiWnd {
public:
    ~CBusinessFormView() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    // FALSE for a null host, else what CreateUnder answers under the host's view.
    BOOL Create(IView* host) override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Reserved7(void*, void*) override {}

    // Create's work under a parent window.
    virtual BOOL CreateUnder(CWnd* parent) = 0;
    [[nodiscard]] const std::string& MenuPath() const { return m_menuPath; }

protected:
    explicit CBusinessFormView(std::string menuPath);

    // A window that serves two paths takes its path before Create reads the path's layout.
    void SetMenuPath(std::string path) { m_menuPath = std::move(path); }

    [[nodiscard]] ITradeBusiWndManager* Manager() const;
    // Null without a manager.
    [[nodiscard]] SAccountInfo* CurrentAccount() const;
    // Parses a text answer into table; true only when it parses and its function is one of
    // functions (letter case ignored). False without a manager.
    bool ParseAnswer(const TradeEventRecord& record, CTextTable& table,
                     std::initializer_list<std::string_view> functions, bool append = false) const;

    // A caption that paints no ground, in the plug-in font; colour 0x00bbggrr.
    [[nodiscard]] QLabel* MakeLabel(const char* text, std::optional<COLORREF> colour = std::nullopt);
    // Gives a control the plug-in font and no ground of its own (labels, option buttons): the
    // form's ground shows through.
    void MakeTransparent(QWidget* control) const;
    void ShowBox(const std::string& text, const char* caption, UINT type);

    // An event of the channel for this window; record may be null.
    virtual LRESULT OnTradeEvent(const TradeEventRecord* record) = 0;

private:
    std::string m_menuPath;
};
