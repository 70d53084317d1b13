#pragma once

// The summary band painted above a holdings list: one line per currency, each line a row of
// texts in slots. A slot is as wide as its widest text over all lines, unless that width lies
// outside 5 to 200 pixels (96-dpi pixels, scaled), when it is 50; a gap of the width of "测"
// stands before each slot. UI thread.
#include <QString>

#include <optional>
#include <vector>

class QFont;
class QPainter;

using SummaryBandLines = std::vector<std::vector<QString>>;

// A slot's width from its widest text (none: no line has the slot).
[[nodiscard]] int SummaryBandSlotWidth(std::optional<int> widest, int dpi);
// Every slot's width over the lines, in the font.
[[nodiscard]] std::vector<int> SummaryBandSlotWidths(const QFont& font, const SummaryBandLines& lines, int dpi);
// Draws the lines from top, lineHeight apart, left-aligned in their slots on one line each.
void PaintSummaryBand(QPainter& painter, const QFont& font, const SummaryBandLines& lines, int top, int lineHeight,
                      int dpi);
