/*
 * Shows one column without a header and raises a flag around the base class's handling of focus
 * and key events, so that a slot called during that handling can ask what moved the current item.
 */
#include "Business/Corvana/TradeView/CMyTreeCtrl.h"

#include <QHeaderView>
#include <QPalette>

#include <algorithm>

CMyTreeCtrl::CMyTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    // The selection keeps its colours when the focus is elsewhere (the business window).
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(kSelectedBack));
        p.setColor(group, QPalette::HighlightedText, QColor(kSelectedText));
    }
    setPalette(p);
}

void CMyTreeCtrl::focusInEvent(QFocusEvent* event)
{
    m_takingFocus = true;
    QTreeWidget::focusInEvent(event);
    m_takingFocus = false;
}

void CMyTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    m_walking = true;
    QTreeWidget::keyPressEvent(event);
    m_walking = false;
}

void CMyTreeCtrl::updateGeometries()
{
    // The width is set before the base call, which derives the scroll bar's range from it: a
    // viewport of 180 with a widest label of 240 gives a column of 240.
    const int width = std::max(viewport()->width(), sizeHintForColumn(0));
    if (columnWidth(0) != width)
        setColumnWidth(0, width);
    QTreeWidget::updateGeometries();
}
