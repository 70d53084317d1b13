#pragma once

// The drawing helpers the order windows share: a tooltip for a control, the grey gradient
// background of the order forms, and the STAR-board tier tag beside a security's name.
#include <QRect>
#include <QString>

#include <string>

class CCustomizeStatic;
class CTextTable;
class CToolTipCtrl;
class QPainter;
class QWidget;

// Gives tool the tip text through tip, creating tip for owner on first use (active, tips stay
// 30 s and wrap at 320 pixels). Nothing without owner.
void AddToolTip(QWidget* owner, CToolTipCtrl* tip, QWidget* tool, const QString& text);

// Paints client off-screen: the button face, then a grey gradient from 0xFA to 0xDF over the
// top 30 pixels (96-dpi pixels, scaled) and back from 0xDF to 0xFA from there to the bottom.
void PaintGradientBackground(QPainter& painter, const QRect& client);

// The tier of row 1's "stkattr": "i", "k", "j" and "l" append "-U" to the name; "i" and "k"
// tag the label "成1" ("存量科创成长层股票"), "j" and "l" "成" ("新注册科创成长层股票"); any
// other value only clears the label's tag. Nothing without label or data rows.
void AppendStarBoardTags(const CTextTable* table, std::string* name, CCustomizeStatic* label);
