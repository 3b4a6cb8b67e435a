/*
 * Paints the launcher's push-button faces in layout units, on a painter the caller has already
 * scaled. The action and start faces are built from back to front: a soft shadow or glow, a
 * gradient over the full shape, a smaller fill that leaves a ring of that gradient as the border,
 * then shading and highlights. The order matters because the opaque fills cover what lies beneath.
 * Each face function saves and restores the painter, so drawAll can call them one after another.
 */
#include "buttons.h"

#include "effects.h"
#include "layout.h"
#include "palette.h"

#include <QPainter>

using namespace Layout;

namespace Buttons {

namespace {

// The style sheets round the buttons' hover borders with these radii.
constexpr qreal kActionRadius = 5;
// The window buttons' faces are inset by 1 and so use 9 - 1 = 8; their outline, half a unit
// further in, uses 7.5, which keeps the corners concentric.
constexpr qreal kWindowRadius = 9;

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return p;
}

QLinearGradient vertical(const QRectF &rect)
{
    return QLinearGradient(rect.topLeft(), rect.bottomLeft());
}

// Leaves its pen and brush set on the painter, so the caller has to save and restore. The dark
// stroke is 2 units wider and 0.8 lower than the cream one, so a horizontal line shows 1.8 units
// of dark below it and 0.2 above.
void drawGlyphStroke(QPainter &painter, const QPainterPath &glyph)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 170), 4.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(glyph.translated(0, 0.8));
    painter.setPen(QPen(Palette::cream, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(glyph);
}

} // namespace

void drawActionFace(QPainter &painter, const QRectF &rect)
{
    painter.save();
    const QRectF face = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    Effects::drawSoftPath(painter, rounded(face, kActionRadius).translated(0, 2.5), QColor(0, 0, 0, 200), 3);

    QLinearGradient border = vertical(face);
    border.setColorAt(0, Palette::paleGold);
    border.setColorAt(0.35, Palette::gold);
    border.setColorAt(0.75, QColor(0x9a, 0x5c, 0x1c));
    border.setColorAt(1, QColor(0xd0, 0x93, 0x3a));
    painter.fillPath(rounded(face, kActionRadius), border);

    // The border is not stroked: this inset leaves a 1.6 unit ring of the gradient uncovered.
    const QRectF inner = face.adjusted(1.6, 1.6, -1.6, -1.6);
    QLinearGradient fill = vertical(inner);
    fill.setColorAt(0, QColor(0x52, 0x35, 0x1e));
    // The two close stops squeeze a tone change into 4% of the height, which makes a visible break
    // at the middle.
    fill.setColorAt(0.48, QColor(0x33, 0x20, 0x12));
    fill.setColorAt(0.52, QColor(0x2a, 0x1a, 0x0e));
    fill.setColorAt(1, QColor(0x1b, 0x10, 0x09));
    const QPainterPath innerShape = rounded(inner, kActionRadius - 1.4);
    painter.fillPath(innerShape, fill);
    Effects::drawInnerShadow(painter, innerShape, QColor(0, 0, 0, 150), 2.5);
    // Glint along the top edge and a warm glow rising from the bottom.
    QLinearGradient glint(inner.left(), 0, inner.right(), 0);
    glint.setColorAt(0, QColor(255, 236, 190, 0));
    glint.setColorAt(0.5, QColor(255, 236, 190, 120));
    glint.setColorAt(1, QColor(255, 236, 190, 0));
    painter.setPen(QPen(QBrush(glint), 1));
    painter.drawLine(QPointF(inner.left() + 4, inner.top() + 1), QPointF(inner.right() - 4, inner.top() + 1));
    // The centre lies 4 units below the inner edge, so only the upper part of the glow falls
    // inside the filled shape.
    QRadialGradient warm(QPointF(inner.center().x(), inner.bottom() + 4), inner.width() * 0.5);
    warm.setColorAt(0, QColor(246, 185, 79, 46));
    warm.setColorAt(1, QColor(246, 185, 79, 0));
    painter.fillPath(innerShape, warm);
    painter.restore();
}

void drawStartFace(QPainter &painter, const QRectF &rect)
{
    painter.save();
    // Socket: a dark recess a little larger than the button, with a gold lip.
    const QRectF socket = rect.adjusted(-9, -8, 9, 8);
    // The socket reaches 9 units past the button at the sides and 8 above and below, so the layout
    // has to leave that much room.
    const QPainterPath socketShape = rounded(socket, 12);
    QLinearGradient socketFill = vertical(socket);
    socketFill.setColorAt(0, QColor(0x0e, 0x08, 0x05));
    socketFill.setColorAt(1, QColor(0x22, 0x15, 0x0c));
    painter.fillPath(socketShape, socketFill);
    Effects::drawInnerShadow(painter, socketShape, QColor(0, 0, 0, 220), 4);
    QLinearGradient lip = vertical(socket);
    lip.setColorAt(0, QColor(0x7a, 0x45, 0x14));
    lip.setColorAt(0.5, Palette::gold);
    lip.setColorAt(1, Palette::paleGold);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(lip), 1.4));
    // Insetting by half the 1.4 pen width puts the stroke's outer edge on the socket's edge; the
    // radius shrinks by the same 0.7, from 12 to 11.3.
    painter.drawPath(rounded(socket.adjusted(0.7, 0.7, -0.7, -0.7), 11.3));

    // Warm light around the face.
    Effects::drawSoftPath(painter, rounded(rect, 8), QColor(246, 185, 79, 120), 5);

    const QRectF face = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath faceShape = rounded(face, 8);
    QLinearGradient rim = vertical(face);
    rim.setColorAt(0, QColor(0x6b, 0x3a, 0x10));
    rim.setColorAt(1, QColor(0x3a, 0x1e, 0x08));
    painter.fillPath(faceShape, rim);

    const QRectF inner = face.adjusted(1.8, 1.8, -1.8, -1.8);
    const QPainterPath innerShape = rounded(inner, 6.5);
    QLinearGradient fill = vertical(inner);
    fill.setColorAt(0, QColor(0xff, 0xf4, 0xc8));
    fill.setColorAt(0.42, QColor(0xf8, 0xcc, 0x6c));
    fill.setColorAt(0.5, QColor(0xee, 0xb2, 0x45));
    fill.setColorAt(1, QColor(0xc8, 0x84, 0x2a));
    painter.fillPath(innerShape, fill);
    // Gloss on the upper half, shade along the bottom.
    QLinearGradient gloss = vertical(inner);
    // The stops are measured over the whole inner height, while the filled path ends halfway down.
    // Alpha reaches 0 at 0.46, so the path's lower edge leaves no visible line.
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 10));
    gloss.setColorAt(0.46, QColor(255, 255, 255, 0));
    painter.fillPath(rounded(inner.adjusted(2, 1, -2, -inner.height() * 0.5), 5), gloss);
    Effects::drawInnerShadow(painter, innerShape, QColor(90, 44, 8, 150), 3);
    // An engraved line following the edge.
    painter.setBrush(Qt::NoBrush);
    // A dark line with a light one a unit further in reads as a groove.
    painter.setPen(QPen(QColor(140, 80, 20, 110), 1));
    painter.drawPath(rounded(inner.adjusted(3.5, 3.5, -3.5, -3.5), 4));
    painter.setPen(QPen(QColor(255, 246, 210, 110), 1));
    painter.drawPath(rounded(inner.adjusted(4.5, 4.5, -4.5, -4.5), 3.5));
    painter.restore();
}

void drawWindowButtons(QPainter &painter)
{
    painter.save();
    const QRectF plate = Frame::windowButtonPlate;
    const QPainterPath plateShape = rounded(plate, 13);
    Effects::drawSoftPath(painter, plateShape.translated(0, 2), QColor(0, 0, 0, 180), 4);
    QLinearGradient plateFill = vertical(plate);
    plateFill.setColorAt(0, QColor(0x2e, 0x1e, 0x12));
    plateFill.setColorAt(1, QColor(0x15, 0x0d, 0x08));
    painter.fillPath(plateShape, plateFill);
    // The outlines here and in the loop below use drawPath, which also fills with the current
    // brush, so the brush has to be off.
    painter.setBrush(Qt::NoBrush);
    QLinearGradient edge = vertical(plate);
    edge.setColorAt(0, Palette::paleGold);
    edge.setColorAt(0.5, Palette::gold);
    edge.setColorAt(1, Palette::darkGold);
    painter.setPen(QPen(QBrush(edge), 1.2));
    painter.drawPath(rounded(plate.adjusted(0.6, 0.6, -0.6, -0.6), 12.4));

    for (const QRectF &button : { Form::btnHide, Form::btnExit }) {
        const QRectF face = button.adjusted(1, 1, -1, -1);
        QLinearGradient fill = vertical(face);
        fill.setColorAt(0, QColor(0x45, 0x2c, 0x18));
        fill.setColorAt(1, QColor(0x1f, 0x13, 0x0b));
        painter.fillPath(rounded(face, kWindowRadius - 1), fill);
        painter.setPen(QPen(QColor(238, 178, 69, 110), 1));
        painter.drawPath(rounded(face.adjusted(0.5, 0.5, -0.5, -0.5), kWindowRadius - 1.5));
    }

    const QPointF minus = Form::btnHide.center();
    QPainterPath minusGlyph;
    minusGlyph.moveTo(minus + QPointF(-6, 0));
    minusGlyph.lineTo(minus + QPointF(6, 0));
    drawGlyphStroke(painter, minusGlyph);
    const QPointF cross = Form::btnExit.center();
    QPainterPath crossGlyph;
    crossGlyph.moveTo(cross + QPointF(-5, -5));
    crossGlyph.lineTo(cross + QPointF(5, 5));
    // The second moveTo starts a separate stroke; a lineTo would join the two diagonals.
    crossGlyph.moveTo(cross + QPointF(5, -5));
    crossGlyph.lineTo(cross + QPointF(-5, 5));
    drawGlyphStroke(painter, crossGlyph);
    painter.restore();
}

void drawAll(QPainter &painter)
{
    for (const QRectF &rect : Form::actionButtons)
        drawActionFace(painter, rect);
    drawStartFace(painter, Form::btnStartGame);
    drawWindowButtons(painter);
}

} // namespace Buttons
