#pragma once

class QPainter;
class TitleFont;

namespace Scene {

// The painted landscape behind everything: a dusk sky over mountain ranges
// with a castle on a crag, mist between the ranges and embers glowing below,
// filling the whole body; the title stands over its left part, where the
// sparks of the motion overlay rise.
void draw(QPainter &painter, const TitleFont &titleFont);

} // namespace Scene
