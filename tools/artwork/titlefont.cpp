/*
 * Turns text into vector outlines in a font loaded from a file. Loading has to succeed first,
 * because the family name it stores selects the font afterwards.
 */
#include "titlefont.h"

#include <QFontDatabase>
#include <QRawFont>

#include <cstdio>
#include <cstdlib>

bool TitleFont::load(const QString &fileName)
{
    const int id = QFontDatabase::addApplicationFont(fileName);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    m_family = families.first();
    return true;
}

QFont TitleFont::font(qreal pixelSize) const
{
    QFont f(m_family);
    f.setPixelSize(qRound(pixelSize));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    f.setKerning(true);
    return f;
}

QPainterPath TitleFont::centredText(
    const QString &text, qreal pixelSize, const QPointF &origin, qreal letterSpacing) const
{
    // Outlines are drawn at a large size and scaled, which keeps them free of
    // the rounding of small pixel sizes.
    constexpr qreal kDesignSize = 200;
    QFont f = font(kDesignSize);
    // The spacing is enlarged to suit the design size: 2.4 at 19 px becomes about 25.3 and shrinks
    // back below.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * kDesignSize / pixelSize);
    const QRawFont raw = QRawFont::fromFont(f);
    // A missing glyph ends the program with status 2, so no text is drawn incomplete.
    for (const QChar c : text) {
        if (!c.isSpace() && !raw.supportsCharacter(c)) {
            std::fprintf(stderr, "title font %s lacks U+%04X\n", qPrintable(m_family), c.unicode());
            std::exit(2);
        }
    }
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    // Points pass through these steps from last to first: centre on x = 0, shrink, move to origin.
    // y is not centred, so the baseline lands on origin.
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.scale(pixelSize / kDesignSize, pixelSize / kDesignSize);
    t.translate(-box.center().x(), 0);
    return t.map(path);
}
