#pragma once

// The single-line editor a report list places over a cell. It does not change the cell: Enter,
// Esc and the focus leaving it end the editing (EditEnded), and the list reads the text. Esc
// commits like Enter. Typed characters pass its filter kind; pasted text is not filtered, but
// in a quantity cell, which holds to an order quantity field's rule however its text comes
// (typed, pasted or the cell's own text set on opening). UI thread.
#include <QLineEdit>

class CNumberFieldGuard;

class CListCtrlEdit : public QLineEdit {
    Q_OBJECT

public:
    enum FilterKind : int {
        kFilterNumber = 0,    // digits, backspace, one '.' after something, one '-'
        kFilterText = 1,      // everything
        kFilterBidPrice = 2,  // as a number
        kFilterQuantity = 3,  // a whole quantity: at most kQuantityDigits digits, nothing else
    };
    // As many digits as an order's quantity field takes.
    static constexpr int kQuantityDigits = 10;
    static constexpr char16_t kBackspace = 0x08;

    explicit CListCtrlEdit(QWidget* parent = nullptr);
    ~CListCtrlEdit() override;

    // Set before the cell's text: a quantity cell's text the field does not take opens empty.
    void SetFilterKind(int kind);
    [[nodiscard]] int GetFilterKind() const { return m_kind; }

    // Whether a typed character (kBackspace for the backspace key) reaches the text. Any kind
    // other than the three above refuses every character.
    [[nodiscard]] static bool AcceptsChar(int kind, const QString& text, QChar c);

signals:
    void EditEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_kind = kFilterNumber;
    CNumberFieldGuard* m_quantityGuard = nullptr;  // while the kind is kFilterQuantity
};
