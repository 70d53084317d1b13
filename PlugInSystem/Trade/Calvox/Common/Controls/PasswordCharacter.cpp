#include "Common/Controls/PasswordCharacter.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>

namespace {

// The password character is a style hint; this style answers '*' and leaves the rest to the
// application's style.
class CStarPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The edit's own: its code is in the plug-in that masks the edit, which may be unloaded long
// before the application ends, so the style must go with the edit, never with the
// application.
QStyle* StarPasswordStyleOf(QLineEdit* edit)
{
    if (auto* own = dynamic_cast<CStarPasswordStyle*>(edit->style()); own != nullptr && own->parent() == edit)
        return own;
    auto* style = new CStarPasswordStyle;
    style->setParent(edit);
    return style;
}

}  // namespace

void SetStarMasked(QLineEdit* edit, bool masked)
{
    if (edit == nullptr)
        return;
    if (masked) {
        QStyle* style = StarPasswordStyleOf(edit);
        if (edit->style() != style)
            edit->setStyle(style);
    }
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    edit->update();
}
