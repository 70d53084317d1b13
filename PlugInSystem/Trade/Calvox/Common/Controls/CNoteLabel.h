#pragma once

// A note under a dialog's fields: a label whose text wraps at words, its lines a fixed step
// apart (CSpacedText), where a plain label's lines would touch, or overlap when Qt scales the
// window, in the Song face's own line spacing. Its text is read and set as any label's.
#include <QLabel>

class CNoteLabel final : public QLabel {
public:
    explicit CNoteLabel(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The pixels between two lines beyond the font's height.
    [[nodiscard]] int LineGap() const;
};
