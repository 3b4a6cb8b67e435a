/*
 * Runs two checks of text for damage from a wrong decoding, each from a table of named rows. The
 * first asks a yes-or-no function about single code unit patterns, with rows at the edges of its
 * ranges. The second passes whole texts and an object name to the preview review and compares the
 * issue strings it adds, in order. Rows are built from explicit UTF-16 units where the exact unit
 * matters, and from literals elsewhere.
 */
#include "tamrikpreviewreview.h"
#include "textinspection.h"

#include <QFont>
#include <QJsonArray>
#include <QtTest>

class tst_Mojibake : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the slot ending in _data runs first, then the
    // test slot once per row. Renaming one of a pair without the other leaves the test without its
    // data.
    void looksLikeMojibake_data();
    void looksLikeMojibake();
    void issueStrings_data();
    void issueStrings();
};

namespace {

// Takes each value as one UTF-16 unit, so a code point above U+FFFF would need its two surrogates.
QString units(std::initializer_list<ushort> codeUnits)
{
    QString text;
    for (ushort unit : codeUnits)
        text.append(QChar(unit));
    return text;
}

// One pattern placed in the middle of a text, where no "needs" rule applies.
QString inText(std::initializer_list<ushort> codeUnits)
{
    return QStringLiteral("ab") + units(codeUnits) + QStringLiteral("cd");
}

} // namespace

void tst_Mojibake::looksLikeMojibake_data()
{
    // QFETCH finds columns by these names and types, so both must change together.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("plain ASCII") << QStringLiteral("Auto Train") << false;
    // U+007F is one below the C1 range that starts at U+0080.
    QTest::newRow("DEL is not C1") << inText({ 0x007F }) << false;

    // Correct texts of the launcher must pass.
    QTest::newRow("vi: start") << QStringLiteral("Bắt Đầu") << false;
    QTest::newRow("vi: window size") << QStringLiteral("CỬA SỔ GAME LỚN") << false;
    // The ellipsis, U+2026, lies inside a range that counts only after U+00C3, so by itself it
    // must pass.
    QTest::newRow("vi: connecting, ellipsis") << QStringLiteral("Đang kết nối máy chủ cập nhật…") << false;
    QTest::newRow("vi: middle dots") << QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game") << false;
    QTest::newRow("vi: dash") << QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại") << false;
    QTest::newRow("vi: download line") << QStringLiteral("10%  ·  10.4 MB/s  ·  DEMO") << false;
    // Ã is U+00C3, the lead unit of row 8, but here a space and the end of the text follow it.
    QTest::newRow("vi: tilde capitals") << QStringLiteral("NGÃ BA Ã") << false;

    // Row 1: the replacement character, anywhere.
    QTest::newRow("U+FFFD first") << units({ 0xFFFD, 'a' }) << true;
    QTest::newRow("U+FFFD alone") << units({ 0xFFFD }) << true;
    QTest::newRow("U+FFFC is no replacement") << inText({ 0xFFFC }) << false;
    QTest::newRow("U+FFFE is no replacement") << inText({ 0xFFFE }) << false;

    // Row 2: C1 controls U+0080..U+009F.
    QTest::newRow("C1 low end") << inText({ 0x0080 }) << true;
    QTest::newRow("C1 high end") << inText({ 0x009F }) << true;
    QTest::newRow("C1 at the end") << units({ 'a', 0x0085 }) << true;
    QTest::newRow("after C1: NBSP") << inText({ 0x00A0 }) << false;

    // Rows 3 and 4: lone lead bytes, correct Ä and Æ included.
    QTest::newRow("U+00C4 alone") << units({ 0x00C4 }) << true;
    // A correct word is expected to be flagged: U+00C4 counts whatever follows it.
    QTest::newRow("correct text with Ä") << QStringLiteral("Äpfel") << true;
    QTest::newRow("U+00C6") << inText({ 0x00C6 }) << true;
    // ơ is U+01A1, in UTF-8 the bytes C6 A1, which read one byte per character give these two
    // units.
    QTest::newRow("Æ¡ is ơ misread") << QStringLiteral("m\u00C6\u00A1") << true;
    QTest::newRow("U+00C5 between them") << inText({ 0x00C5 }) << false;
    QTest::newRow("U+00C7") << QStringLiteral("Ça va") << false;

    // Row 5: U+00E1 followed by U+00BA or U+00BB.
    QTest::newRow("ế misread") << QStringLiteral("\u00E1\u00BA\u00BFn") << true;
    // The pair's second unit is the last of the text, so a look-ahead that stops one unit early
    // fails here.
    QTest::newRow("E1 BB at the end") << units({ 'x', 0x00E1, 0x00BB }) << true;
    QTest::newRow("E1 B9") << inText({ 0x00E1, 0x00B9 }) << false;
    QTest::newRow("E1 BC") << inText({ 0x00E1, 0x00BC }) << false;
    QTest::newRow("E1 last") << units({ 'l', 0x00E1 }) << false;

    // Row 6: U+00C2 followed by U+00A0..U+00BF.
    QTest::newRow("C2 A0") << inText({ 0x00C2, 0x00A0 }) << true;
    QTest::newRow("C2 BF") << inText({ 0x00C2, 0x00BF }) << true;
    QTest::newRow("Â· is the middle dot misread") << QStringLiteral("a \u00C2\u00B7 b") << true;
    // 009F is below row 6's range, so the true comes from row 2 alone.
    QTest::newRow("C2 9F, caught as C1") << inText({ 0x00C2, 0x009F }) << true;
    QTest::newRow("C2 C0") << inText({ 0x00C2, 0x00C0 }) << false;
    QTest::newRow("C2 last") << units({ 'a', 0x00C2 }) << false;

    // Row 7: U+00E2 followed by the euro sign (byte 0x80 in Windows-1252).
    QTest::newRow("â€” is the dash misread") << QStringLiteral("a \u00E2\u20AC\u201D b") << true;
    QTest::newRow("E2 20AC at the end") << units({ 0x00E2, 0x20AC }) << true;
    QTest::newRow("E2 20AB") << inText({ 0x00E2, 0x20AB }) << false;
    QTest::newRow("E2 20AD") << inText({ 0x00E2, 0x20AD }) << false;
    QTest::newRow("E2 last") << units({ 'a', 0x00E2 }) << false;

    // Row 8: U+00C3 followed by one of four ranges.
    QTest::newRow("C3 7F") << inText({ 0x00C3, 0x007F }) << false;
    // 0080 is also a C1 control, so this row stays true even without row 8.
    QTest::newRow("C3 80") << inText({ 0x00C3, 0x0080 }) << true;
    QTest::newRow("C3 A0: à misread") << inText({ 0x00C3, 0x00A0 }) << true;
    QTest::newRow("C3 BF") << inText({ 0x00C3, 0x00BF }) << true;
    // The ranges are 0080..00BF, 00E0..00FF, 0152..0192 and 2018..203A. Both ends of each have a
    // true row, and the unit just outside each end a false one.
    QTest::newRow("C3 C0") << inText({ 0x00C3, 0x00C0 }) << false;
    QTest::newRow("C3 DF") << inText({ 0x00C3, 0x00DF }) << false;
    QTest::newRow("C3 E0") << inText({ 0x00C3, 0x00E0 }) << true;
    QTest::newRow("C3 FF") << inText({ 0x00C3, 0x00FF }) << true;
    QTest::newRow("C3 0100") << inText({ 0x00C3, 0x0100 }) << false;
    QTest::newRow("C3 0151") << inText({ 0x00C3, 0x0151 }) << false;
    QTest::newRow("C3 0152") << inText({ 0x00C3, 0x0152 }) << true;
    QTest::newRow("C3 0192") << inText({ 0x00C3, 0x0192 }) << true;
    QTest::newRow("C3 0193") << inText({ 0x00C3, 0x0193 }) << false;
    QTest::newRow("C3 2017") << inText({ 0x00C3, 0x2017 }) << false;
    QTest::newRow("C3 2018") << inText({ 0x00C3, 0x2018 }) << true;
    QTest::newRow("C3 203A") << inText({ 0x00C3, 0x203A }) << true;
    QTest::newRow("C3 203B") << inText({ 0x00C3, 0x203B }) << false;
    QTest::newRow("Ãª is ê misread") << QStringLiteral("ti\u00C3\u00AAn") << true;
    QTest::newRow("C3 AA at the end") << units({ 0x00C3, 0x00AA }) << true;
    QTest::newRow("C3 last") << units({ 'a', 0x00C3 }) << false;

    // Row 9: the byte order mark's three bytes.
    QTest::newRow("BOM misread at the start") << QStringLiteral("\u00EF\u00BB\u00BFHello") << true;
    QTest::newRow("BOM misread at the end") << units({ 'a', 0x00EF, 0x00BB, 0x00BF }) << true;
    QTest::newRow("EF BB, no third unit") << units({ 'a', 0x00EF, 0x00BB }) << false;
    QTest::newRow("EF BB BE") << inText({ 0x00EF, 0x00BB, 0x00BE }) << false;
    QTest::newRow("EF BA BF") << inText({ 0x00EF, 0x00BA, 0x00BF }) << false;
}

void tst_Mojibake::looksLikeMojibake()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // The leading :: reaches the free function; the plain name would find this slot, which takes
    // no arguments.
    QCOMPARE(::looksLikeMojibake(text), expected);
}

void tst_Mojibake::issueStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QStringList>("expected");

    // 2 spaces, 2 misread units and 66 x make 70 units. The quote keeps the first 60, so both
    // spaces and 56 x remain.
    const QString long70 = QStringLiteral("  \u00C3\u00AA") + QString(66, QLatin1Char('x'));
    QTest::newRow("correct text") << QStringLiteral("Chạy Lại") << QStringLiteral("btnStartStop")
                                  << QStringList();
    QTest::newRow("white space only")
        << QStringLiteral(" \t ") << QStringLiteral("lblUpdateMsg1") << QStringList();
    // One U+FFFD gives two issues, and their order matters because the lists are compared entry by
    // entry.
    QTest::newRow("replacement character, named")
        << QStringLiteral("a\uFFFDb") << QStringLiteral("lblUpdateMsg1")
        << QStringList { QStringLiteral("lblUpdateMsg1: replacement character"),
               QStringLiteral("lblUpdateMsg1: mojibake encoding (a\uFFFDb)") };
    QTest::newRow("replacement character, unnamed")
        << QStringLiteral("\uFFFD") << QString()
        << QStringList { QStringLiteral(": replacement character"),
               QStringLiteral(": mojibake encoding (\uFFFD)") };
    QTest::newRow("mojibake quotes 60 untrimmed units")
        << long70 << QStringLiteral("webView")
        << QStringList { QStringLiteral("webView: mojibake encoding (") + long70.left(60)
               + QLatin1Char(')') };
    // U+10FFFD is a private use code point, so the row counts on no installed font having a glyph
    // for it. Its surrogates, DBFF and DFFD, match none of the mojibake patterns.
    QTest::newRow("missing glyph, named") << QStringLiteral("\U0010FFFD") << QStringLiteral("lblTitle")
                                          << QStringList { QStringLiteral("lblTitle: missing glyph") };
    QTest::newRow("missing glyph, unnamed")
        << QStringLiteral("\U0010FFFD") << QString() << QStringList { QStringLiteral(": missing glyph") };
}

void tst_Mojibake::issueStrings()
{
    QFETCH(QString, text);
    QFETCH(QString, objectName);
    QFETCH(QStringList, expected);
    QJsonArray issues;
    QSet<QString> families;
    TamrikPreviewReview::checkTextRendering(text, QFont(), objectName, issues, families);
    QStringList actual;
    // qAsConst keeps the loop from detaching the array. An entry that is not a string would turn
    // into an empty one and fail the comparison.
    for (const QJsonValue &issue : qAsConst(issues))
        actual.append(issue.toString());
    QCOMPARE(actual, expected);
    // A font family must be recorded exactly when the text has something besides white space,
    // whether or not issues were found.
    QCOMPARE(families.isEmpty(), text.trimmed().isEmpty());
}

// QFont needs a GUI application object, which this macro creates in a build with Qt Gui;
// QTEST_GUILESS_MAIN would not.
QTEST_MAIN(tst_Mojibake)
#include "tst_mojibake.moc"
