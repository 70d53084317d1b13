#pragma once

// The header of every report list, painted wholly by itself: a grey gradient, separators,
// sort arrows, an optional help icon per column with its tip, and the titles. The leading
// frozen columns stay in place while the list scrolls sideways; columns can carry a filter
// drop-down that opens on their title (the right-most 15 pixels still sort), and the header can
// be taller than usual. The list keeps it told of its columns, frozen count and scroll
// position (the header's offset). UI thread.
#include "Common/Controls/ColorRef.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>

#include <map>
#include <optional>
#include <string>
#include <vector>

class CListCtrlComboBox;
class QStandardItemModel;

// A column's help: the icon's tip.
struct SHelpItem {
    int data = 0;  // the owner's own
    std::string text;
    int tipWidth = 300;  // pixels at 96 dpi
};

class CHeaderCtrlCl : public QHeaderView {
    Q_OBJECT

public:
    enum SortMark : int { kSortDescending = 0, kSortAscending = 1, kSortNone = 2 };

    explicit CHeaderCtrlCl(QWidget* parent = nullptr);
    ~CHeaderCtrlCl() override;

    // The list's side.
    void SetColumnCount(int count);
    void SetColumnRecord(int column, const std::string& title, int format);
    void SetSortMark(int column, int mark);
    [[nodiscard]] int GetSortMark(int column) const;
    void SetFrozenCount(int count);
    // Null is ignored; otherwise titles use a copy of it.
    void SetHeaderFont(const QFont* font);

    // The owner's settings.
    void SetHeightFactor(float factor);
    void SetTextColor(COLORREF color);
    void SetHelpIcon(const QIcon& icon);
    // The header's image list: a sort mark is drawn as the image of its number when there is
    // one (HeaderImages.h), else as an arrow character.
    void SetImageList(std::vector<QPixmap> images);
    [[nodiscard]] const std::vector<QPixmap>& ImageList() const { return m_images; }
    void SetHelpItem(int column, const SHelpItem& item);
    void SetFilterColumn(int column, bool filter);
    [[nodiscard]] int IsFilterColumn(int column) const;
    // Created on first use; the owner fills its entries.
    [[nodiscard]] CListCtrlComboBox* FilterList();
    [[nodiscard]] std::string GetFilterText(int column) const;
    [[nodiscard]] std::string GetTitle(int column) const;

    void ShowFilterList(bool show, int column, const QRect& item);

    // Where a column is painted (a frozen one at its unscrolled place), in header coordinates.
    [[nodiscard]] QRect ItemRect(int column) const;
    [[nodiscard]] bool IsFrozen(int column) const { return column >= 0 && column < m_frozen; }
    // The filter column whose filter zone holds the point, else -1.
    [[nodiscard]] int FilterColumnAt(QPoint point) const;
    // The help text under the point, if any, with its tip width.
    [[nodiscard]] std::optional<SHelpItem> HelpAt(QPoint point) const;
    // The header's own height: the usual height times the factor.
    [[nodiscard]] int HeaderHeight() const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // A filter entry was chosen (the focus left the drop-down).
    void FilterChosen(int column, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct SRecord {
        std::string title;
        int format = 0;
    };
    void PaintItem(QPainter& painter, int column, const QRect& item, bool frozen) const;
    void OnFilterEnded(int row, int column);
    [[nodiscard]] QFont TitleFont() const;
    // The room a sort mark takes: its image's width, else the arrow character's.
    [[nodiscard]] int MarkWidth() const;
    [[nodiscard]] int FrozenColumnAt(QPoint point) const;

    QStandardItemModel* m_sections;
    float m_heightFactor = 1.0F;
    COLORREF m_textColor = 0;
    std::map<int, SRecord> m_records;
    std::map<int, std::string> m_filterTexts;
    std::map<int, int> m_sortMarks;
    std::map<int, SHelpItem> m_helpItems;
    std::map<int, int> m_filterColumns;
    std::optional<QFont> m_font;
    QIcon m_helpIcon;
    std::vector<QPixmap> m_images;
    int m_frozen = 0;
    CListCtrlComboBox* m_filterList = nullptr;
    int m_pressedFrozen = -1;  // a click that began on a frozen column
};
