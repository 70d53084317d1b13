#pragma once

// Where the controls of a query list go in its window: the output button at the top right,
// the query button and the count edit to its left, and the list filling the rest below the
// row of controls that stands lowest in the window's layout kind. The date pickers and their
// labels keep the places the form gives them (QueryListFormPlaces).
#include <QRect>
#include <QSize>

// A: the buttons only; B: the date row (and currency box) on the left; C: the buttons in a
// taller band.
enum class EQueryLayout { A, B, C };

struct SQueryListGeometry {
    QRect output;
    QRect query;
    QRect count;
    QRect list;
};

// client: the window's client size; button: the query and output buttons' size on the screen;
// startPicker: the start date picker's place (layout B only).
[[nodiscard]] SQueryListGeometry QueryListLayout(QSize client, QSize button, EQueryLayout layout,
                                                 const QRect& startPicker = {});

// The form's own places of the date row at the dpi: label "查询日期", start picker, "至", end
// picker, and the currency label and box.
struct SQueryListFormPlaces {
    QRect dateLabel;
    QRect startPicker;
    QRect toLabel;
    QRect endPicker;
    QRect currencyLabel;
    QRect currencyBox;
};
[[nodiscard]] SQueryListFormPlaces QueryListFormPlaces(int dpi);
// The buttons' size at the dpi (their bitmaps are 60 × 22 at 96 dpi).
[[nodiscard]] QSize QueryButtonSize(int dpi);
