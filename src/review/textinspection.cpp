/*
 * Judges whether the texts in a window are readable, by searching the strings for traces of wrong
 * decoding and by laying them out to see which fonts supply the glyphs. inspectWidgets drives both
 * checks through checkTextRendering and also applies the decoding test to the news text directly.
 * The same walk builds the controls region that background digests blank out, so it must run
 * before the first frame is captured.
 */
#include "textinspection.h"

#include "tamrikpreviewreview.h"

#include <QAbstractButton>
#include <QFont>
#include <QGlyphRun>
#include <QLabel>
#include <QProgressBar>
#include <QRawFont>
#include <QTextLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

bool looksLikeMojibake(const QString &text)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        const bool hasD = i + 1 < n;
        const ushort d = hasD ? text.at(i + 1).unicode() : 0;
        if (c == 0xFFFD)
            return true;
        if (c >= 0x0080 && c <= 0x009F)
            return true;
        if (c == 0x00C4 || c == 0x00C6)
            return true;
        // For example, U+1EBF is E1 BA BF in UTF-8 and reads as U+00E1 U+00BA U+00BF in Latin-1.
        // U+00E1 before an ordinary letter passes.
        if (hasD && c == 0x00E1 && (d == 0x00BA || d == 0x00BB))
            return true;
        if (hasD && c == 0x00C2 && d >= 0x00A0 && d <= 0x00BF)
            return true;
        if (hasD && c == 0x00E2 && d == 0x20AC)
            return true;
        // U+00E9 is C3 A9 in UTF-8 and matches as U+00C3 U+00A9. The ranges from 0x0152 and 0x2018
        // take in characters Windows-1252 puts at bytes 80 to 9F, such as U+0153 for 9C.
        if (hasD && c == 0x00C3
            && ((d >= 0x0080 && d <= 0x00BF) || (d >= 0x00E0 && d <= 0x00FF) || (d >= 0x0152 && d <= 0x0192)
                || (d >= 0x2018 && d <= 0x203A)))
            return true;
        if (i + 2 < n && c == 0x00EF && d == 0x00BB && text.at(i + 2).unicode() == 0x00BF)
            return true;
    }
    return false;
}

void TamrikPreviewReview::checkTextRendering(const QString &text, const QFont &font,
    const QString &objectName, QJsonArray &issues, QSet<QString> &families)
{
    if (text.trimmed().isEmpty())
        return;
    // Such a text gets two issues, because looksLikeMojibake also reports U+FFFD.
    if (text.contains(QChar(0xFFFD)))
        issues.append(objectName + QStringLiteral(": replacement character"));
    if (looksLikeMojibake(text))
        issues.append(
            objectName + QStringLiteral(": mojibake encoding (") + text.left(60) + QLatin1Char(')'));

    QTextLayout layout(text, font);
    layout.beginLayout();
    // The loop ends when createLine finds no text left and returns an invalid line.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(10000);
    layout.endLayout();

    const auto runs = layout.glyphRuns(-1, -1);
    // A run has a single font, so fallback fonts show up as further runs. Several missing glyphs
    // in one run add one issue.
    for (const QGlyphRun &run : runs) {
        families.insert(run.rawFont().familyName());
        // Glyph 0 is the font's "missing glyph" box: no font had the character.
        if (run.glyphIndexes().contains(0))
            issues.append(objectName + QStringLiteral(": missing glyph"));
    }
}

void TamrikPreviewReview::inspectWidgets()
{
    QJsonArray issues;
    QJsonArray texts;
    QSet<QString> families;
    bool newsSeen = false;
    bool newsReadable = false;
    QString snippet;

    const auto widgets = m_window->findChildren<QWidget *>(QString(), Qt::FindChildrenRecursively);
    for (QWidget *widget : widgets) {
        // The review shows the window at opacity 0; only hidden widgets and
        // those under a hidden parent are left out.
        if (!widget->isVisibleTo(m_window))
            continue;

        auto *button = qobject_cast<QAbstractButton *>(widget);
        auto *label = qobject_cast<QLabel *>(widget);
        auto *webView = qobject_cast<QWebView *>(widget);
        QString text;
        if (button)
            text = button->text();
        else if (label)
            text = label->text();
        else if (webView)
            text = webView->page()->mainFrame()->toPlainText();

        if (webView) {
            // With several web views one readable text is enough, but the snippet comes from the
            // last one visited.
            newsSeen = true;
            const QString trimmed = text.trimmed();
            if (trimmed.size() >= 15 && !looksLikeMojibake(trimmed))
                newsReadable = true;
            snippet = trimmed.left(120);
        }

        if (!text.isEmpty()) {
            checkTextRendering(text, widget->font(), widget->objectName(), issues, families);
            texts.append(text);
        }

        // A label without text, such as one showing only a picture, stays part of the background.
        const bool isControl = button || webView || qobject_cast<QProgressBar *>(widget)
            || (label && !label->text().isEmpty());
        if (isControl) {
            // A 100 x 30 widget at (20, 5) adds a 116 x 46 rectangle at (12, -3).
            const QPoint topLeft = widget->mapTo(m_window, QPoint(0, 0));
            // Grown by 8 px on every side and not clipped to the window.
            m_controlsRegion
                += QRect(topLeft.x() - 8, topLeft.y() - 8, widget->width() + 16, widget->height() + 16);
        }
    }

    // QSet has no fixed order, so the order of the families may differ between runs.
    QJsonArray familyList;
    for (const QString &family : qAsConst(families))
        familyList.append(family);

    m_report[QStringLiteral("font_missing")] = issues;
    m_report[QStringLiteral("font_families")] = familyList;
    m_report[QStringLiteral("visible_texts")] = texts;
    m_report[QStringLiteral("font_ok")] = issues.isEmpty();
    m_report[QStringLiteral("news_ok")] = newsSeen && newsReadable;
    m_report[QStringLiteral("news_snippet")] = snippet;
}
