// Every text of every page, in light and dark, against what is painted behind it:
// WCAG 2.1 AA (4.5:1, large text and icons 3:1) and nothing under 11 px. Marked spans
// of rich text (search marks) against their own ground; a page under a dialog's veil
// darkened, never lightened; the reading calendar's levels told apart (3:1 from an
// empty day, 1.5:1 between neighbours).
#include "page_fixture.h"
#include "test_platform.h"
#include "ui/color_contrast.h"
#include "ui/icon_catalog.h"
#include "ui/solvane_app.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>

using namespace PageFixture;

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ratiosAsWcagDefinesThem_data();
    void ratiosAsWcagDefinesThem();
    void legibleKeepsTheHue();
    void everyTextReads_data();
    void everyTextReads();
    void calendarLevelsTellApart_data();
    void calendarLevelsTellApart();
};

namespace {

// A fill painted behind texts: its colours (one, or a gradient's stops) with the
// item's opacity folded into their alpha, and where it shows on the screen.
struct Fill
{
    QList<QColor> colors;
    QRectF area;
};

// A text measured against the fills under it; fills painted later may still cover it.
struct Sample
{
    QColor color;
    QList<QColor> grounds;
    QPointF point;
    double minimum = 4.5;
    QString what;
    qsizetype fillsBelow = 0; // how many fills were painted before it
};

struct Walk
{
    QList<Fill> fills;       // in painting order
    QList<Sample> samples;
    QStringList problems;
    QString iconFamily;
};

double opacityOf(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// The part of the item that is not cut away by a clipping ancestor, on the screen; a
// scroller's clip does not count, as scrolling brings every part into view.
QRectF shownArea(const QQuickItem *item)
{
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !up->inherits("QQuickFlickable"))
            area &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return area;
}

QList<QColor> gradientStops(const QQuickItem *rectangle)
{
    QObject *gradient = rectangle->property("gradient").value<QJSValue>().toQObject();
    QList<QColor> stops;
    if (!gradient)
        return stops;
    QQmlListReference list(gradient, "stops");
    for (qsizetype i = 0; i < list.count(); ++i)
        stops.append(list.at(i)->property("color").value<QColor>());
    return stops;
}

Fill fillOf(const QQuickItem *rectangle)
{
    QList<QColor> colors = gradientStops(rectangle);
    if (colors.isEmpty())
        colors = {rectangle->property("color").value<QColor>()};
    const double opacity = opacityOf(rectangle);
    for (QColor &color : colors)
        color.setAlphaF(float(color.alphaF() * opacity));
    return {colors, shownArea(rectangle)};
}

bool isOpaque(const Fill &fill)
{
    return std::all_of(fill.colors.begin(), fill.colors.end(), [](const QColor &c) { return c.alpha() == 255; });
}

// Every colour that may show behind a point: the nearest opaque fill under it (each
// stop of a gradient) with the translucent fills above it laid over, every way round.
QList<QColor> groundsAt(const QList<Fill> &fills, const QPointF &point, const QColor &window)
{
    QList<const Fill *> translucent;
    QList<QColor> grounds{window};
    for (auto fill = fills.crbegin(); fill != fills.crend(); ++fill) {
        if (!fill->area.contains(point) || std::all_of(fill->colors.begin(), fill->colors.end(),
                                                       [](const QColor &c) { return c.alpha() == 0; }))
            continue;
        if (isOpaque(*fill)) {
            grounds = fill->colors;
            break;
        }
        translucent.prepend(&*fill);
    }
    for (const Fill *layer : translucent) {
        QList<QColor> next;
        for (const QColor &top : layer->colors) {
            for (const QColor &ground : grounds)
                next.append(ColorContrast::over(top, ground));
        }
        grounds = next;
    }
    return grounds;
}

// The spans of a rich text that carry their own ground (search marks): their text
// colour (the item's when they set none) and that ground.
QList<std::pair<QColor, QColor>> markedSpans(const QQuickItem *item, const QColor &itemColor)
{
    QTextDocument parsed;
    QTextDocument *document = nullptr;
    if (item->inherits("QQuickTextEdit")) {
        auto *quickDocument = item->property("textDocument").value<QQuickTextDocument *>();
        document = quickDocument ? quickDocument->textDocument() : nullptr;
    } else if (item->property("textFormat").toInt() == 1 /* Text.RichText */) {
        parsed.setHtml(item->property("text").toString());
        document = &parsed;
    }
    QList<std::pair<QColor, QColor>> spans;
    for (QTextBlock block = document ? document->begin() : QTextBlock(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.background().style() == Qt::NoBrush)
                continue;
            const QColor text = format.foreground().style() == Qt::NoBrush ? itemColor : format.foreground().color();
            spans.append({text, format.background().color()});
        }
    }
    return spans;
}

double pixelSizeOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
}

void checkText(Walk &walk, const QQuickItem *item, const QColor &window)
{
    const QString text = item->property("text").toString().trimmed();
    const double opacity = opacityOf(item);
    if (text.isEmpty() || opacity <= 0 || item->width() <= 0)
        return;
    const QFont font = item->property("font").value<QFont>();
    if (font.family() == QStringLiteral("Noto Color Emoji"))
        return;
    const bool icon = font.family() == walk.iconFamily;
    const double size = pixelSizeOf(font);
    const bool large = size >= 24 || (font.weight() >= QFont::Bold && size >= 18.66);
    const double minimum = icon || large ? 3.0 : 4.5;

    QColor color = item->property("color").value<QColor>();
    color.setAlphaF(float(color.alphaF() * opacity));
    const QPointF centre = shownArea(item).center();
    const QList<QColor> grounds = groundsAt(walk.fills, centre, window);
    const QString what = QStringLiteral("\"%1\" (%2 px)").arg(text.left(24)).arg(size, 0, 'f', 1);
    walk.samples.append({color, grounds, centre, minimum, what, walk.fills.size()});
    // Each marked span on its own ground, in its own colour or the text's.
    for (const auto &[spanColor, spanGround] : markedSpans(item, color)) {
        QList<QColor> spanGrounds;
        for (const QColor &ground : grounds)
            spanGrounds.append(ColorContrast::over(spanGround, ground));
        walk.samples.append({spanColor, spanGrounds, centre, 4.5, what + QStringLiteral(" marked span"), walk.fills.size()});
    }
    if (!icon && size < 11)
        walk.problems.append(QStringLiteral("%1: smaller than 11 px").arg(what));
}

// A fill painted after a text and translucent over it is a veil: the dialog's, or a
// tint. Under a dialog's veil the page is out of use, but the veil must darken it.
void judge(Walk &walk, const Sample &sample)
{
    QColor color = sample.color;
    QList<QColor> grounds = sample.grounds;
    bool veiled = false;
    for (qsizetype i = sample.fillsBelow; i < walk.fills.size(); ++i) {
        const Fill &fill = walk.fills.at(i);
        if (!fill.area.contains(sample.point) || std::all_of(fill.colors.begin(), fill.colors.end(),
                                                             [](const QColor &c) { return c.alpha() == 0; }))
            continue;
        if (isOpaque(fill))
            return; // hidden under something opaque
        const QColor veil = fill.colors.first();
        for (QColor &ground : grounds) {
            const QColor veiledGround = ColorContrast::over(veil, ground);
            if (ColorContrast::luminance(veiledGround) > ColorContrast::luminance(ground) + 0.001)
                walk.problems.append(QStringLiteral("%1: a veil (%2) lightens its ground %3 to %4")
                                         .arg(sample.what, veil.name(QColor::HexArgb), ground.name(),
                                              veiledGround.name()));
            ground = veiledGround;
        }
        veiled = true;
    }
    if (veiled)
        return;
    double worst = 21;
    for (const QColor &ground : grounds)
        worst = std::min(worst, ColorContrast::ratio(color, ground));
    if (worst < sample.minimum)
        walk.problems.append(QStringLiteral("%1: %2 on its ground reads %3:1, needs %4:1")
                                 .arg(sample.what, color.name(QColor::HexArgb)).arg(worst, 0, 'f', 2)
                                 .arg(sample.minimum));
}

// Visits the items in the order they are painted: children below the item (negative
// z), the item, the children above it.
void visit(Walk &walk, QQuickItem *item, const QColor &window)
{
    if (!item->isVisible())
        return;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children) {
        if (child->z() < 0)
            visit(walk, child, window);
    }
    if (item->inherits("QQuickRectangle"))
        walk.fills.append(fillOf(item));
    else if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput"))
        checkText(walk, item, window);
    for (QQuickItem *child : children) {
        if (child->z() >= 0)
            visit(walk, child, window);
    }
}

QStringList problemsIn(QQuickWindow *window)
{
    Walk walk;
    walk.iconFamily = IconCatalog().fontFamily();
    visit(walk, window->contentItem(), window->color());
    for (const Sample &sample : walk.samples)
        judge(walk, sample);
    walk.problems.removeDuplicates();
    return walk.problems;
}

QVariantMap stageEntry(const QString &stageId)
{
    QFile index(QStringLiteral(":/assets/data/index.json"));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue &stage : QJsonDocument::fromJson(index.readAll()).object().value("stages").toArray()) {
        if (stage.toObject().value("id").toString() == stageId)
            return stage.toObject().toVariantMap();
    }
    return {};
}

bool spinning(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), spinning);
}

// Loaded, with nothing left spinning.
bool settledWithContent(QQuickWindow *window)
{
    return QTest::qWaitFor([&] { return !spinning(window->contentItem()); });
}

// Opens every card of a section page, so their texts are measured too.
void openEveryCard(QQuickWindow *window)
{
    QQuickItem *page = topPage(window);
    QObject *state = page ? page->property("sectionState").value<QObject *>() : nullptr;
    QObject *cards = state ? state->property("cards").value<QObject *>() : nullptr;
    if (cards)
        QMetaObject::invokeMethod(cards, "setAllExpanded", Q_ARG(bool, true));
}

// The stage card as the home grid drew it before: white text on the pastel gradient.
const QByteArray kWhiteOnPastel = R"(
import QtQuick
import QtQuick.Controls
import Solvane
ApplicationWindow {
    width: 400; height: 300; visible: true
    color: Theme.pageBackground
    GradientCard {
        width: 180; height: 110
        colorFrom: Theme.stageFrom(0)
        colorTo: Theme.stageTo(0)
        Label { text: "第1程 呼召"; color: "white"; font.pixelSize: 14; font.bold: true }
    }
}
)";

} // namespace

void TestContrast::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestContrast::ratiosAsWcagDefinesThem_data()
{
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x8B7355) << QColor(0x8B7355) << 1.0;
    QTest::newRow("#777 on white, just under AA") << QColor(0x777777) << QColor(Qt::white) << 4.48;
    QTest::newRow("white on the gold") << QColor(Qt::white) << QColor(0xD4A574) << 2.23;
    QTest::newRow("white at 50 % on black is mid grey") << QColor(255, 255, 255, 128) << QColor(Qt::black) << 5.32;
}

void TestContrast::ratiosAsWcagDefinesThem()
{
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(double, ratio);
    QCOMPARE(qRound(ColorContrast::ratio(foreground, background) * 100), qRound(ratio * 100));
}

void TestContrast::legibleKeepsTheHue()
{
    const QColor gold(0xD4A574);
    const QColor onWhite = ColorContrast::legible(gold, Qt::white);
    QVERIFY(ColorContrast::ratio(onWhite, Qt::white) >= 4.5);
    QVERIFY(ColorContrast::ratio(onWhite, Qt::white) < 4.8); // no darker than it needs
    QVERIFY(qAbs(onWhite.hslHue() - gold.hslHue()) <= 2);
    const QColor onDark = ColorContrast::legible(QColor(0x8B7355), QColor(0x2D2D2D));
    QVERIFY(ColorContrast::ratio(onDark, QColor(0x2D2D2D)) >= 4.5);
    QVERIFY(onDark.lightness() > QColor(0x8B7355).lightness());
    QCOMPARE(ColorContrast::legible(Qt::black, Qt::white), QColor(Qt::black)); // already fine
}

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<bool>("legible");

    const QVariantMap section{{"stageId", "stage_08"}, {"sectionId", "8.2"}, {"title", "8.2里"}};
    const QVariantMap stopover{{"stageId", "stage_01"}, {"sectionId", "zhu"}, {"title", "驻足"}};
    const QVariantMap devotional{{"isSunday", false}, {"title", "约翰福音 8:12"}, {"sourceLabel", "第 1 程 · 路上的灯"},
                                 {"reference", "约翰福音 8:12"}, {"verse", "我是世界的光。"},
                                 {"explanation", "跟从我的，就不在黑暗里走。"}};
    // A search's marks in a section's text and table, and in the search page's snippets;
    // dialogs open over their page (the inputs' "openDialog" names the dialog).
    const QVariantMap marked{{"stageId", "stage_08"}, {"sectionId", "8.2"}, {"title", "8.2里"},
                             {"highlightQuery", "光阴 紧急"}};
    const QList<std::pair<const char *, QVariantMap>> pages = {
        {"MainPage", {}},
        {"StagePage", {{"stageId", "stage_01"}, {"stage", stageEntry("stage_01")}}},
        {"SectionPage", section},
        {"SectionPage", stopover},
        {"PrefacePage", {}},
        {"ConclusionPage", {}},
        {"DevotionalPage", {}},
        {"DevotionalDetailPage", {{"entry", devotional}}},
        {"ProfilePage", {}},
        {"PrayerPage", {}},
        {"SettingsPage", {}},
        {"AccountDeletePage", {}},
        {"ContactPage", {}},
        {"PrivacyPolicyPage", {}},
        {"SearchPage", {}},
        {"SectionPage", marked},
        {"SearchPage", {{"initialQuery", "光阴"}}},
        {"SettingsPage", {{"openDialog", "serverAddressDialog"}}},
        {"SettingsPage", {{"openDialog", "updateSettingsDialog"}}},
    };
    const auto withTheme = [](QVariantMap inputs, bool dark) {
        inputs.insert(QStringLiteral("dark"), dark);
        return inputs;
    };
    for (const bool dark : {false, true}) {
        for (const auto &[page, inputs] : pages) {
            QString name = QString::fromLatin1(page) + (inputs.value("sectionId") == "zhu" ? " 驻足" : "");
            for (const char *extra : {"highlightQuery", "initialQuery", "openDialog"}) {
                if (inputs.contains(extra))
                    name += QStringLiteral(" ") + inputs.value(extra).toString();
            }
            QTest::newRow(qPrintable(name + (dark ? " dark" : " light")))
                << QString::fromLatin1(page) << withTheme(inputs, dark) << true;
        }
    }
    QTest::newRow("white text on a pastel stage card") << QString() << QVariantMap{{"dark", false}} << false;
}

void TestContrast::everyTextReads()
{
    QFETCH(QString, page);
    QFETCH(QVariantMap, inputs);
    QFETCH(bool, legible);
    TestPlatform platform;
    SolvaneApp app(inputs.take("dark").toBool());
    SolvaneApp::setInstance(&app);
    QQmlApplicationEngine engine;

    const QString dialog = inputs.take("openDialog").toString();
    QQuickWindow *window = nullptr;
    if (page.isEmpty()) {
        // Beside the views, so that their components are types here.
        engine.loadData(kWhiteOnPastel, QUrl(QStringLiteral("qrc:/qt/qml/Solvane/WhiteOnPastel.qml")));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    } else {
        window = load(engine, page, inputs);
    }
    QVERIFY(window);
    QVERIFY(settledWithContent(window));
    openEveryCard(window);
    if (!dialog.isEmpty()) {
        QObject *popup = window->findChild<QObject *>(dialog);
        QVERIFY2(popup, qPrintable(dialog));
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(popup->property("opened").toBool());
    }
    if (inputs.contains("initialQuery")) {
        QTRY_VERIFY_WITH_TIMEOUT(!findItems(window->contentItem(), "searchSnippet").isEmpty(), 15000);
    }
    window->grabWindow(); // renders once, so the opened cards are laid out

    const QStringList problems = problemsIn(window);
    SolvaneApp::setInstance(nullptr);
    if (legible && !problems.isEmpty())
        QFAIL(qPrintable(problems.join(QStringLiteral("\n"))));
    QCOMPARE(problems.isEmpty(), legible);
}

void TestContrast::calendarLevelsTellApart_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestContrast::calendarLevelsTellApart()
{
    QFETCH(bool, dark);
    TestPlatform platform;
    SolvaneApp app(dark);
    SolvaneApp::setInstance(&app);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport Solvane\nQtObject { property var shades: Theme.calendarShades }",
                    QUrl(QStringLiteral("qrc:/qt/qml/Solvane/CalendarShades.qml")));
    QObject *root = engine.rootObjects().value(0);
    QVERIFY(root);
    const QVariantList shades = root->property("shades").toList();
    SolvaneApp::setInstance(nullptr);
    QCOMPARE(shades.size(), 5);
    // Non-text contrast: a day read at all stands out from an empty one; each level from the next.
    QStringList problems;
    for (qsizetype level = 1; level < shades.size(); ++level) {
        const QColor lower(shades.at(level - 1).toString());
        const QColor upper(shades.at(level).toString());
        const double needed = level == 1 ? 3.0 : 1.5;
        const double ratio = ColorContrast::ratio(upper, lower);
        if (ratio < needed)
            problems.append(QStringLiteral("level %1 %2 against level %3 %4 reads %5:1, needs %6:1")
                                .arg(level).arg(upper.name()).arg(level - 1).arg(lower.name()).arg(ratio, 0, 'f', 2)
                                .arg(needed));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
