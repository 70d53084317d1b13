#include "Business/Pentrix/ConditionalOrder/Windows/PreparedListBar.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// A style gives a button with a short text far more room than the text needs (Qt's own styles
// make it 80 pixels at least, whatever the dpi). On a narrow window the row takes that room back
// first: no button gets narrower than its text with the style's margins and a space on either
// side, which keeps the text clear of the frame when the screen scales the window.
void LetShrinkToItsText(QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(QPoint(0, 0), button.sizeHint());
    const int margins =
        option.rect.width() - button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    const QFontMetrics metrics = button.fontMetrics();
    button.setMinimumWidth(metrics.horizontalAdvance(button.text()) + margins + 2 * metrics.horizontalAdvance(u' '));
    button.setSizePolicy(QSizePolicy::Preferred, button.sizePolicy().verticalPolicy());
}

}  // namespace

QHBoxLayout* MakePreparedListBar(CWidgetWnd& window, const SListBarForm& bar, int dpi)
{
    QWidget* widget = window.GetWidget();
    const auto addButtons = [&](QHBoxLayout* row, std::span<const SListBarButton> buttons) {
        for (const SListBarButton& button : buttons) {
            auto* made = new QPushButton(QString::fromUtf8(button.text), widget);
            if (!bar.autoDefault)
                made->setAutoDefault(false);
            LetShrinkToItsText(*made);
            window.AddControl(button.id, made);
            row->addWidget(made);
        }
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(ScaleByDpi(bar.spacing, dpi));
    row->setContentsMargins(ScaleByDpi(5, dpi), 0, ScaleByDpi(10, dpi), 0);
    row->addWidget(new QLabel(QString::fromUtf8(bar.title), widget));
    addButtons(row, bar.left);
    if (bar.note != nullptr)
        row->addWidget(bar.note);
    row->addStretch();
    addButtons(row, bar.right);
    return row;
}

void PlaceListBarNote(QBoxLayout& column, QHBoxLayout& bar, QLabel& note, int width)
{
    const bool inBar = bar.indexOf(&note) >= 0;
    int needed = bar.sizeHint().width();
    if (!inBar)
        needed += bar.spacing() + note.sizeHint().width();
    const bool fits = needed <= width;
    if (fits == inBar)
        return;
    if (fits) {
        column.removeWidget(&note);
        note.setContentsMargins(0, 0, 0, 0);
        // Just before the stretch that parts the left buttons from the right ones.
        int stretch = 0;
        while (stretch < bar.count() && bar.itemAt(stretch)->spacerItem() == nullptr)
            ++stretch;
        bar.insertWidget(stretch, &note);
    } else {
        bar.removeWidget(&note);
        note.setContentsMargins(bar.contentsMargins().left(), 0, bar.contentsMargins().right(), 0);
        column.insertWidget(column.indexOf(&bar) + 1, &note);
    }
}
