#pragma once

// Shows the buy and sell conditional orders the market-data client sent, in two panes under a
// splitter the user can drag, and lets the user import them with "确定导入" (IDOK). The buy
// pane's height is kept in the user's profile. The panes are filled by their own lists. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Platform/Widgets/CDialog.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QWidget;

struct SSignalImportLayout {
    QRect buyPane;
    QRect sellPane;
    QRect button;
    QRect splitter;  // from the buy pane's end to the sell pane's end
};
// The places in a client area of that size for a stored buy-pane height, at dpi.
[[nodiscard]] SSignalImportLayout LayOutSignalImport(const QSize& client, const QSize& button, int storedHeight,
                                                     int dpi);
// The stored height when it is a sensible one, else the default (300 at 96 dpi).
[[nodiscard]] int CheckedBuyPaneHeight(int stored, int dpi);

class CDlgSignalImport final : public CDialog {
public:
    static constexpr int kTemplateId = 3075;
    static constexpr int kBuyPaneId = 3076;
    static constexpr int kSellPaneId = 3077;
    static constexpr int kImportId = 1227;
    static constexpr const char* kProfileSection = "CDlgSignalImport";
    static constexpr const char* kProfileKey = "TopWndHeight";

    // profile: the user's profile file that keeps the buy pane's height.
    CDlgSignalImport(CWnd* parent, std::string profile);
    ~CDlgSignalImport() override;

    void SetSignals(const std::vector<STradeSignalItem>* orders);
    // Whether the store already holds an order's security; the panes ask it once per order.
    void SetHeldTest(std::function<bool(const STradeSignalItem&)> held) { m_heldTest = std::move(held); }
    // The name the client announced itself with; "未知第三方" when empty.
    void SetClientName(std::string name) { m_clientName = std::move(name); }

    [[nodiscard]] const std::vector<STradeSignalItem>& BuySignals() const { return m_buy; }
    [[nodiscard]] const std::vector<STradeSignalItem>& SellSignals() const { return m_sell; }
    [[nodiscard]] QWidget* BuyPane() const { return m_buyPane; }
    [[nodiscard]] QWidget* SellPane() const { return m_sellPane; }
    [[nodiscard]] int BuyPaneHeight() const { return m_height; }
    [[nodiscard]] static CDlgSignalImport* Open();

    // The drag of the splitter, in the dialog's client coordinates (the ground takes the mouse).
    void BeginSplitterDrag(int y);
    void MoveSplitterDrag(int y);
    void EndSplitterDrag(int y);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void LayOut();

    std::string m_profile;
    std::string m_clientName;
    std::function<bool(const STradeSignalItem&)> m_heldTest;
    int m_height = 0;
    std::vector<STradeSignalItem> m_buy;
    std::vector<STradeSignalItem> m_sell;
    QWidget* m_ground = nullptr;
    QWidget* m_buyPane = nullptr;
    QWidget* m_sellPane = nullptr;
    QPushButton* m_import = nullptr;
    SSignalImportLayout m_layout;
    bool m_dragging = false;
    int m_dragLine = -1;  // the line drawn while dragging; -1 none
};
