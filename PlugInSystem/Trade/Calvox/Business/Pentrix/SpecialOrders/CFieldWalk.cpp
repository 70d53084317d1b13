/*
 * Steers the keyboard focus round a fixed ring of dialog fields through one shared event filter,
 * which swallows the keys it handles and leaves the others to Qt.
 */
#include "Business/Pentrix/SpecialOrders/CFieldWalk.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

CFieldWalk::CFieldWalk(std::vector<QWidget*> ring, QWidget* submitField, std::function<void()> submit)
    : m_ring(std::move(ring)), m_submitField(submitField), m_submit(std::move(submit))
{
    for (QWidget* field : m_ring)
        field->installEventFilter(this);
}

bool CFieldWalk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == m_submitField && key != Qt::Key_Tab) {
        m_submit();
        return true;
    }
    for (std::size_t i = 0; i < m_ring.size(); ++i)
        if (watched == m_ring[i]) {
            // The remainder closes the ring: with four fields, index 3 leads to (3 + 1) % 4 = 0.
            QWidget* next = m_ring[(i + 1) % m_ring.size()];
            next->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(next))
                edit->selectAll();
            // Returning true keeps Qt from moving the focus a second time.
            return true;
        }
    return false;
}
