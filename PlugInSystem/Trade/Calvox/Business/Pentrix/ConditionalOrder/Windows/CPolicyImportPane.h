#pragma once

// One pane of the import dialog: a painted title band and, below it, a grid with one row per
// order the market-data client sent, telling for each whether the store already holds its
// security (then in red: it cannot be imported). The buy and the sell pane differ in their
// title and columns. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyImportRows.h"
#include "Common/Controls/Grid/CGenericGridWnd.h"

#include <QWidget>

#include <functional>
#include <vector>

class CPolicyImportPane : public QWidget, public CGenericGridWnd {
public:
    // Whether a live group of the order's direction already holds its security.
    using HeldTest = std::function<bool(const STradeSignalItem&)>;

    void SetItems(const std::vector<STradeSignalItem>* items);
    [[nodiscard]] const std::vector<STradeSignalItem>& Items() const { return m_items; }
    [[nodiscard]] bool IsHeld(std::size_t index) const { return index < m_held.size() && m_held[index]; }
    // The title band's height and the grid's place, at the pane's dpi.
    [[nodiscard]] int TitleHeight() const;
    [[nodiscard]] QRect GridArea() const;

    bool GetCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    void BuildColumns(std::vector<SGridColItem>& columns) override;
    bool DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool highlighted) override;
    [[nodiscard]] COLORREF GetCellBkColor(int row, int col) override;

protected:
    CPolicyImportPane(QWidget* parent, HeldTest held, bool buy);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] policy_import::SCell DataCell(int row, int columnId) const;
    [[nodiscard]] int ColumnIdAt(int col) const;

    HeldTest m_heldTest;
    bool m_buy;
    int m_dpi;
    std::vector<STradeSignalItem> m_items;
    std::vector<bool> m_held;  // per order, asked once when the orders are set
};
