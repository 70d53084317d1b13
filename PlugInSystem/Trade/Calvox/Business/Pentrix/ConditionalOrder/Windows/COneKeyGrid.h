#pragma once

// The grid of the one-key operations dialog: one header row and one 35 px row per listed group,
// every cell's text, drawing and click answered by the dialog. UI thread.
#include "Common/Controls/Grid/CGenericGridWnd.h"

#include <QPoint>
#include <QWidget>

class COneKeyCommitDlg;

class COneKeyGrid final : public QWidget, public CGenericGridWnd {
public:
    COneKeyGrid(COneKeyCommitDlg& dialog, QWidget* parent);

    // Columns and rows again; rows is the number of listed groups.
    void Rebuild(int rows);
    void SetRows(int rows);

    bool GetCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    void BuildColumns(std::vector<SGridColItem>& columns) override;
    bool DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool highlighted) override;
    void OnCellHoverTip(int row, int col, int x, int y) override;
    [[nodiscard]] bool WantsTooltips() override { return true; }
    void OnCellClick(int row, int col) override;
    void OnHeaderClick(int col, bool clicked) override;
    [[nodiscard]] COLORREF GetCellBkColor(int, int) override { return 0xFFFFFF; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Remembers where the grid was last pressed: its click reports carry only the cell.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    COneKeyCommitDlg& m_dialog;
    QPoint m_lastPress;
};
