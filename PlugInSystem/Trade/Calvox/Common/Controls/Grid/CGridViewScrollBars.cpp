// The grid's scroll state and its bars: the owner's colour bars when it gives them, else (with
// the own-bars style) a pair of the grid's own along its right and bottom edges. Own bars lie
// outside the area the cells use, as a window's own bars lie outside its client area, and the
// grid alone decides where they stand: every user action on one becomes a scroll code for the
// grid's handlers, and the bar is then set back to the grid's position.
#include "Common/Controls/Grid/CGridView.h"

#include "Common/Controls/ScrollBar/CColorScrollBarEx.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

void CGridView::RecalcScroll()
{
    if (m_geo.rows == 0 || m_geo.cols == 0)
        return;
    FitClientToOwnBars();
    UpdateScrollBars();
}

bool CGridView::ScrollNeeded(int bar) const
{
    if (bar == kHorz)
        return Has(kHorzScroll) && m_geo.AreaWidth() < m_geo.ScrollWidth() && m_geo.cols - m_geo.fixedCols > 1;
    return Has(kVertScroll) && m_geo.AreaHeight() < m_geo.ScrollHeight() && m_geo.rows - m_geo.fixedRows > 1;
}

void CGridView::FitClientToOwnBars()
{
    // From the whole widget, each pass takes away the own bars the last pass found necessary. A
    // smaller area never makes a bar unnecessary, so the passes only add bars: a bar that makes
    // the other one necessary takes a second pass, and the third at most finds nothing new.
    const int extent = OwnBarExtent();
    const bool own[2] = {UsesOwnBar(kHorz), UsesOwnBar(kVert)};
    bool shown[2] = {false, false};
    for (;;) {
        m_geo.clientWidth = width() - (shown[kVert] ? extent : 0);
        m_geo.clientHeight = height() - (shown[kHorz] ? extent : 0);
        const bool horz = own[kHorz] && ScrollNeeded(kHorz);
        const bool vert = own[kVert] && ScrollNeeded(kVert);
        if (horz == shown[kHorz] && vert == shown[kVert])
            return;
        shown[kHorz] = horz;
        shown[kVert] = vert;
    }
}

void CGridView::UpdateScrollBars()
{
    for (const int bar : {kHorz, kVert}) {
        const bool horz = bar == kHorz;
        if (ScrollNeeded(bar)) {
            const int area = horz ? m_geo.AreaWidth() : m_geo.AreaHeight();
            m_scroll[bar] = SCROLLINFO{28,
                                       SIF_ALL,
                                       0,
                                       horz ? m_geo.ScrollWidth() : m_geo.ScrollHeight(),
                                       static_cast<UINT>(std::max(area, 0)),
                                       horz ? m_geo.HorzPosition() : m_geo.VertPosition(),
                                       0};
            m_barShown[bar] = Has(kOwnScrollBars);  // without the style hidden whatever the state
        } else {
            m_scroll[bar] = SCROLLINFO{28, SIF_ALL, 0, 0, 0, 0, 0};
            (horz ? m_geo.leftCol : m_geo.topRow) = horz ? m_geo.fixedCols : m_geo.fixedRows;
            m_barShown[bar] = false;
        }
    }
    LayoutOwnBars();
    PushScrollBar(kHorz);
    PushScrollBar(kVert);
}

void CGridView::PushScrollBar(int bar)
{
    if (CColorScrollBarEx* scrollBar = OwnerBar(bar))
        (void)scrollBar->SetScrollInfo(m_scroll[bar], TRUE);
    else if (m_ownBar[bar] != nullptr)
        SyncOwnBar(bar);
}

void CGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Has(kSizeHandling)) {
        FitClientToOwnBars();
        if (Has(kFitRowHeight)) {
            const int fitted = GridGeometry::FittedRowHeight(m_geo.AreaHeight());
            if (fitted > 0)
                SetDefaultRowHeight(fitted);
        }
        RecalcScroll();
        if (m_geo.AreaHeight() >= 0 && m_geo.AreaWidth() >= 0) {
            m_geo.leftCol = std::max(m_geo.fixedCols, std::min(m_geo.leftCol, m_geo.LastPageLeftColumn()));
            m_geo.topRow = std::max(m_geo.fixedRows, std::min(m_geo.topRow, m_geo.LastPageTopRow()));
            m_scroll[kHorz].nPos = m_geo.HorzPosition();
            m_scroll[kVert].nPos = m_geo.VertPosition();
            // The bars show where the view really stands after the last page came back.
            PushScrollBar(kHorz);
            PushScrollBar(kVert);
        }
    }
    // Own bars keep to the edges even when the grid leaves its sizes alone.
    LayoutOwnBars();
}

QWidget* CGridView::GetScrollBarCtrl(int bar)
{
    if (CColorScrollBarEx* scrollBar = OwnerBar(bar))
        return scrollBar;
    return m_ownBar[bar];
}

QRect CGridView::ClientRect() const
{
    const int extent = OwnBarExtent();
    return QRect(0, 0, width() - (m_ownBarShown[kVert] ? extent : 0), height() - (m_ownBarShown[kHorz] ? extent : 0));
}

CColorScrollBarEx* CGridView::OwnerBar(int bar)
{
    return m_callbacks.queryScrollBar ? m_callbacks.queryScrollBar(*this, bar) : nullptr;
}

bool CGridView::UsesOwnBar(int bar)
{
    return Has(kOwnScrollBars) && OwnerBar(bar) == nullptr;
}

int CGridView::OwnBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QScrollBar* CGridView::OwnBar(int bar)
{
    if (m_ownBar[bar] != nullptr)
        return m_ownBar[bar];
    auto* scrollBar = new QScrollBar(bar == kVert ? Qt::Vertical : Qt::Horizontal, this);
    scrollBar->setFocusPolicy(Qt::NoFocus);  // keys belong to the grid
    scrollBar->hide();
    scrollBar->installEventFilter(this);
    connect(scrollBar, &QAbstractSlider::actionTriggered, this,
            [this, bar](int action) { OnOwnBarAction(bar, action); });
    connect(scrollBar, &QAbstractSlider::sliderMoved, this, [this, bar](int position) {
        Scroll(bar, SB_THUMBTRACK, position);
        SyncOwnBar(bar);
    });
    connect(scrollBar, &QAbstractSlider::sliderReleased, this, [this, bar, scrollBar] {
        Scroll(bar, SB_THUMBPOSITION, scrollBar->sliderPosition());
        Scroll(bar, SB_ENDSCROLL, 0);
        SyncOwnBar(bar);
    });
    m_ownBar[bar] = scrollBar;
    return scrollBar;
}

void CGridView::LayoutOwnBars()
{
    for (const int bar : {kHorz, kVert}) {
        const bool show = m_barShown[bar] && UsesOwnBar(bar);
        m_ownBarShown[bar] = show;
        if (!show && m_ownBar[bar] == nullptr)
            continue;
        OwnBar(bar)->setVisible(show);
    }
    const QRect client = ClientRect();
    const int extent = OwnBarExtent();
    if (m_ownBar[kVert] != nullptr)
        m_ownBar[kVert]->setGeometry(client.width(), 0, extent, client.height());
    if (m_ownBar[kHorz] != nullptr)
        m_ownBar[kHorz]->setGeometry(0, client.height(), client.width(), extent);
}

void CGridView::SyncOwnBar(int bar)
{
    QScrollBar* scrollBar = m_ownBar[bar];
    const SCROLLINFO& info = m_scroll[bar];
    const int page = static_cast<int>(info.nPage);
    // The furthest position a bar with a page reaches is maximum - page + 1. Without signals:
    // the grid setting its bar is no user action.
    const QSignalBlocker quiet(scrollBar);
    scrollBar->setRange(info.nMin, std::max(info.nMin, info.nMax - std::max(page - 1, 0)));
    scrollBar->setPageStep(std::max(page, 1));
    scrollBar->setSingleStep(bar == kVert ? m_geo.rowHeight : m_defaultColWidth);
    scrollBar->setValue(info.nPos);
}

void CGridView::OnOwnBarAction(int bar, int action)
{
    // Qt has already moved the slider by its own steps when this arrives; the grid's handler
    // decides instead, and the bar is put back to the grid's position before Qt takes it over.
    QScrollBar* scrollBar = m_ownBar[bar];
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: Scroll(bar, SB_LINEUP, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: Scroll(bar, SB_LINEDOWN, 0); break;
    case QAbstractSlider::SliderPageStepSub: Scroll(bar, SB_PAGEUP, 0); break;
    case QAbstractSlider::SliderPageStepAdd: Scroll(bar, SB_PAGEDOWN, 0); break;
    case QAbstractSlider::SliderToMinimum: Scroll(bar, SB_TOP, 0); break;
    case QAbstractSlider::SliderToMaximum: Scroll(bar, SB_BOTTOM, 0); break;
    case QAbstractSlider::SliderMove:
        // A drag reports through sliderMoved; anything else that places the slider (the bar's
        // own menu) is a thumb position.
        if (!scrollBar->isSliderDown())
            Scroll(bar, SB_THUMBPOSITION, scrollBar->sliderPosition());
        break;
    default: break;
    }
    SyncOwnBar(bar);
}

void CGridView::Scroll(int bar, UINT code, int position)
{
    if (bar == kVert)
        OnVScroll(code, position);
    else
        OnHScroll(code, position);
}

bool CGridView::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over an own bar scrolls the grid by the grid's wheel rule, not by the bar's.
    if (event->type() == QEvent::Wheel && watched != nullptr &&
        (watched == m_ownBar[kHorz] || watched == m_ownBar[kVert])) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

LRESULT CGridView::Reserved(WPARAM, LPARAM)
{
    return 0;
}
