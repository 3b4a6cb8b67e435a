#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

// The display face of the artwork, loaded from the repository's own font file
// so that the output does not depend on the fonts of the machine.
class TitleFont
{
public:
    // Registers the font file; false when it cannot be used.
    bool load(const QString &fileName);

    QFont font(qreal pixelSize) const;

    // Outline of the text with its baseline centred on origin; fails loudly
    // when the face lacks a character rather than let Qt substitute another.
    QPainterPath centredText(
        const QString &text, qreal pixelSize, const QPointF &origin, qreal letterSpacing = 0) const;

private:
    QString m_family;
};
