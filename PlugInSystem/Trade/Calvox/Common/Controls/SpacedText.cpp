/*
 * Breaks text into lines once, in the constructor, and places each by its own step instead of the
 * font's line spacing; Draw then repaints the stored layouts.
 */
#include "Common/Controls/SpacedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

CSpacedText::CSpacedText(const QString& text, const QFont& font, const QTextOption& option, int width, QPoint origin,
                         int gap, QPaintDevice* device)
    : m_step(QFontMetrics(font, device).height() + gap)
{
    int top = origin.y();
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, device);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The width decides where the line breaks, so it must be set before the next
            // createLine.
            line.setLineWidth(width);
            // The origin is already included here, so Draw adds no offset.
            line.setPosition(QPointF(origin.x(), top));
            m_tops.push_back(top);
            top += m_step;
        }
        layout->endLayout();
        m_paragraphs.push_back(std::move(layout));
    }
}

CSpacedText::~CSpacedText() = default;

void CSpacedText::Draw(QPainter& painter) const
{
    for (const std::unique_ptr<QTextLayout>& paragraph : m_paragraphs)
        paragraph->draw(&painter, QPointF(0, 0));
}
