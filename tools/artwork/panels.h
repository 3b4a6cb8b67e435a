#pragma once

class QPainter;
class TitleFont;

namespace Panels {

// The dark plate on the right: the news list under its heading, the strip of
// the two size choices and the recess of the progress bar and status lines.
void drawSidePanel(QPainter &painter, const TitleFont &titleFont);

// The metal band along the bottom edge that carries the action buttons.
void drawDock(QPainter &painter);

} // namespace Panels
