#pragma once

#include <QPainterPath>

class QPainter;

namespace Outline {

// The launcher's silhouette with every edge moved inwards by inset: a body
// with concave corners, a medallion crest on the top edge and a shallow foot
// under the start button. Insets of the same shape give the frame's lines.
QPainterPath path(qreal inset = 0);

// Soft shadow and faint warm glow outside the silhouette, so that the window
// sits on any desktop; drawn before the body.
void drawOuterGlow(QPainter &painter);

// The metal frame along the silhouette with its corner ornaments; drawn over
// the scene and the panels.
void drawFrame(QPainter &painter);

} // namespace Outline
