#pragma once

// The icon and the message of a confirmation dialog, painted under its buttons on the
// dialog's own background: the text in its font and colour, tab stops every 16 average
// characters, wrapped at words when asked, or line by line with a gap between the lines. It
// takes no mouse input.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <vector>

class CConfirmMessageView final : public QWidget {
public:
    CConfirmMessageView(QWidget* parent, QString text, QColor colour, QFont font, QPixmap icon, QPoint iconAt,
                        QRect textRect, bool wrapWords);

    // The height the text takes in its rectangle's width.
    [[nodiscard]] int TextHeight() const;
    // Unwrapped text: its lines stand this many pixels apart beyond the font's height, as the
    // dialog's layout reserved them.
    void SetLineGap(int pixels);
    // Unwrapped text: the top of each of its lines as painted.
    [[nodiscard]] std::vector<int> LineTops() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int Flags() const;

    QString m_text;
    QColor m_colour;
    QFont m_font;
    QPixmap m_icon;
    QPoint m_iconAt;
    QRect m_textRect;
    bool m_wrapWords;
    int m_lineGap = 0;
};
