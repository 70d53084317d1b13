#pragma once

// A push button drawn from a vertical strip of images, one image per state (normal, focused,
// pressed, disabled, as the style's table maps them), with its caption on top in the caption
// font when it has one. The strip is drawn at the top-left corner, each image scaled from 96 dpi
// to the screen's; the rest of the button is left unpainted. UI thread.
#include <QAbstractButton>
#include <QPixmap>

class QFont;

// Which image of the strip each state shows.
struct SBitmapBtnImages {
    int count = 0;
    int normal = 0;
    int focused = 0;
    int pressed = 0;
    int disabled = 0;
    bool operator==(const SBitmapBtnImages&) const = default;
};

class CBitmapBtn : public QAbstractButton {
    Q_OBJECT

public:
    // dpi: the screen's, which the images scale with.
    CBitmapBtn(QWidget* parent, int dpi);
    ~CBitmapBtn() override;

    // style: 0 four images, 10 three, 20 and 40 two (pressed below), 30 two (disabled below),
    // anything else the whole strip as one image. font: the caption's (not owned); none draws
    // no caption.
    void SetButtonBitmap(int style, const QPixmap& strip, const QFont* font);

    [[nodiscard]] static SBitmapBtnImages ImagesOfStyle(int style);
    // The image a state shows: pressed over focused over disabled over normal.
    [[nodiscard]] static int ImageIndex(const SBitmapBtnImages& images, bool pressed, bool focused, bool disabled);
    // The height of one image in the strip (0 without images).
    [[nodiscard]] int ImageHeight() const;
    // The size the button draws at this dpi: the strip's width by one image's height, scaled.
    [[nodiscard]] QSize ImageSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dpi;
    SBitmapBtnImages m_images;
    QPixmap m_strip;
    const QFont* m_captionFont = nullptr;
};
