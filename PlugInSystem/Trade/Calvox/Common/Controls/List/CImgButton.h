#pragma once

// A push button painted from bitmaps (normal, pressed, focused, disabled) with its caption
// drawn over them in a colour of its own; the order and query windows use it. The bitmaps are
// designed at 96 dpi and scaled by the host's dpi. UI thread.
#include "Common/Controls/ColorRef.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QRect>
#include <QSize>

class CImgButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CImgButton(QWidget* parent = nullptr);
    ~CImgButton() override;

    // A null pixmap leaves the state to the normal bitmap.
    void SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused, const QPixmap& disabled);
    void SetTextColor(COLORREF color);
    // Resizes the button to its normal bitmap at the host's dpi, without moving it.
    void SizeToBitmap();

    // The size SizeToBitmap gives: dpi × bitmap / 96 each way.
    [[nodiscard]] static QSize ScaledBitmapSize(QSize bitmap, int dpi);
    // Where the chosen bitmap is stretched: from the button's top-left corner, its own size
    // scaled once more by the dpi (clipped by the button).
    [[nodiscard]] static QRect BitmapPaintRect(const QRect& item, int dpi);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] const QPixmap& ChosenBitmap() const;

    QPixmap m_normal;
    QPixmap m_selected;
    QPixmap m_focused;
    QPixmap m_disabled;
    COLORREF m_textColor = 0;
};
