/*
 * Compares the window that Ui_Updater::setupUi() builds with a written-down description of it:
 * geometry, stacking, fonts, palettes, style sheets, texts, cursors and the settings of particular
 * widgets. Each test builds a fresh Form on the stack and never shows it, which is why visibility
 * is read through isHidden() and isVisibleTo(). Many data rows are tagged with an object name, and
 * the test finds its widget by that tag, so renaming a row changes what is tested. Two tables
 * depend on their order: tree_data() follows Form::record(), and kFormTexts follows the sequence
 * in which the form asks for translations.
 */
#include "ui_updater.h"

#include <QImageReader>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

namespace {

// The form built into a plain main window, as the launcher does.
struct Form
{
    // The window owns the widgets; ui merely points at them, so its pointers are good for as long
    // as the window lives.
    QMainWindow window;
    Ui_Updater ui;

    explicit Form(const QString &windowName = QString())
    {
        // Set before setupUi(), because the form gives its own name only to a window that has
        // none; window() tests both cases.
        window.setObjectName(windowName);
        ui.setupUi(&window);
    }

    // The record's widget fields, in the record's own order.
    QVector<QWidget *> record() const
    {
        // 24 widgets, the central one left out. tree() picks from this list by position, so a
        // change of order here has to be made in tree_data() as well.
        return { ui.lblUpdateMsg2, ui.releaseNotes, ui.streamedMessages, ui.btnStartGame, ui.lblUpdateMsg1,
            ui.btnStartStop, ui.btnExit, ui.webView, ui.btnHide, ui.btnBatAuto, ui.downloadProgress_Total,
            ui.downloadProgress_Current, ui.rbtnResolution1024, ui.rbtnResolution800, ui.btnOpenConfigDlg,
            ui.toolButton_fan_1, ui.lblCurrentProcess, ui.lblTotalProcess, ui.label, ui.btnOpenAutoPK,
            ui.tia2, ui.since, ui.tia1, ui.since_2 };
    }

    // Bottom to top: a widget's children are kept in stacking order.
    QList<QWidget *> stack() const
    {
        // Direct children only: the text browsers and the web view may hold inner widgets of their
        // own, which are no part of the form's record.
        return ui.centralWidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }

    QWidget *child(const QString &name) const
    {
        // Gives null for an unknown name, so callers check the result before they use it.
        return ui.centralWidget->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    }

    QWidget *widget(const QString &name) const
    {
        // The central widget is not its own child, so child() would not find it; kFormTexts has a
        // row for it, which is why this wrapper exists.
        return name == ui.centralWidget->objectName() ? ui.centralWidget : child(name);
    }
};

// The sheets are compared as plain strings, not by their effect: a changed space, semicolon or
// rule order fails the tests. The QLabel rule here also reaches the labels below the central
// widget, which palettes() relies on.
const char kCentralSheet[] = "QWidget#centralWidget{background:transparent;border:0;} QLabel{color:#dfd7bf;}";
const char kStatusLineSheet[]
    = "QLabel{color:#ffedc8;background:rgba(22,15,10,170);font:11px Tahoma;padding-left:4px;}";
const char kLargeButtonSheet[]
    = "QPushButton{color:#361b08;background:transparent;border:1px solid transparent;border-radius:5px;"
      "font:bold 25px \"Times New Roman\";padding:0;} "
      "QPushButton:hover,QPushButton:focus{background:rgba(255,230,154,48);border-color:#eeb245;} "
      "QPushButton:pressed{background:rgba(30,13,3,64);} "
      "QPushButton:disabled{color:#361b08;background:rgba(24,18,14,34);}";
const char kActionButtonSheet[]
    = "QPushButton{color:#ffedc8;background:transparent;border:1px solid transparent;border-radius:5px;"
      "font:bold 17px \"Times New Roman\";padding:0;} "
      "QPushButton:hover,QPushButton:focus{background:rgba(255,230,154,48);border-color:#eeb245;} "
      "QPushButton:pressed{background:rgba(30,13,3,64);} "
      "QPushButton:disabled{color:#ffedc8;background:rgba(24,18,14,34);}";
const char kWindowButtonSheet[]
    = "QPushButton{background:transparent;color:transparent;border:1px solid transparent;border-radius:9px;} "
      "QPushButton:hover,QPushButton:focus{background:rgba(255,221,145,62);border-color:#eeb245;}";
const char kWebViewSheet[] = "background:transparent;";
const char kTotalBarSheet[]
    = "QProgressBar{background:#302014;border:1px solid #eeb245;border-radius:7px;padding:2px;} "
      "QProgressBar::chunk{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #fff0b7,stop:.45 #eeb245,"
      "stop:1 #8d480d);border-radius:4px;}";
const char kCurrentBarSheet[]
    = "QProgressBar{border:1px solid #7e795c;background:#071b21;color:transparent;} "
      "QProgressBar::chunk{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #8c753c,stop:1 #ebd49a);}";
const char kSizeRadioSheet[]
    = "QRadioButton{color:#ffedc8;background:transparent;font:bold 13px \"Times New Roman\";spacing:7px;} "
      "QRadioButton::indicator{width:15px;height:15px;border-radius:8px;border:1px solid #eeb245;"
      "background:#302014;} "
      "QRadioButton::indicator:checked{background:qradialgradient(cx:.5,cy:.5,radius:.59,stop:0 #fff2a9,"
      "stop:.53 #eeb245,stop:.65 #302014);} "
      "QRadioButton:hover,QRadioButton:focus{color:white;}";
const char kCaptionSheet[]
    = "QPushButton{color:#dfc78f;border:0;background:transparent;text-align:left;font:12px Tahoma;}";
// The line breaks, the tab and the uneven spaces are part of the expected string.
const char kRoundedLabelSheet[] = "QLabel\n{\n\tmargin:0;\n\tborder :0;\n border-radius: 10px;\n}";
const char kTia2Sheet[] = "QLabel { \nbackground: url(:/data/Res/UI_KESTRALUNE/tia2.png);\n"
                          "background-repeat: no-repeat;\ncolor: #f4cf8f;\n }";
const char kTia1Sheet[] = "QLabel { \nbackground: url(:/data/Res/UI_KESTRALUNE/tia1.png);\n"
                          "background-repeat: no-repeat;\ncolor: #f4cf8f;\n }";
const char kBanquyenSheet[] = "image:url(:/data/Res/UI_KESTRALUNE/banquyen.png)";
const char kSinceSheet[] = "image:url(:/data/Res/UI_KESTRALUNE/since.png)";

// What the form writes on each widget, in the order the texts are applied.
struct FormText
{
    // Object name, and also the tag of the row in texts().
    const char *name;
    const char *styleSheet; // nullptr: the form sets none
    bool sheetTranslated; // false: set untranslated while the tree is built
    const char *text; // nullptr: the widget has no text; "": set empty
};

// The central widget comes first, then the record's order. textsPassThroughTranslation() builds
// its list of expected requests by going through this table, so sorting or regrouping the entries
// breaks that test even though texts() would still pass.
const FormText kFormTexts[] = {
    { "centralWidget", kCentralSheet, true, nullptr },
    { "lblUpdateMsg2", kStatusLineSheet, true, "" },
    { "releaseNotes", nullptr, false, nullptr },
    { "streamedMessages", nullptr, false, nullptr },
    { "btnStartGame", kLargeButtonSheet, true, "Bắt Đầu" },
    { "lblUpdateMsg1", kStatusLineSheet, true, "" },
    { "btnStartStop", kActionButtonSheet, true, "Chạy Lại" },
    { "btnExit", kWindowButtonSheet, true, "\u00d7" },
    { "webView", kWebViewSheet, true, nullptr },
    { "btnHide", kWindowButtonSheet, true, "\u2212" },
    { "btnBatAuto", kActionButtonSheet, true, "Auto Train" },
    { "downloadProgress_Total", kTotalBarSheet, true, "%p%" },
    { "downloadProgress_Current", kCurrentBarSheet, true, "%p%" },
    { "rbtnResolution1024", kSizeRadioSheet, true, "CỬA SỔ GAME LỚN" },
    { "rbtnResolution800", kSizeRadioSheet, true, "CỬA SỔ GAME NHỎ" },
    { "btnOpenConfigDlg", kActionButtonSheet, true, "Cấu Hình" },
    { "toolButton_fan_1", nullptr, false, "" },
    { "lblCurrentProcess", kCaptionSheet, true, "Hiện tại" },
    { "lblTotalProcess", kCaptionSheet, true, "Toàn bộ" },
    { "label", kRoundedLabelSheet, false, "" },
    { "btnOpenAutoPK", kActionButtonSheet, true, "Auto PK" },
    { "tia2", kTia2Sheet, false, "" },
    { "since", kBanquyenSheet, false, "" },
    { "tia1", kTia1Sheet, false, "" },
    { "since_2", kSinceSheet, false, "" },
};

// The text a widget shows from the form: label and button text, or a bar's format.
// Null for widgets that carry no such text.
QString formText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    // Covers push buttons and radio buttons alike.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *bar = qobject_cast<const QProgressBar *>(widget))
        return bar->format();
    return QString();
}

// A comment prefix keeps every translated style sheet valid.
const QString kTranslatedMark = QStringLiteral("/*tr*/");

// Marks every "Updater" text it is asked for and remembers the requests.
class RecordingTranslator : public QTranslator
{
public:
    // With no file loaded the base class would call itself empty, although this translator does
    // have answers to give.
    bool isEmpty() const override { return false; }

    QString translate(
        const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        // A null string means "no translation here", so Qt goes on to other translators or the
        // source text. Requests from other contexts, such as Qt's own, are kept out of the record.
        if (qstrcmp(context, "Updater") != 0)
            return QString();
        // Repeats are recorded too: both status lines use the same style sheet, so it has to turn
        // up twice.
        m_sources << QString::fromUtf8(sourceText);
        // Once false it stays false, so a single request with a disambiguation or a plural count
        // is remembered. -1 is what Qt passes when no count is given.
        m_plainRequests = m_plainRequests && disambiguation == nullptr && n == -1;
        return kTranslatedMark + QString::fromUtf8(sourceText);
    }

    QStringList sources() const { return m_sources; }
    bool plainRequests() const { return m_plainRequests; }

private:
    // Mutable because translate() is const in the base class, and recording has to happen inside
    // it.
    mutable QStringList m_sources;
    mutable bool m_plainRequests = true;
};

// One brush that a widget's palette must hold. The style is kept apart from the colour, because a
// brush with NoBrush still carries a colour that can be compared.
struct BrushSpec
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QColor color;
    Qt::BrushStyle style;
};
using BrushSpecs = QVector<BrushSpec>;

BrushSpecs statusLinePalette()
{
    BrushSpecs brushes;
    // Three groups times three roles, nine brushes of one colour: the disabled status line looks
    // like the active one.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            brushes.append({ group, role, QColor(0xf4, 0xcf, 0x8f), Qt::SolidPattern });
    }
    return brushes;
}

BrushSpecs browserPalette()
{
    const QColor light(0xca, 0xca, 0xca);
    const QColor button(0xc8, 0xc8, 0xc8);
    const QColor dim(0x78, 0x78, 0x78);
    const QColor black(0, 0, 0);
    BrushSpecs brushes;
    // Active and Inactive are alike. The Disabled brushes below differ from them in WindowText,
    // Text and ButtonText, which are dimmed; BrightText and Base stay the same.
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        brushes.append({ group, QPalette::WindowText, light, Qt::SolidPattern });
        brushes.append({ group, QPalette::Text, light, Qt::SolidPattern });
        brushes.append({ group, QPalette::BrightText, light, Qt::SolidPattern });
        brushes.append({ group, QPalette::ButtonText, button, Qt::SolidPattern });
        // NoBrush paints nothing, so whatever lies behind shows through; the black is compared all
        // the same.
        brushes.append({ group, QPalette::Base, black, Qt::NoBrush });
    }
    brushes.append({ QPalette::Disabled, QPalette::WindowText, dim, Qt::SolidPattern });
    brushes.append({ QPalette::Disabled, QPalette::Text, dim, Qt::SolidPattern });
    brushes.append({ QPalette::Disabled, QPalette::BrightText, light, Qt::SolidPattern });
    brushes.append({ QPalette::Disabled, QPalette::ButtonText, dim, Qt::SolidPattern });
    brushes.append({ QPalette::Disabled, QPalette::Base, black, Qt::NoBrush });
    return brushes;
}

} // namespace

// Lets QTest carry the list in a data column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(BrushSpecs)

class tst_UpdaterForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void window_data();
    void window();
    void stackingFollowsRecord();
    void tree_data();
    void tree();
    void shownChildrenDoNotOverlap();
    void fonts_data();
    void fonts();
    void palettes_data();
    void palettes();
    void texts_data();
    void texts();
    void textsPassThroughTranslation();
    void cursors_data();
    void cursors();
    void labelAlignment_data();
    void labelAlignment();
    void progressBars_data();
    void progressBars();
    void textBrowsers_data();
    void textBrowsers();
    void radioButtons();
    void webViewStartsBlank();
};

void tst_UpdaterForm::cleanup()
{
    // Runs after each data row as well. The Form of the row is gone by then, so a widget found
    // here was created without a parent and left behind.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_UpdaterForm::window_data()
{
    QTest::addColumn<QString>("initialName");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("unnamed window") << QString() << QStringLiteral("Updater");
    QTest::newRow("named window") << QStringLiteral("launcher") << QStringLiteral("launcher");
}

void tst_UpdaterForm::window()
{
    QFETCH(QString, initialName);
    QFETCH(QString, expectedName);

    Form form(initialName);
    QMainWindow &window = form.window;
    QCOMPARE(window.objectName(), expectedName);
    QCOMPARE(window.size(), QSize(960, 640));
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QVERIFY(window.hasMouseTracking());
    QCOMPARE(window.contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(window.font().pointSize(), 6);
    // The window names the size and nothing else; weight and family come from the application.
    // fonts() builds on this, since the children inherit this mask.
    QCOMPARE(window.font().resolve(), uint(QFont::SizeResolved));
    QVERIFY(window.styleSheet().isEmpty());
    QVERIFY(window.isAnimated());
    QCOMPARE(window.windowTitle(), QStringLiteral("Merovane"));

    // A missing file still gives a non-null icon, so the sizes tell whether the
    // theme picture was found; this needs the theme resource linked in.
    const QIcon icon = window.windowIcon();
    QVERIFY2(!icon.isNull(), "window icon from :/theme/icon.png");
    QCOMPARE(icon.availableSizes(), QList<QSize> { QImageReader(QStringLiteral(":/theme/icon.png")).size() });

    QWidget *central = form.ui.centralWidget;
    QCOMPARE(window.centralWidget(), central);
    QCOMPARE(central->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(central->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    QCOMPARE(central->styleSheet(), QString::fromUtf8(kCentralSheet));
    // No layout: the children stay at the fixed rectangles listed in tree_data().
    QVERIFY(!central->layout());
    // The tree is searched because menuBar() and statusBar() create the bar when there is none, so
    // asking through them would make the very thing the test rules out.
    QVERIFY(window.findChildren<QMenuBar *>().isEmpty());
    QVERIFY(window.findChildren<QToolBar *>().isEmpty());
    QVERIFY(window.findChildren<QStatusBar *>().isEmpty());
}

void tst_UpdaterForm::stackingFollowsRecord()
{
    Form form;
    const QVector<QWidget *> record = form.record();
    // Compares pointers, so this fails on a swapped pair, a missing widget or an extra child of
    // the central widget.
    QCOMPARE(form.stack().toVector(), record);
    const auto hidden
        = std::count_if(record.cbegin(), record.cend(), [](QWidget *w) { return w->isHidden(); });
    // 11 of the 24 are hidden; the other 13 are the ones shownChildrenDoNotOverlap() counts.
    QCOMPARE(int(hidden), 11);
}

void tst_UpdaterForm::tree_data()
{
    // Position in Form::record().
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");

    int index = 0;
    // Numbers the rows as they are added, so a new row must go where its widget stands in the
    // record. Put elsewhere, it shifts the rows after it onto the wrong widgets.
    auto row = [&index](const char *name, const char *className, QRect geometry, bool shown) {
        QTest::newRow(name) << index++ << QByteArray(className) << geometry << shown;
    };
    row("lblUpdateMsg2", "QLabel", { 411, 472, 462, 16 }, true);
    // Here and below, a 1x1 rectangle at the origin goes with a hidden widget. It exists so that
    // its field in the record is filled, but it takes no visible room.
    row("releaseNotes", "QTextBrowser", { 0, 0, 1, 1 }, false);
    row("streamedMessages", "QTextBrowser", { 0, 0, 1, 1 }, false);
    row("btnStartGame", "QPushButton", { 386, 499, 190, 57 }, true);
    row("lblUpdateMsg1", "QLabel", { 411, 456, 462, 16 }, true);
    row("btnStartStop", "QPushButton", { 751, 507, 131, 39 }, true);
    row("btnExit", "QPushButton", { 878, 95, 30, 28 }, true);
    row("webView", "QWebView", { 448, 251, 420, 127 }, true);
    row("btnHide", "QPushButton", { 844, 95, 29, 28 }, true);
    row("btnBatAuto", "QPushButton", { 239, 507, 128, 39 }, true);
    row("downloadProgress_Total", "QProgressBar", { 411, 438, 462, 16 }, true);
    // Lies across btnBatAuto, which covers x 239 to 366 and y 507 to 545. That is allowed because
    // the bar is hidden; showing it would make the overlap test fail.
    row("downloadProgress_Current", "QProgressBar", { 140, 515, 310, 10 }, false);
    row("rbtnResolution1024", "QRadioButton", { 455, 396, 205, 30 }, true);
    row("rbtnResolution800", "QRadioButton", { 679, 396, 194, 30 }, true);
    row("btnOpenConfigDlg", "QPushButton", { 599, 507, 131, 39 }, true);
    // Names do not tell the class: this one is a label, while the two "lbl" widgets after it are
    // push buttons.
    row("toolButton_fan_1", "QLabel", { 0, 0, 1, 1 }, false);
    row("lblCurrentProcess", "QPushButton", { 72, 514, 62, 16 }, false);
    row("lblTotalProcess", "QPushButton", { 190, 490, 52, 12 }, false);
    row("label", "QLabel", { 0, 0, 1, 1 }, false);
    row("btnOpenAutoPK", "QPushButton", { 96, 507, 129, 39 }, true);
    row("tia2", "QLabel", { 0, 0, 1, 1 }, false);
    row("since", "QLabel", { 0, 0, 1, 1 }, false);
    row("tia1", "QLabel", { 0, 0, 1, 1 }, false);
    row("since_2", "QLabel", { 0, 0, 1, 1 }, false);
}

void tst_UpdaterForm::tree()
{
    QFETCH(int, index);
    QFETCH(QByteArray, className);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);

    Form form;
    QWidget *widget = form.record().at(index);
    // Ties three things together: the position in the record, the field that stands there and the
    // object name in the tag. A wrong index is caught here, before the geometry is compared.
    QCOMPARE(widget->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(QByteArray(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), form.ui.centralWidget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isHidden(), !shown);
    // isHidden() looks at the widget alone, whereas isVisibleTo() also needs the parents up to the
    // window not to be hidden. For a shown row this proves the central widget is not hidden
    // either.
    QCOMPARE(widget->isVisibleTo(&form.window), shown);
    QVERIFY(widget->isEnabled());
}

void tst_UpdaterForm::shownChildrenDoNotOverlap()
{
    Form form;
    QList<QWidget *> shown = form.stack();
    shown.erase(
        std::remove_if(shown.begin(), shown.end(), [](QWidget *w) { return w->isHidden(); }), shown.end());
    // Without this count an empty list would pass, as the loops below would compare nothing.
    QCOMPARE(shown.size(), 13);
    for (int i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a widget with itself: 78 pairs for 13
        // widgets.
        for (int j = i + 1; j < shown.size(); ++j) {
            // Touching edges are no overlap: lblUpdateMsg1 covers y 456 to 471 and lblUpdateMsg2
            // starts at 472.
            QVERIFY2(!shown.at(i)->geometry().intersects(shown.at(j)->geometry()),
                qPrintable(shown.at(i)->objectName() + QLatin1String(" / ") + shown.at(j)->objectName()));
        }
    }
}

void tst_UpdaterForm::fonts_data()
{
    // The attributes the widget's own font sets, as a mask. Naming an attribute with its default
    // value still counts.
    QTest::addColumn<uint>("named");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("family");

    const uint size = QFont::SizeResolved;
    const uint weight = QFont::WeightResolved;
    const uint family = QFont::FamilyResolved;
    const uint italic = QFont::StyleResolved;
    // Unnamed attributes come from the window: its 6 pt, the default weight and family.
    const int inherited = -1;
    auto row
        = [](const char *name, uint named, int pointSize, int weight, const QString &family = QString()) {
              QTest::newRow(name) << named << pointSize << weight << family;
          };
    row("lblUpdateMsg2", size | weight, 8, QFont::Bold);
    row("releaseNotes", size, 10, inherited);
    row("streamedMessages", size, 10, inherited);
    row("btnStartGame", size | weight, 12, QFont::Bold);
    row("lblUpdateMsg1", size | weight, 8, QFont::Bold);
    row("btnStartStop", weight, 6, QFont::Bold);
    row("btnExit", weight, 6, QFont::Bold);
    row("webView", 0, 6, inherited);
    row("btnHide", weight, 6, QFont::Bold);
    // Expects the window's 6 pt although the widget's style sheet asks for bold 17px: the test is
    // about the fonts given through setFont(), and the sheets are covered by texts().
    row("btnBatAuto", 0, 6, inherited);
    row("downloadProgress_Total", 0, 6, inherited);
    // The one row with a family and with the italic attribute. fonts() finds italic off, so the
    // form sets it to false instead of leaving it out. family() returns the requested name, so the
    // font need not be installed.
    row("downloadProgress_Current", family | size | weight | italic, 8, 9, QStringLiteral("MS Shell Dlg 2"));
    row("rbtnResolution1024", 0, 6, inherited);
    row("rbtnResolution800", 0, 6, inherited);
    // A normal weight that is named, not inherited; the mask is what tells this row from one that
    // leaves the weight alone.
    row("btnOpenConfigDlg", weight, 6, QFont::Normal);
    row("toolButton_fan_1", 0, 6, inherited);
    row("lblCurrentProcess", 0, 6, inherited);
    row("lblTotalProcess", 0, 6, inherited);
    row("label", 0, 6, inherited);
    row("btnOpenAutoPK", weight, 6, QFont::Normal);
    row("tia2", 0, 6, inherited);
    row("since", 0, 6, inherited);
    row("tia1", 0, 6, inherited);
    row("since_2", 0, 6, inherited);
}

void tst_UpdaterForm::fonts()
{
    QFETCH(uint, named);
    QFETCH(int, pointSize);
    QFETCH(int, weight);
    QFETCH(QString, family);

    Form form;
    const QWidget *widget = form.child(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    const QFont windowFont = form.window.font();
    const QFont font = widget->font();
    // A widget's resolve mask also carries what it inherits: the window's size.
    QCOMPARE(font.resolve(), named | windowFont.resolve());
    QCOMPARE(font.pointSize(), pointSize);
    // -1 stands for "as the window", which keeps the test independent of the default font of the
    // machine.
    QCOMPARE(font.weight(), weight < 0 ? windowFont.weight() : weight);
    QCOMPARE(font.family(), family.isNull() ? windowFont.family() : family);
    QVERIFY(!font.italic());
}

void tst_UpdaterForm::palettes_data()
{
    // Filled: the widget has these brushes of its own. Empty: the next column decides whether a
    // style sheet colour or no palette at all is expected.
    QTest::addColumn<BrushSpecs>("brushes");

    QTest::addColumn<QString>("sheetColour"); // without brushes: the text colour a style sheet gave

    QTest::newRow("lblUpdateMsg2") << statusLinePalette() << QString();
    QTest::newRow("releaseNotes") << browserPalette() << QString();
    QTest::newRow("streamedMessages") << browserPalette() << QString();
    QTest::newRow("lblUpdateMsg1") << statusLinePalette() << QString();
    for (const char *name :
        { "btnStartGame", "btnStartStop", "btnExit", "webView", "btnHide", "btnBatAuto",
            "downloadProgress_Total", "downloadProgress_Current", "rbtnResolution1024", "rbtnResolution800",
            "btnOpenConfigDlg", "toolButton_fan_1", "lblCurrentProcess", "lblTotalProcess", "btnOpenAutoPK" })
        QTest::newRow(name) << BrushSpecs() << QString();
    // The central widget's label colour, or the label's own.
    QTest::newRow("label") << BrushSpecs() << QStringLiteral("#dfd7bf");
    // tia1 and tia2 name a colour in their own sheets, which wins over the central widget's rule.
    // The sheets of label, since and since_2 name none.
    QTest::newRow("tia2") << BrushSpecs() << QStringLiteral("#f4cf8f");
    QTest::newRow("since") << BrushSpecs() << QStringLiteral("#dfd7bf");
    QTest::newRow("tia1") << BrushSpecs() << QStringLiteral("#f4cf8f");
    QTest::newRow("since_2") << BrushSpecs() << QStringLiteral("#dfd7bf");
}

void tst_UpdaterForm::palettes()
{
    QFETCH(BrushSpecs, brushes);
    QFETCH(QString, sheetColour);

    Form form;
    const QWidget *widget = form.child(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    if (brushes.isEmpty()) {
        const QPalette palette = widget->palette();
        if (sheetColour.isEmpty()) {
            // The attribute tells whether a palette was set on the widget, and a mask of zero that
            // no role is its own. Colours are not compared, as they depend on the style in use.
            QVERIFY(!widget->testAttribute(Qt::WA_SetPalette));
            QCOMPARE(palette.resolve(), 0u);
            return;
        }
        // The hidden labels' style sheets took effect when they were hidden:
        // their text colour is the sheet's, and nothing else is their own.
        const QList<QPalette::ColorRole> foreground
            = { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText };
        // One bit for each role, as the palette counts them: WindowText is bit 0 and Text is bit
        // 6.
        uint mask = 0;
        for (const QPalette::ColorRole role : foreground) {
            mask |= 1u << role;
            for (const QPalette::ColorGroup group :
                { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
                QCOMPARE(palette.color(group, role), QColor(sheetColour));
        }
        // Equality, not a subset: a further role set by the sheet would add a bit and fail.
        QCOMPARE(palette.resolve(), mask);
        return;
    }
    // Starts with an empty mask, and setBrush() marks the role it sets, so the expected mask comes
    // from the same list as the colours. For a status line that is three roles, however many
    // groups they appear in.
    QPalette expected;
    for (const BrushSpec &brush : brushes)
        expected.setBrush(brush.group, brush.role, QBrush(brush.color, brush.style));
    const QPalette palette = widget->palette();
    // Only the named roles are the widget's own; the rest follow the parent.
    QCOMPARE(palette.resolve(), expected.resolve());
    // The mask has no bits for the groups, so a brush missing in just one group is found only by
    // this comparison.
    for (const BrushSpec &brush : brushes) {
        const QBrush actual = palette.brush(brush.group, brush.role);
        QCOMPARE(actual.color(), brush.color);
        QCOMPARE(actual.color().alpha(), 255);
        QCOMPARE(actual.style(), brush.style);
    }
}

void tst_UpdaterForm::texts_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("text");

    for (const FormText &entry : kFormTexts) {
        // A nullptr stays a null string, while "" becomes an empty one that is not null. texts()
        // tells the two apart with isNull(). A nullptr sheet also ends up null, which compares
        // equal to an empty style sheet.
        QTest::newRow(entry.name) << QString::fromUtf8(entry.styleSheet)
                                  << (entry.text ? QString::fromUtf8(entry.text) : QString());
    }
}

void tst_UpdaterForm::texts()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, text);

    Form form;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QWidget *widget = form.widget(name);
    QVERIFY(widget);
    QCOMPARE(widget->styleSheet(), styleSheet);
    // With a null text, a text browser must have an empty document; for the central widget and the
    // web view the sheet is all that is checked.
    if (!text.isNull())
        QCOMPARE(formText(widget), text);
    else if (auto *browser = qobject_cast<const QTextBrowser *>(widget))
        QVERIFY(browser->document()->isEmpty());
}

void tst_UpdaterForm::textsPassThroughTranslation()
{
    RecordingTranslator translator;
    // Installed before the Form is made, because setupUi() asks for its texts while it runs.
    QCoreApplication::installTranslator(&translator);
    // Removes the translator even when a failed check returns early. Locals go in reverse order,
    // so the form is destroyed first, then the translator is taken out, and only then does it end.
    const auto removeTranslator
        = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    Form form;

    // Style sheet before text, widget by widget; empty texts and the sheets set
    // while building the tree do not ask for a translation.
    QStringList expected { QStringLiteral("Merovane") };
    // btnExit adds its sheet and then its text, lblUpdateMsg1 adds just its sheet, and
    // toolButton_fan_1 adds nothing.
    for (const FormText &entry : kFormTexts) {
        if (entry.styleSheet && entry.sheetTranslated)
            expected << QString::fromUtf8(entry.styleSheet);
        if (entry.text && *entry.text)
            expected << QString::fromUtf8(entry.text);
    }
    // The whole list is compared, so an extra, missing, repeated or swapped request fails.
    QCOMPARE(translator.sources(), expected);
    QVERIFY(translator.plainRequests());

    QCOMPARE(form.window.windowTitle(), kTranslatedMark + QStringLiteral("Merovane"));
    QVERIFY(form.window.styleSheet().isEmpty());
    // The requests alone would not show that the answers were used. The mark proves that each
    // translated string reached its widget, and its absence that the other sheets were set as they
    // are.
    for (const FormText &entry : kFormTexts) {
        const QString name = QString::fromLatin1(entry.name);
        const QWidget *widget = form.widget(name);
        QVERIFY(widget);
        if (entry.styleSheet) {
            const QString sheet = QString::fromUtf8(entry.styleSheet);
            QCOMPARE(widget->styleSheet(), entry.sheetTranslated ? kTranslatedMark + sheet : sheet);
        }
        if (entry.text && *entry.text)
            QCOMPARE(formText(widget), kTranslatedMark + QString::fromUtf8(entry.text));
    }
}

void tst_UpdaterForm::cursors_data()
{
    QTest::addColumn<bool>("pointing");

    // Together the two loops name all 24 widgets of the record. lblCurrentProcess and
    // lblTotalProcess are push buttons but belong to the second group.
    for (const char *name : { "btnStartGame", "btnStartStop", "btnExit", "btnHide", "btnBatAuto",
             "rbtnResolution1024", "rbtnResolution800", "btnOpenConfigDlg", "btnOpenAutoPK" })
        QTest::newRow(name) << true;
    for (const char *name : { "lblUpdateMsg2", "releaseNotes", "streamedMessages", "lblUpdateMsg1", "webView",
             "downloadProgress_Total", "downloadProgress_Current", "toolButton_fan_1", "lblCurrentProcess",
             "lblTotalProcess", "label", "tia2", "since", "tia1", "since_2" })
        QTest::newRow(name) << false;
}

void tst_UpdaterForm::cursors()
{
    QFETCH(bool, pointing);

    Form form;
    const QWidget *widget = form.child(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // The attribute is set when a widget has a cursor of its own. cursor() alone would not do,
    // since it falls back to the parent's cursor.
    QCOMPARE(widget->testAttribute(Qt::WA_SetCursor), pointing);
    if (pointing)
        QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);
}

void tst_UpdaterForm::labelAlignment_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");

    QTest::newRow("lblUpdateMsg2") << Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("lblUpdateMsg1") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void tst_UpdaterForm::labelAlignment()
{
    QFETCH(Qt::Alignment, alignment);

    Form form;
    // A row naming a widget of another class gives null here, and the next line stops the test.
    const auto *label = qobject_cast<QLabel *>(form.child(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(label);
    QCOMPARE(label->alignment(), alignment);
}

void tst_UpdaterForm::progressBars_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<bool>("textVisible");
    // Both bars run left to right; this tells whether the bar was given that direction or merely
    // inherits it.
    QTest::addColumn<bool>("ownLayoutDirection");

    // The text is off, so the "%p%" format that kFormTexts expects on this bar is kept but not
    // drawn.
    QTest::newRow("downloadProgress_Total") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop) << false << false;
    QTest::newRow("downloadProgress_Current")
        << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) << true << true;
}

void tst_UpdaterForm::progressBars()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(bool, textVisible);
    QFETCH(bool, ownLayoutDirection);

    Form form;
    const auto *bar = qobject_cast<QProgressBar *>(form.child(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    // A new QProgressBar starts out below its minimum, with no value, so 0 means that the form set
    // it.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->alignment(), alignment);
    QCOMPARE(bar->isTextVisible(), textVisible);
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QVERIFY(!bar->invertedAppearance());
    QCOMPARE(bar->textDirection(), QProgressBar::TopToBottom);
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    QCOMPARE(bar->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(bar->testAttribute(Qt::WA_SetLayoutDirection), ownLayoutDirection);
    QVERIFY(!bar->autoFillBackground());
}

void tst_UpdaterForm::textBrowsers_data()
{
    // These rows pass the object name in a column, so here the tag is just a label.
    QTest::addColumn<QString>("name");

    QTest::newRow("releaseNotes") << QStringLiteral("releaseNotes");
    QTest::newRow("streamedMessages") << QStringLiteral("streamedMessages");
}

void tst_UpdaterForm::textBrowsers()
{
    QFETCH(QString, name);

    Form form;
    const auto *browser = qobject_cast<QTextBrowser *>(form.child(name));
    QVERIFY(browser);
    QCOMPARE(browser->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    QCOMPARE(browser->frameShape(), QFrame::NoFrame);
    QCOMPARE(browser->lineWidth(), 0);
    QCOMPARE(browser->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(browser->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void tst_UpdaterForm::radioButtons()
{
    Form form;
    QRadioButton *large = form.ui.rbtnResolution1024;
    QRadioButton *small = form.ui.rbtnResolution800;
    QVERIFY(large->isChecked());
    QVERIFY(!small->isChecked());
    // Auto-exclusive radio buttons with the same parent form a group of their own accord. Moving
    // one of them to another parent would let both be checked at once.
    QVERIFY(large->autoExclusive());
    QVERIFY(small->autoExclusive());

    // Checks the effect as well as the flags: choosing the small size has to release the large
    // one.
    small->setChecked(true);
    QVERIFY(!large->isChecked());
}

void tst_UpdaterForm::webViewStartsBlank()
{
    Form form;
    // Read straight after the build, without running the event loop, so the address is already set
    // when setupUi() returns.
    QCOMPARE(form.ui.webView->url(), QUrl(QStringLiteral("about:blank")));
}

QTEST_MAIN(tst_UpdaterForm)
#include "tst_updaterform.moc"
