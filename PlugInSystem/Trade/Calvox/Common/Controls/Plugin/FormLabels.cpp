/*
 * Takes away a control's own background and gives it the plug-in font; labels are built on top of
 * that.
 */
#include "Common/Controls/Plugin/FormLabels.h"

#include "Common/Controls/Plugin/CPluginObjectBase.h"
#include "Common/Controls/Plugin/PluginFont.h"

#include <QLabel>
#include <QWidget>

void MakeTransparentInPluginFont(QWidget* control, int dpi)
{
    control->setAutoFillBackground(false);
    control->setAttribute(Qt::WA_NoSystemBackground);
    const CPluginObjectBase* object = CPluginObjectBase::Current();
    // dpi counts only when no plug-in object is current.
    control->setFont(object != nullptr ? object->PluginFont() : MakePluginFont(dpi));
}

QLabel* MakeFormLabel(QWidget* parent, const char* text, std::optional<COLORREF> colour, int dpi)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    MakeTransparentInPluginFont(label, dpi);
    // Without a colour no style sheet is set, so the inherited text colour stays.
    if (colour)
        label->setStyleSheet(QString("color: %1;").arg(ColorFromRef(*colour).name()));
    return label;
}
