#pragma once

// The icon and the message of a confirmation dialog, painted under its buttons on the
// dialog's own background: the text in its font and colour, tab stops every 16 average
// characters, wrapped at words when asked, each line a fixed step below the one before (the
// font's height and a gap), so that no two lines touch whatever the font's own line spacing. It
// takes no mouse input.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <vector>

class CSpacedText;

class CConfirmMessageView final : public QWidget {
public:
    CConfirmMessageView(QWidget* parent, QString text, QColor colour, QFont font, QPixmap icon, QPoint iconAt,
                        QRect textRect, bool wrapWords);
    ~CConfirmMessageView() override;

    // The height the text takes in its rectangle's width: its lines' steps.
    [[nodiscard]] int TextHeight() const;
    // The lines stand this many pixels apart beyond the font's height, as the dialog's layout
    // reserved them.
    void SetLineGap(int pixels);
    // The top of each line as painted, wrapped lines included.
    [[nodiscard]] std::vector<int> LineTops() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text laid out in its rectangle.
    [[nodiscard]] std::unique_ptr<CSpacedText> LayOut() const;

    QString m_text;
    QColor m_colour;
    QFont m_font;
    QPixmap m_icon;
    QPoint m_iconAt;
    QRect m_textRect;
    bool m_wrapWords;
    int m_lineGap = 0;
};
