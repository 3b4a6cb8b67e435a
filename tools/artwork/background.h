#pragma once

#include <QImage>

class TitleFont;

namespace Background {

// The whole launcher artwork, 1536 x 1024, ARGB32: transparent outside the
// silhouette, opaque inside, with a soft partly transparent rim.
QImage render(const TitleFont &titleFont);

} // namespace Background
