#pragma once

// The login dialog's verification picture: a grey area until the first picture is set, then
// the picture centred. A click tells the window (STN_CLICKED), which fetches a new one. UI
// thread.
#include <QImage>
#include <QWidget>

class CVerifyPicture final : public QWidget {
    Q_OBJECT

public:
    explicit CVerifyPicture(QWidget* parent = nullptr);
    ~CVerifyPicture() override;

    // A null image clears the picture (the grey area shows again).
    void SetPicture(const QImage& image);
    [[nodiscard]] const QImage& Picture() const { return m_image; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};

// The picture of a bitmap file, when its headers and pixels lie inside the bytes; a null image
// for anything else.
[[nodiscard]] QImage DecodeVerifyPicture(const unsigned char* bytes, std::size_t length);
