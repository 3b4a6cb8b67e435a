/*
 * Exercises the widget walk of TamrikPreviewReview on small windows built by hand. A test places
 * widgets at fixed rectangles, passes the window to inspect(), and compares the JSON report and
 * the controls region it gets back with values worked out from those rectangles. The order in
 * which widgets are created matters, because the expected lists follow the walk through the
 * window's children. initTestCase() puts the output folder into the environment before the first
 * review object is made. The windows live on the stack, so cleanup() can demand that no top-level
 * widget is left.
 */
#include "tamrikpreviewreview.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

namespace {

// A missing key, or a value that is not an array, gives an empty list, so comparing with an empty
// list does not prove that the key was there.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array)
        list.append(element.toString());
    return list;
}

// The parent owns the widget. Without a name the object name stays empty, and an issue reported
// for such a widget starts with a bare colon.
template <typename T> T *place(QWidget *parent, const QRect &geometry, const QString &name = QString())
{
    auto *widget = new T(parent);
    widget->setGeometry(geometry);
    widget->setObjectName(name);
    return widget;
}

QLabel *label(QWidget *parent, const QRect &geometry, const QString &text, const QString &name = QString())
{
    auto *widget = place<QLabel>(parent, geometry, name);
    widget->setText(text);
    return widget;
}

// The margin expected around a control in the region: a 60x20 label at (0, 0) becomes 76x36 at
// (-8, -8).
QRect grown(const QRect &rect)
{
    return rect.adjusted(-8, -8, 8, 8);
}

void setPage(QWebView *view, const QString &body)
{
    // The spy has to be listening before setHtml(), since the load may finish inside that call; a
    // wait begun afterwards would then miss the signal and run into its time limit.
    QSignalSpy loaded(view, &QWebView::loadFinished);
    view->setHtml(QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"));
    if (loaded.isEmpty())
        QVERIFY(loaded.wait(10000));
}

// Runs the review's inspection over the window. The review object is made
// only now and the event loop does not run again before it goes, so its own
// start never comes.
struct Inspection
{
    QJsonObject report;
    // In window coordinates, also for controls nested in other widgets.
    QRegion controls;
};

Inspection inspect(QWidget *window)
{
    auto *review = new TamrikPreviewReview(window);
    review->inspectWidgets();
    Inspection result { review->report(), review->controlsRegion() };
    delete review;
    return result;
}

} // namespace

class tst_TextInspection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void walkTextsAndControls();
    void issuesInWalkOrder();
    void fontFamilies();
    void news_data();
    void news();

private:
    // A member, so that the folder lasts for all tests and is removed with the test object.
    QTemporaryDir m_output;
};

void tst_TextInspection::initTestCase()
{
    QVERIFY(m_output.isValid());
    qputenv("TAMRIK_REVIEW_OUTPUT", QFile::encodeName(m_output.path()));
}

void tst_TextInspection::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TextInspection::walkTextsAndControls()
{
    QWidget window;
    window.resize(400, 300);
    const QRect edgeRect(0, 0, 60, 20);
    label(&window, edgeRect, QStringLiteral("Góc"));
    label(&window, QRect(100, 0, 50, 20), QString(), QStringLiteral("emptyLabel"));
    // The replacement character is bait: if the walk took in this hidden label, font_missing would
    // no longer be empty.
    label(&window, QRect(100, 30, 50, 20), QStringLiteral("Ẩn \uFFFD"))->hide();

    auto *hiddenBox = place<QWidget>(&window, QRect(200, 200, 100, 80));
    // This label is never hidden itself, only its box is, so a check of the widget's own flag
    // would let it through.
    label(hiddenBox, QRect(0, 0, 50, 20), QStringLiteral("Trong hộp ẩn \uFFFD"));
    place<QPushButton>(hiddenBox, QRect(0, 30, 50, 20));
    hiddenBox->hide();

    auto *box = place<QWidget>(&window, QRect(150, 100, 200, 150));
    const QRect nestedRect(10, 20, 80, 24);
    label(box, nestedRect, QStringLiteral("Bên trong"));
    // A button without text has no entry in visible_texts but still counts as a control, unlike
    // the empty label above.
    const QRect blankButtonRect(10, 60, 40, 20);
    place<QPushButton>(box, blankButtonRect);

    const QRect buttonRect(10, 100, 90, 30);
    place<QPushButton>(&window, buttonRect)->setText(QStringLiteral("Bắt Đầu"));
    const QRect checkRect(10, 140, 90, 20);
    place<QCheckBox>(&window, checkRect)->setText(QStringLiteral("Nhớ"));
    const QRect barRect(10, 250, 120, 14);
    place<QProgressBar>(&window, barRect)->setValue(32);
    // A line edit adds neither its text nor its rectangle.
    place<QLineEdit>(&window, QRect(10, 200, 90, 20))->setText(QStringLiteral("không phải nhãn"));
    const QRect spaceRect(10, 170, 90, 20);
    label(&window, spaceRect, QStringLiteral("   "));

    // Never shown: the walk asks only whether each widget is visible to the
    // window, as the review shows it at opacity 0.
    const Inspection inspection = inspect(&window);

    // The text inside the box comes before the button created after the box, so the walk goes down
    // into a child before it moves on to the next sibling. The three spaces are kept untrimmed.
    QCOMPARE(strings(inspection.report.value(QStringLiteral("visible_texts"))),
        QStringList({ QStringLiteral("Góc"), QStringLiteral("Bên trong"), QStringLiteral("Bắt Đầu"),
            QStringLiteral("Nhớ"), QStringLiteral("   ") }));
    QCOMPARE(strings(inspection.report.value(QStringLiteral("font_missing"))), QStringList());
    QCOMPARE(inspection.report.value(QStringLiteral("font_ok")), QJsonValue(true));
    QVERIFY(!strings(inspection.report.value(QStringLiteral("font_families"))).isEmpty());

    const QPoint boxOffset(150, 100);
    // A region is a union, so overlapping margins do no harm: the check box grows down to y 167
    // and the label of spaces grows up to y 162.
    QRegion expected;
    for (const QRect &rect : { edgeRect, nestedRect.translated(boxOffset),
             blankButtonRect.translated(boxOffset), buttonRect, checkRect, barRect, spaceRect })
        expected += grown(rect);
    QCOMPARE(inspection.controls, expected);
    // Near the edge the rectangle reaches beyond the window and is kept.
    QVERIFY(inspection.controls.contains(QPoint(-8, -8)));
}

void tst_TextInspection::issuesInWalkOrder()
{
    QWidget window;
    window.resize(300, 200);
    label(&window, QRect(0, 0, 100, 20), QStringLiteral("lỗi \uFFFD"), QStringLiteral("lblBroken"));
    // A private use code point, for which the test counts on no font having a glyph.
    label(&window, QRect(0, 30, 100, 20), QStringLiteral("ký tự \U0010FFFD"), QStringLiteral("lblGlyph"));
    // The UTF-8 bytes of "tiên" read as Latin-1: ê is C3 AA, which turns into two characters.
    label(&window, QRect(0, 60, 100, 20), QStringLiteral("ti\u00C3\u00AAn"));
    label(&window, QRect(0, 90, 100, 20), QStringLiteral("đúng"), QStringLiteral("lblFine"));

    const QJsonObject report = inspect(&window).report;
    // One text can raise two issues, the replacement character first. The third label has no
    // object name, hence the empty prefix.
    QCOMPARE(strings(report.value(QStringLiteral("font_missing"))),
        QStringList({ QStringLiteral("lblBroken: replacement character"),
            QStringLiteral("lblBroken: mojibake encoding (lỗi \uFFFD)"),
            QStringLiteral("lblGlyph: missing glyph"),
            QStringLiteral(": mojibake encoding (ti\u00C3\u00AAn)") }));
    QCOMPARE(report.value(QStringLiteral("font_ok")), QJsonValue(false));
    QCOMPARE(strings(report.value(QStringLiteral("visible_texts"))).size(), 4);
}

void tst_TextInspection::fontFamilies()
{
    // Each kind of widget in a family of its own, so that leaving one kind
    // out shows; plain ASCII texts need no fallback family.
    QWidget window;
    window.resize(400, 300);
    label(&window, QRect(0, 0, 100, 20), QStringLiteral("Serif"))
        ->setFont(QFont(QStringLiteral("DejaVu Serif")));
    auto *button = place<QPushButton>(&window, QRect(0, 30, 100, 20));
    button->setText(QStringLiteral("Sans"));
    button->setFont(QFont(QStringLiteral("Liberation Sans")));
    auto *view = place<QWebView>(&window, QRect(0, 60, 300, 100));
    // The page's own font plays no part: the view's widget font does.
    setPage(view, QStringLiteral("<p style=\"font-family:'Liberation Serif'\">Mono news text</p>"));
    view->setFont(QFont(QStringLiteral("Liberation Mono")));
    auto *hidden = label(&window, QRect(0, 170, 100, 20), QStringLiteral("Hidden"));
    hidden->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    hidden->hide();

    QStringList families = strings(inspect(&window).report.value(QStringLiteral("font_families")));
    // The order of the families is not under test, but a duplicate or an extra family still fails
    // the comparison.
    families.sort();
    QCOMPARE(families,
        QStringList({ QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Mono"),
            QStringLiteral("Liberation Sans") }));
}

void tst_TextInspection::news_data()
{
    QTest::addColumn<QStringList>("pages"); // one web view each, in walk order
    QTest::addColumn<QList<bool>>("visible"); // of each web view
    QTest::addColumn<bool>("newsOk");
    QTest::addColumn<QString>("snippet");

    const QString good = QStringLiteral("Tin tức mới nhất"); // 16 units
    const QString fifteen = QStringLiteral("Tin tức mới nhấ");
    const QString fourteen = QStringLiteral("Tin tức mới nh");
    // "Tin tức mới" in UTF-8 read as Windows-1252. It comes to 15 units, as many as the row that
    // passes, so it is the encoding and not the length that turns news_ok off.
    const QString mojibake = QStringLiteral("Tin t\u00E1\u00BB\u00A9c m\u00E1\u00BB\u203Ai");
    const QString longText = QString(200, QLatin1Char('a'));

    QTest::newRow("no web view") << QStringList() << QList<bool>() << false << QString();
    QTest::newRow("one good") << QStringList { good } << QList<bool> { true } << true << good;
    QTest::newRow("15 units") << QStringList { fifteen } << QList<bool> { true } << true << fifteen;
    QTest::newRow("14 units, snippet still taken")
        << QStringList { fourteen } << QList<bool> { true } << false << fourteen;
    // 20 units as the view gives them, 14 once trimmed.
    QTest::newRow("trimmed before counting")
        << QStringList { QStringLiteral("   ") + fourteen + QStringLiteral("   ") } << QList<bool> { true }
        << false << fourteen;
    QTest::newRow("mojibake") << QStringList { mojibake } << QList<bool> { true } << false << mojibake;
    QTest::newRow("snippet cut at 120")
        << QStringList { longText } << QList<bool> { true } << true << longText.left(120);
    // The two results combine differently over several views: one good page is enough for the
    // flag, while the snippet is overwritten by each visible view.
    QTest::newRow("good then short: flag stays, last snippet")
        << QStringList { good, fourteen } << QList<bool> { true, true } << true << fourteen;
    QTest::newRow("short then good") << QStringList { fourteen, good } << QList<bool> { true, true } << true
                                     << good;
    QTest::newRow("hidden good, visible short")
        << QStringList { good, fourteen } << QList<bool> { false, true } << false << fourteen;
    QTest::newRow("only hidden") << QStringList { good } << QList<bool> { false } << false << QString();
}

void tst_TextInspection::news()
{
    QFETCH(QStringList, pages);
    QFETCH(QList<bool>, visible);
    QFETCH(bool, newsOk);
    QFETCH(QString, snippet);

    QWidget window;
    window.resize(400, 400);
    QRegion expectedControls;
    for (int i = 0; i < pages.size(); ++i) {
        const QRect rect(10, 10 + 60 * i, 300, 50);
        auto *view = place<QWebView>(&window, rect, QStringLiteral("webView%1").arg(i));
        // Preformatted, so the view's plain text keeps the spaces around it.
        setPage(view, QStringLiteral("<pre>") + pages.at(i).toHtmlEscaped() + QStringLiteral("</pre>"));
        // Guards the data: the unit counts in the rows hold only if the view gives the text back
        // unchanged, outer spaces included.
        QCOMPARE(view->page()->mainFrame()->toPlainText(), pages.at(i));
        view->setVisible(visible.at(i));
        if (visible.at(i))
            expectedControls += grown(rect);
    }

    const Inspection inspection = inspect(&window);
    QCOMPARE(inspection.report.value(QStringLiteral("news_ok")), QJsonValue(newsOk));
    QCOMPARE(inspection.report.value(QStringLiteral("news_snippet")), QJsonValue(snippet));
    QCOMPARE(inspection.controls, expectedControls);

    const QStringList issues = strings(inspection.report.value(QStringLiteral("font_missing")));
    // value(0) gives an empty string when there are no issues, so a missing one shows as a failed
    // comparison.
    if (QByteArray(QTest::currentDataTag()) == "mojibake")
        QCOMPARE(issues.value(0), QStringLiteral("webView0: mojibake encoding (%1)").arg(pages.at(0)));
}

QTEST_MAIN(tst_TextInspection)
#include "tst_textinspection.moc"
