#pragma once

#include <QImage>

class QPainter;
class QRectF;
class TitleFont;

// The house emblem: a gold-rimmed shield of dark bronze bearing an M under a
// small flame. The same drawing makes the crest of the artwork and the icons.
namespace Emblem {

// Draws the shield fitted into box (its height; the shield is narrower).
// Below 40 device pixels the details that would blur away are left out and
// the lines are thickened.
void drawShield(QPainter &painter, const QRectF &box, const TitleFont &titleFont);

// The medallion in the crest on the top edge of the artwork.
void drawCrest(QPainter &painter, const TitleFont &titleFont);

// A square icon with transparent ground.
QImage icon(int size, const TitleFont &titleFont);

} // namespace Emblem
