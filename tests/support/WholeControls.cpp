#include "support/WholeControls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <map>

namespace {

bool Checked(const QWidget& w)
{
    if (!w.isVisible())
        return false;
    for (const QWidget* up = w.parentWidget(); up != nullptr; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) != nullptr || qobject_cast<const QAbstractSpinBox*>(up) != nullptr)
            return false;
    return qobject_cast<const QLabel*>(&w) != nullptr || qobject_cast<const QAbstractButton*>(&w) != nullptr ||
           qobject_cast<const QComboBox*>(&w) != nullptr || qobject_cast<const QAbstractSpinBox*>(&w) != nullptr;
}

std::string Name(const QWidget& w)
{
    const QString text = w.property("text").toString();
    return std::string(w.metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// Why w's own text does not show whole, or nothing.
std::string Cut(const QWidget& w)
{
    const QString text = w.property("text").toString();
    if (auto* button = qobject_cast<const QPushButton*>(&w)) {
        // The text inside the button's contents: a style may ask more of a button than that.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        if (room < button->fontMetrics().horizontalAdvance(text))
            return "text wider than the button";
    } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (!label->wordWrap() && label->pixmap().isNull() && label->width() < label->sizeHint().width())
            return "narrower than its text";
    } else if (qobject_cast<const QCheckBox*>(&w) != nullptr || qobject_cast<const QRadioButton*>(&w) != nullptr) {
        if (w.width() < w.sizeHint().width())
            return "narrower than its box and text";
    }
    if (!text.isEmpty() && w.height() < w.fontMetrics().height())
        return "lower than a line";
    return {};
}

}  // namespace

std::vector<std::string> CutOrCoveredControls(const QWidget& ground)
{
    std::vector<std::string> found;
    std::map<const QWidget*, std::vector<const QWidget*>> byParent;
    for (const QWidget* w : ground.findChildren<QWidget*>()) {
        if (!Checked(*w))
            continue;
        if (const std::string cut = Cut(*w); !cut.empty())
            found.push_back(Name(*w) + ": " + cut);
        if (!w->parentWidget()->rect().contains(w->geometry()))
            found.push_back(Name(*w) + ": runs out of its parent");
        byParent[w->parentWidget()].push_back(w);
    }
    for (const auto& [parent, children] : byParent)
        for (std::size_t i = 0; i < children.size(); ++i)
            for (std::size_t j = i + 1; j < children.size(); ++j)
                if (children[i]->geometry().intersects(children[j]->geometry()))
                    found.push_back(Name(*children[i]) + " overlaps " + Name(*children[j]));
    return found;
}
