#pragma once

// The function tree: a strip of tab pages above a tree of business functions. A tab click
// selects the page and tells the view its page code, which rebuilds the tree; choosing a leaf
// or a group marked as a landing page (by mouse or keyboard) tells the view its relative and
// full menu path. Paths are found item
// by item with a depth-first search from the item found before. UI thread.
#include <QFont>
#include <QRect>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CMyTreeCtrl;
class QTreeWidgetItem;

struct STabPageItem {
    std::string name;
    QRect rect;
    int width = -1;  // text width plus 5; -1 until laid out
    bool selected = false;
};

class CTabTreeWnd final : public QWidget {
public:
    using PageChangedSink = std::function<void(int pageCode)>;
    using ItemChosenSink = std::function<void(const std::string& relativePath, const std::string& fullPath)>;

    // dpi: the host's, read anew at each layout.
    explicit CTabTreeWnd(std::function<int()> dpi, QWidget* parent = nullptr);

    void SetPageChangedSink(PageChangedSink sink) { m_pageChanged = std::move(sink); }
    void SetItemChosenSink(ItemChosenSink sink) { m_itemChosen = std::move(sink); }

    // The page code of a tab index: 0 "股票", 1 "债券", 3 "基金" (index 2); others 0.
    [[nodiscard]] static int PageCodeOfTab(int index);

    void AddTabPage(const std::string& name);
    // Ignored outside the pages.
    void SetCurTabPage(int index);
    [[nodiscard]] const STabPageItem* GetCurTabPage() const;
    [[nodiscard]] const std::vector<STabPageItem>& Pages() const { return m_pages; }
    [[nodiscard]] QRect TabStripArea() const { return m_tabArea; }
    [[nodiscard]] QRect TreeArea() const { return m_treeArea; }

    // landing: a group that opens its own path when chosen, as a leaf does.
    QTreeWidgetItem* InsertTreeItem(const std::string& text, QTreeWidgetItem* parent, int image, int selectedImage,
                                    bool landing = false);
    // A leaf, or a group with a landing page: choosing it opens its path.
    [[nodiscard]] static bool Opens(const QTreeWidgetItem* item);
    void DeleteAllTreeItems();
    // Makes the item current, which opens its window when it opens one, and gives the tree the
    // keyboard, unless the window opened gave it to its first field.
    void SelectTreeItem(QTreeWidgetItem* item);
    // path relative to the page ("查询\当日委托", a leading and a trailing "\" allowed); false,
    // selecting nothing, when a segment is missing.
    bool SelectItemByPath(std::string path);
    [[nodiscard]] QTreeWidgetItem* FindTreeItem(QTreeWidgetItem* start, const std::string& text) const;
    // The path of an item relative to its page ("查询\当日委托").
    [[nodiscard]] static std::string RelativePath(const QTreeWidgetItem* item);

    void LayoutTabPages();
    [[nodiscard]] CMyTreeCtrl* Tree() const { return m_tree; }
    // The width that shows every label of the pages built so far whole, beside a vertical
    // scroll bar.
    [[nodiscard]] int LabelsWidth();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnItemClicked(QTreeWidgetItem* item);
    // Opens what a leaf item, or a group's landing page, stands for.
    void Choose(QTreeWidgetItem* item);
    // A click at a point of the tab strip (client coordinates).
    void ClickAt(const QPoint& point);

    std::function<int()> m_dpi;
    std::vector<STabPageItem> m_pages;
    QRect m_tabArea;
    QRect m_treeArea;
    QFont m_tabFont;
    CMyTreeCtrl* m_tree;
    // The item last opened; the current item differs when the focus alone made one current.
    const QTreeWidgetItem* m_chosen = nullptr;
    int m_labelsWidth = 0;
    PageChangedSink m_pageChanged;
    ItemChosenSink m_itemChosen;
};
