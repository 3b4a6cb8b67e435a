#pragma once

class QPainter;
class QRectF;

// Faces of the form's push buttons, which draw no face of their own: each
// face lies on its button's rectangle.
namespace Buttons {

// Dark bronze face with a gold border, for cream text.
void drawActionFace(QPainter &painter, const QRectF &rect);

// The larger light gold face of the start button, for dark text, set in a
// recessed socket.
void drawStartFace(QPainter &painter, const QRectF &rect);

// Minimise and close, whose buttons draw no glyph: a minus and a cross on a
// small plate at the top right.
void drawWindowButtons(QPainter &painter);

// All of the above at the form's rectangles.
void drawAll(QPainter &painter);

} // namespace Buttons
