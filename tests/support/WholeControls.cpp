/*
 * Walks the descendants of a window and returns readable lines about controls a user could not see
 * whole. One pass filters widgets by kind, tests each against its own text and its parent's
 * rectangle, then compares siblings pairwise. The other takes only buttons and follows each one up
 * to the window, looking for a parent that clips it or a widget stacked over it. Both read live
 * geometry, so the layout must be settled before the call.
 */
#include "support/WholeControls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <map>

namespace {

bool Checked(const QWidget& w)
{
    if (!w.isVisible())
        return false;
    // An editor or button inside a combo box or spin box is skipped here, since its container is
    // checked as one control.
    for (const QWidget* up = w.parentWidget(); up != nullptr; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) != nullptr || qobject_cast<const QAbstractSpinBox*>(up) != nullptr)
            return false;
    return qobject_cast<const QLabel*>(&w) != nullptr || qobject_cast<const QAbstractButton*>(&w) != nullptr ||
           qobject_cast<const QComboBox*>(&w) != nullptr || qobject_cast<const QAbstractSpinBox*>(&w) != nullptr;
}

std::string Name(const QWidget& w)
{
    // Read through Qt's property system, so one line serves labels and buttons alike; a class
    // without a "text" property gives an empty string.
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
        // A wrapping label may break its text onto more lines and a pixmap has no text to cut, so
        // width says nothing about either.
        if (!label->wordWrap() && label->pixmap().isNull() && label->width() < label->sizeHint().width())
            return "narrower than its text";
    } else if (qobject_cast<const QCheckBox*>(&w) != nullptr || qobject_cast<const QRadioButton*>(&w) != nullptr) {
        if (w.width() < w.sizeHint().width())
            return "narrower than its box and text";
    }
    // With a font 17 pixels high, a control 16 high is reported and one 17 high passes.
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
        // Both rectangles are in the parent's coordinates: in a parent 200 wide, a child at x 150
        // and 60 wide ends at 210 and is reported.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            found.push_back(Name(*w) + ": runs out of its parent");
        // Grouped by parent because geometries compare directly only between siblings.
        byParent[w->parentWidget()].push_back(w);
    }
    // Starting j after i meets each pair once: three children give 0-1, 0-2 and 1-2.
    for (const auto& [parent, children] : byParent)
        for (std::size_t i = 0; i < children.size(); ++i)
            for (std::size_t j = i + 1; j < children.size(); ++j)
                if (children[i]->geometry().intersects(children[j]->geometry()))
                    found.push_back(Name(*children[i]) + " overlaps " + Name(*children[j]));
    return found;
}

namespace {

// Why button does not show whole inside ground, or nothing: each parent on the way up clips it,
// and each later sibling of it or of a parent that it meets lies over it.
std::string Hidden(const QWidget& button, const QWidget& ground)
{
    QRect rect(QPoint(0, 0), button.size());
    for (const QWidget* w = &button; w != &ground && w->parentWidget() != nullptr; w = w->parentWidget()) {
        const QWidget& parent = *w->parentWidget();
        // Moves the rectangle into this parent's coordinates before anything is compared: a button
        // at (10, 5) in a panel at (20, 30) becomes (10, 5), then (30, 35).
        rect.translate(w->pos());
        const QList<QObject*>& siblings = parent.children();
        // Qt keeps sibling widgets in stacking order, so only those after w can cover it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above != nullptr && !above->isWindow() && above->isVisibleTo(&parent) &&
                above->geometry().intersects(rect))
                return "covered by " + std::string(above->metaObject()->className()) + " \"" +
                       above->objectName().toStdString() + "\"";
        }
        // A scroll area's content moves under its viewport: the investor scrolls to it.
        if (qobject_cast<const QScrollArea*>(parent.parentWidget()) != nullptr)
            return {};
        // Ground is the last parent tested, as the loop stops once w reaches it.
        if (!parent.rect().contains(rect))
            return "outside " + std::string(&parent == &ground ? "the window" : parent.metaObject()->className());
    }
    return {};
}

}  // namespace

std::vector<std::string> HiddenButtons(const QWidget& ground)
{
    std::vector<std::string> found;
    for (const QAbstractButton* button : ground.findChildren<QAbstractButton*>()) {
        // Visibility is asked relative to ground, so ground itself need not be shown.
        if (!button->isVisibleTo(&ground) || button->isWindow())
            continue;
        bool inControl = false;
        // A plain QScrollArea holds ordinary content, so its buttons stay in the check, while
        // other scrolling views own theirs.
        for (const QWidget* up = button->parentWidget(); up != nullptr && up != &ground; up = up->parentWidget())
            inControl = inControl || qobject_cast<const QComboBox*>(up) != nullptr ||
                        qobject_cast<const QAbstractSpinBox*>(up) != nullptr ||
                        (qobject_cast<const QAbstractScrollArea*>(up) != nullptr &&
                         qobject_cast<const QScrollArea*>(up) == nullptr);
        if (inControl)
            continue;  // a part of a control (a list's header button)
        if (const std::string why = Hidden(*button, ground); !why.empty())
            found.push_back(Name(*button) + ": " + why);
    }
    return found;
}
