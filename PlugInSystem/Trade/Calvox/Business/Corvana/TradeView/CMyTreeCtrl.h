#pragma once

// The function tree's tree control: a tree with lines and root lines whose selected item is
// drawn light text on blue, also while the tree has no focus; a double click neither expands
// nor collapses. A label is never shortened: the column is as wide as the tree or as its widest
// shown label, which a horizontal scroll bar then brings into view. Images come from the tree's
// image strip (TreeImages). UI thread.
#include <QTreeWidget>

class CMyTreeCtrl final : public QTreeWidget {
public:
    static constexpr int kControlId = 1000;
    static constexpr QRgb kSelectedText = qRgb(235, 235, 235);
    static constexpr QRgb kSelectedBack = qRgb(0, 131, 235);

    explicit CMyTreeCtrl(QWidget* parent = nullptr);

    // True while the tree takes the focus: Qt then makes the first item current when none
    // is, which nobody chose.
    [[nodiscard]] bool TakingFocus() const { return m_takingFocus; }
    // True while the tree handles a key: the investor walks its entries with the keyboard.
    [[nodiscard]] bool Walking() const { return m_walking; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

private:
    bool m_takingFocus = false;
    bool m_walking = false;
};
