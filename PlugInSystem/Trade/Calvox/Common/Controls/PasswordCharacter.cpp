#include "Common/Controls/PasswordCharacter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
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

QStyle* StarPasswordStyle()
{
    // Made once and owned by the application, which outlives every edit that uses it.
    static QPointer<CStarPasswordStyle> style;
    if (style.isNull()) {
        style = new CStarPasswordStyle;
        style->setParent(qApp);
    }
    return style.data();
}

}  // namespace

void SetStarMasked(QLineEdit* edit, bool masked)
{
    if (edit == nullptr)
        return;
    if (masked && edit->style() != StarPasswordStyle())
        edit->setStyle(StarPasswordStyle());
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    edit->update();
}
