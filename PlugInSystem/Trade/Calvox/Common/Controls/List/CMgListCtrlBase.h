#pragma once

// The report list of every business window: rows painted wholly by the list over a model of
// the window's own data, with an owner-painted header, colours per row and per cell, a check
// box column, in-place text and drop-down editors, hyperlink cells, frozen leading columns,
// tips, click-to-sort by the column's sort kind and a header menu. It tells its window what
// the user did through the registered list messages (texts travel as message texts the window
// frees); it never talks to the trading services.
//
// Rows: every row argument and every row a message carries is a row of the model. Sorting
// changes only the order in which rows are shown. A row's key is its item data (the model's
// kRowKeyRole) or, without one, its row; check marks, the selection and hyperlinks follow keys,
// so they survive re-sorts and, with item data, refreshes. UI thread.
#include "Common/Controls/CParentNotifier.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/ListCtrlTypes.h"
#include "Common/Controls/List/ListGeometry.h"
#include "Common/Controls/List/ListRowOrder.h"
#include "Common/Controls/List/ListSort.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CHeaderCtrlCl;
class CListCtrlComboBox;
class CListCtrlEdit;
class CWidgetWnd;
class QAbstractItemModel;

class CMgListCtrlBase : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kRowKeyRole = Qt::UserRole + 1;  // qint64 item data; -1 or none: the row
    static constexpr int kEditId = 10111;
    static constexpr int kComboId = 10112;
    static constexpr int kColumnOrderCommand = 10113;  // "调整栏目顺序"
    enum GridLineMode : int { kLinesVertical = 1, kLinesHorizontal = 2, kLinesBoth = 3 };
    // The editor's filter kinds (CListCtrlEdit): a quantity cell holds to an order quantity's rule
    // whether its text is typed or pasted, and ends as a plain one does.
    enum EditKind : int { kEditPlain = 0, kEditText = 1, kEditBidPrice = 2, kEditQuantity = 3 };
    enum ColumnType : int { kColumnText = 0, kColumnHyperlink = 1 };

    explicit CMgListCtrlBase(QWidget* parent = nullptr);
    ~CMgListCtrlBase() override;

    // Registers the list under id in its window, which then receives its messages.
    void SubclassDlgItem(int id, CWidgetWnd* parent);

    // Content: the model is the window's (not owned); the columns come from the layout. A
    // column's 96-dpi width is scaled with the dpi as it enters the list; GetColumn answers
    // the width on the screen.
    void SetModel(QAbstractItemModel* model);
    [[nodiscard]] QAbstractItemModel* GetModel() const { return m_model; }
    void SetColumns(const ColumnLayout& layout);
    int InsertColumn(int index, const ListColumn& column);
    [[nodiscard]] int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    [[nodiscard]] const ListColumn& GetColumn(int col) const { return m_columns.at(static_cast<std::size_t>(col)); }
    // The row count, shown texts and column titles are also reached by name (QMetaObject::invokeMethod), by
    // whatever drives the windows from outside the library that made the list.
    Q_INVOKABLE [[nodiscard]] int GetItemCount() const { return m_order.Count(); }
    [[nodiscard]] std::string GetItemText(int row, int col) const;
    Q_INVOKABLE [[nodiscard]] QString ShownText(int row, int col) const
    {
        return QString::fromStdString(GetItemText(row, col));
    }
    Q_INVOKABLE [[nodiscard]] QString ColumnTitle(int col) const
    {
        return col >= 0 && col < GetColumnCount() ? QString::fromStdString(GetColumn(col).title) : QString();
    }
    Q_INVOKABLE [[nodiscard]] QString ColumnKey(int col) const
    {
        return col >= 0 && col < GetColumnCount() ? QString::fromStdString(GetColumn(col).key) : QString();
    }
    // Whether a text shows whole in a column: the width it takes in the list's font, and the
    // width a cell of the column leaves its text.
    Q_INVOKABLE [[nodiscard]] int TextWidth(const QString& text) const;
    Q_INVOKABLE [[nodiscard]] int TextRoom(int col) const;
    bool SetItemText(int row, int col, const std::string& text);
    [[nodiscard]] CHeaderCtrlCl* Header() const { return m_header; }

    // Look.
    bool SetListFont(int height, const char* face, bool redraw);
    void SetRowHeight(int height);
    [[nodiscard]] int GetRowHeight() const { return m_rowHeight; }
    [[nodiscard]] SListColors& Colors() { return m_colors; }
    void SetFocusFrame(bool on) { m_focusFrame = on; }
    void SetGridLines(int mode) { m_gridLines = mode; }
    void SetFrozenColumnCount(int count);
    void SetItemColor(int row, COLORREF background, COLORREF text);
    // The row's own colours; none when it has none.
    [[nodiscard]] std::optional<SItemColor> GetItemColor(int row) const;
    void SetCellColor(int row, int col, COLORREF background, COLORREF text);

    // Check boxes.
    void SetCheckMode(bool enabled, int column);
    void SetRowCheck(int row, bool checked);
    [[nodiscard]] int GetRowCheck(int row) const;
    // Rows are checkable unless set otherwise.
    void SetRowCheckable(int row, bool checkable);

    // Editing.
    void SetColumnEditable(int col, bool editable, int kind);
    void SetCellEditable(int row, int col, bool editable);
    void SetComboColumn(int col, bool combo);
    // Created on first use; the owner fills the drop-down's entries.
    [[nodiscard]] CListCtrlComboBox* ComboBox();
    [[nodiscard]] CListCtrlEdit* Edit() const { return m_edit; }
    void ShowCellEdit(bool show, int row, int col, const QRect& cell);
    void ShowCellCombo(bool show, int row, int col, const QRect& cell);
    [[nodiscard]] std::pair<int, int> EditCell() const { return {m_editRow, m_editCol}; }

    // Hyperlinks.
    void SetColumnType(int col, int type);
    void RemoveAllColumnTypes() { m_columnTypes.clear(); }
    void AddCellHyperlink(int row, int col, const SHyperlinkItem& link);
    void RemoveAllHyperlinks() { m_hyperlinks.clear(); }
    // Whether a row of the column holds an interest link (its text order is then reversed).
    [[nodiscard]] bool HasInterestLinks(int col) const;

    // Tips: a cell of a text-tip column shows its own text; tip areas show theirs.
    void EnableTextTips(bool on) { m_textTips = on; }
    void SetTextTipColumn(int col, bool tip);
    void EnableItemTips(bool on) { m_itemTips = on; }
    void SetItemTip(int col, int row, int id, const SItemTipArea& area);
    [[nodiscard]] std::string TipTextAt(QPoint point) const;

    // Sorting.
    void SetSortable(bool sortable) { m_sortable = sortable; }
    // A primary key before the column's text: the larger first, whatever the direction.
    void SetSortKey(std::function<int(int row)> key, bool on);
    void SetColumnCompare(int col, ListTextCompare compare);
    void SortItems();
    bool SortByColumn(int col, bool ascending);
    [[nodiscard]] int GetSortColumn() const { return m_sortColumn; }
    [[nodiscard]] bool IsSortAscending() const { return m_sortAscending; }
    void SetColumnOrderMenu(bool on) { m_columnOrderMenu = on; }
    // What a header click does (also what the header's own click calls).
    void OnColumnClick(int col);
    // The header menu's command: only kColumnOrderCommand means anything.
    void OnHeaderMenuCommand(int command);

    // Selection.
    void SetMultiSelect(bool multi) { m_multiSelect = multi; }
    int SelectRow(int row);
    [[nodiscard]] bool IsRowSelected(int row) const;
    [[nodiscard]] std::vector<int> GetSelectedRows() const;
    [[nodiscard]] int GetSelectionMark() const;
    [[nodiscard]] int GetFocusRow() const;
    void EnsureVisible(int row);

    // Geometry, in viewport coordinates.
    [[nodiscard]] SListGeometry Geometry() const;
    [[nodiscard]] QRect GetCellRect(int row, int col) const;
    [[nodiscard]] int ViewRowOf(int row) const;
    [[nodiscard]] int RowAt(int viewRow) const;
    // The row (-1 for none) and column under a viewport point, frozen cells first.
    [[nodiscard]] std::pair<int, int> HitTest(QPoint point) const;

    // Drawing steps a subclass or owner may use: -1 without a painter, 0 when off, else 1.
    int DrawFocusFrame(int variant, QPainter* painter, int row);
    int DrawSelectionFill(QPainter* painter, int row);
    void DrawRowCheckBox(QPainter* painter, int row);

signals:
    // A header click the list leaves to its owner (sorting is off).
    void ColumnClicked(int col);
    void RowDoubleClicked(int row, int col);
    // The selection was set, by the investor or by SelectRow.
    void SelectionChanged();

protected:
    // The two steps of every cell, background first; each answers 1.
    virtual int DrawSubItemBackground(QPainter& painter, int row, int col, const QRect& cell);
    virtual int DrawSubItem(QPainter& painter, int row, int col, const QRect& cell);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    using RowKey = qint64;

    [[nodiscard]] static ListColumn OnScreen(ListColumn column);

    // Model and order.
    void ConnectModel();
    void ResetOrder();
    void OrderChanged();
    [[nodiscard]] bool HasKeys() const;
    [[nodiscard]] RowKey KeyOf(int row) const;
    [[nodiscard]] int RowOfKey(RowKey key) const;
    [[nodiscard]] std::string_view CellText(int row, int col, std::string& buffer) const;
    void UpdateScrollBars();
    void FetchMoreIfAtEnd();
    void SyncHeader();

    // Mouse and selection.
    void OnLeftButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void SelectByClick(int row, Qt::KeyboardModifiers modifiers);
    void ReselectMark();
    void MoveFocus(int viewRow, Qt::KeyboardModifiers modifiers);
    void OnEditEnded();
    void OnComboEnded(int row, int col);
    void OnHeaderContextMenu(const QPoint& point);
    [[nodiscard]] std::vector<QRect> HyperlinkRects(int row, int col, const QRect& cell) const;
    [[nodiscard]] const std::vector<SHyperlinkItem>* LinksOf(int row, int col) const;
    void PostText(UINT message, WPARAM wParam, const std::string& text) const;

    // Painting.
    void PaintCell(QPainter& painter, int row, int col, const QRect& cell, int state);
    [[nodiscard]] int RowState(int row) const;
    [[nodiscard]] QFont ListFont() const;
    [[nodiscard]] int ColumnFormat(int col) const;

    CParentNotifier m_notifier;
    CHeaderCtrlCl* m_header;
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_modelConnections;
    std::vector<ListColumn> m_columns;
    ListRowOrder m_order;
    mutable std::optional<std::map<RowKey, int>> m_keyRows;
    mutable std::optional<bool> m_hasKeys;

    SListColors m_colors;
    std::map<std::pair<int, int>, SItemColor> m_cellColors;
    std::map<int, SItemColor> m_rowColors;
    std::map<std::pair<int, int>, int> m_editableCells;
    int m_rowHeight = 16;
    std::optional<QFont> m_listFont;
    bool m_focusFrame = false;
    int m_gridLines = kLinesBoth;
    bool m_checkBoxes = false;
    int m_checkColumn = 0;
    std::map<RowKey, int> m_checkStates;
    std::map<int, int> m_checkableRows;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_sortable = true;
    int m_editRow = 0;
    int m_editCol = 0;
    std::map<int, int> m_editableColumns;
    std::map<int, int> m_columnEditKinds;
    CListCtrlEdit* m_edit = nullptr;
    bool m_endingEdit = false;
    std::map<int, int> m_comboColumns;
    CListCtrlComboBox* m_combo = nullptr;
    std::map<int, int> m_columnTypes;
    std::map<std::pair<RowKey, int>, std::vector<SHyperlinkItem>> m_hyperlinks;
    int m_frozen = 0;
    bool m_columnOrderMenu = false;
    bool m_sortKeyOn = false;
    std::function<int(int row)> m_sortKey;
    bool m_textTips = false;
    std::set<int> m_textTipColumns;
    bool m_itemTips = false;
    std::map<std::pair<int, int>, std::map<int, SItemTipArea>> m_itemTipAreas;
    std::map<int, ListTextCompare> m_compares;

    bool m_multiSelect = true;
    std::set<RowKey> m_selected;
    std::optional<RowKey> m_focusKey;
    std::optional<RowKey> m_markKey;
};
