/*
 * Turns a widget's resize, show, hide, close and key press events into window messages for m_hwnd.
 * Only the close stops here; the rest go on to the widget afterwards.
 */
#include "Platform/Widgets/WindowEventFilter.h"

#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace plat::detail {

bool WindowEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        // Width in the low 16 bits, height in the high: 800 x 600 packs to 0x02580320.
        const auto packed = static_cast<LPARAM>((size.width() & 0xFFFF) | ((size.height() & 0xFFFF) << 16));
        plat::SendMessage(m_hwnd, WM_SIZE, 0, packed);
        break;
    }
    case QEvent::Show: plat::SendMessage(m_hwnd, WM_SHOWWINDOW, TRUE, 0); break;
    case QEvent::Hide: plat::SendMessage(m_hwnd, WM_SHOWWINDOW, FALSE, 0); break;
    case QEvent::Close:
        // The window decides (OnClose destroys it by default); Qt must not close it itself.
        event->ignore();
        plat::SendMessage(m_hwnd, WM_CLOSE);
        // The widget's closeEvent, which could accept the event again, is not reached.
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = plat::VirtualKeyFromQtKey(key->key());
        if (vk != 0) {
            // Bit 0 is a repeat count of 1, bit 30 marks a held key: auto-repeat gives 0x40000001.
            const auto flags = static_cast<LPARAM>(1 | (key->isAutoRepeat() ? (1u << 30) : 0u));
            plat::SendMessage(m_hwnd, WM_KEYDOWN, vk, flags);
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace plat::detail
