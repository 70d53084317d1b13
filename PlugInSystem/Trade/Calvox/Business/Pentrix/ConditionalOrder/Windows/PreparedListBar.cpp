#include "Business/Pentrix/ConditionalOrder/Windows/PreparedListBar.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* MakePreparedListBar(CWidgetWnd& window, const SListBarForm& bar, int dpi)
{
    QWidget* widget = window.GetWidget();
    const auto addButtons = [&](QHBoxLayout* row, std::span<const SListBarButton> buttons) {
        for (const SListBarButton& button : buttons) {
            auto* made = new QPushButton(QString::fromUtf8(button.text), widget);
            if (!bar.autoDefault)
                made->setAutoDefault(false);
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
