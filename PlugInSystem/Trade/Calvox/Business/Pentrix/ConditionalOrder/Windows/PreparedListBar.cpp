#include "Business/Pentrix/ConditionalOrder/Windows/PreparedListBar.h"

#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* MakePreparedListBar(CWidgetWnd& window, const SListBarSpec& spec, int dpi)
{
    QWidget* widget = window.GetWidget();
    const auto addButtons = [&](QHBoxLayout* row, std::span<const SListBarButton> buttons) {
        for (const SListBarButton& button : buttons) {
            auto* made = new QPushButton(QString::fromUtf8(button.text), widget);
            if (!spec.autoDefault)
                made->setAutoDefault(false);
            window.AddControl(button.id, made);
            row->addWidget(made);
        }
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(ScaleByDpi(spec.spacing, dpi));
    row->setContentsMargins(ScaleByDpi(5, dpi), 0, ScaleByDpi(10, dpi), 0);
    row->addWidget(new QLabel(QString::fromUtf8(spec.title), widget));
    addButtons(row, spec.left);
    if (spec.note != nullptr)
        row->addWidget(spec.note);
    row->addStretch();
    addButtons(row, spec.right);
    return row;
}
