#include "Common/Controls/List/CListCtrlEdit.h"

#include "Common/Controls/CNumberFieldGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>

CListCtrlEdit::CListCtrlEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(true);
}

CListCtrlEdit::~CListCtrlEdit() = default;

void CListCtrlEdit::SetFilterKind(int kind)
{
    m_kind = kind;
    if (kind == kFilterQuantity && m_quantityGuard == nullptr) {
        // Emptied first, so that the text the cell's own brings is checked alone and a text
        // the field does not take gives an empty edit, never the last cell's.
        clear();
        m_quantityGuard = new CNumberFieldGuard(this, kQuantityDigits, 0);
    } else if (kind == kFilterQuantity) {
        clear();
    } else if (m_quantityGuard != nullptr) {
        setValidator(nullptr);
        delete m_quantityGuard;
        m_quantityGuard = nullptr;
    }
}

bool CListCtrlEdit::AcceptsChar(int kind, const QString& text, QChar c)
{
    switch (kind) {
    case kFilterText: return true;
    case kFilterQuantity: return (c >= u'0' && c <= u'9') || c == QChar(kBackspace);
    case kFilterNumber:
    case kFilterBidPrice:
        if ((c >= u'0' && c <= u'9') || c == QChar(kBackspace))
            return true;
        // The whole text counts, wherever the caret is: a minus after digits is taken too.
        if (c == u'.')
            return !text.isEmpty() && !text.contains(u'.');
        if (c == u'-')
            return !text.contains(u'-');
        return false;
    default: return false;
    }
}

void CListCtrlEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepted here, so that a dialog around the list neither closes nor presses its default.
        emit EditEnded();
        event->accept();
        return;
    case Qt::Key_Backspace:
        if (!AcceptsChar(m_kind, text(), QChar(kBackspace))) {
            event->accept();
            return;
        }
        break;
    default: {
        // Only typed characters are filtered; shortcuts (copy, paste, select all) pass.
        const QString typed = event->text();
        const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!typed.isEmpty() && typed.at(0).isPrint() && !shortcut) {
            for (QChar c : typed) {
                if (!AcceptsChar(m_kind, text(), c)) {
                    event->accept();
                    return;
                }
            }
        }
        break;
    }
    }
    QLineEdit::keyPressEvent(event);
}

void CListCtrlEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu takes the focus for a moment; editing goes on.
    if (event->reason() != Qt::PopupFocusReason)
        emit EditEnded();
}
