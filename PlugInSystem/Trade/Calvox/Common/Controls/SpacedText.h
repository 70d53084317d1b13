#pragma once

// Text laid out line by line, each line a fixed step below the one before: the font's height
// and a gap. The Song face's own line spacing is less than its height, so its Chinese lines
// touch at 96 dpi and overlap when Qt scales a window by 1.25; lines a step apart never do.
// UI thread.
#include <QFont>
#include <QPoint>
#include <QString>
#include <QTextOption>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

class CSpacedText {
public:
    // text's paragraphs (split at '\n') laid out from origin in width, wrapped as option says, in
    // font as device measures it.
    CSpacedText(const QString& text, const QFont& font, const QTextOption& option, int width, QPoint origin, int gap,
                QPaintDevice* device);
    ~CSpacedText();
    CSpacedText(const CSpacedText&) = delete;
    CSpacedText& operator=(const CSpacedText&) = delete;

    // The top of each line, wrapped lines included.
    [[nodiscard]] const std::vector<int>& LineTops() const { return m_tops; }
    // Every line's step: the height from the first line's top to the last one's gap's end.
    [[nodiscard]] int Height() const { return static_cast<int>(m_tops.size()) * m_step; }
    // Draws in the painter's pen.
    void Draw(QPainter& painter) const;

private:
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    std::vector<int> m_tops;
    int m_step = 0;
};
