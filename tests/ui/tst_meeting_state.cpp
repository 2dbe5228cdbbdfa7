/*
 * Drives a MeetingState through its key handling and its slide list, then checks the type size
 * TextFit picks for a slide. The slide tests start from a fresh MeetingState filled by
 * setSections(), since the index and the "3 / 8" position have no meaning before that. Keys reach
 * it on two paths: handleKey() with an explicit repeat flag, and listenTo(), which watches another
 * object's key events and works out repeats from their timestamps. The elapsed-time and fitting
 * tests call static functions with table rows and keep no state between rows.
 */
#include "ui/meeting/meeting_state.h"
#include "ui/text/text_fit.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

// The meeting's slides, keys, blank screen and clock, without a window; and the
// type size that fits a slide.
class TestMeetingState : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void heldKeysMoveNothing();
    void repeatsKnownByTheirTiming();
    void blankScreenComesBackFirst();
    void escapeAsksToLeave();
    void leaderNotesStayOff();
    void elapsedText_data();
    void elapsedText();
    void fitFillsTheBoxWithoutOverflow_data();
    void fitFillsTheBoxWithoutOverflow();
};

namespace {

// Eight slides: a title, 核心视角, three questions and the step; a second title and its question.
QVariantList sections()
{
    // Slide indexes used below: 0 the first title, 1 核心视角, 2 to 4 the questions 甲, 乙 and 丙, 5 the
    // step, 6 the second title, 7 its question. Each numbered line under 井边叩问 becomes a slide of
    // its own, so adding a line here shifts the expected indexes in most tests.
    return {QVariantMap{{"heading", "8.1里 数算日子"},
                        {"content", "🔦 核心视角\n时间是托付。\n\n🌊 井边叩问\n1. 甲\n2. 乙\n3. 丙\n\n🗺 今日当行的路\n记录。"}},
            QVariantMap{{"heading", "8.2里 爱惜光阴"}, {"content", "🌊 井边叩问\n1. 丁"}}};
}

} // namespace

void TestMeetingState::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Right goes on") << 2 << int(Qt::Key_Right) << 3 << true;
    QTest::newRow("Page Down (a clicker) goes on") << 2 << int(Qt::Key_PageDown) << 3 << true;
    QTest::newRow("Space goes on") << 2 << int(Qt::Key_Space) << 3 << true;
    QTest::newRow("Left goes back") << 2 << int(Qt::Key_Left) << 1 << true;
    QTest::newRow("Page Up goes back") << 2 << int(Qt::Key_PageUp) << 1 << true;
    QTest::newRow("Home to the first") << 4 << int(Qt::Key_Home) << 0 << true;
    QTest::newRow("End to the last") << 1 << int(Qt::Key_End) << 7 << true;
    // At either end the index stays put but the key still counts as taken, so a clicker press
    // there is not passed on as unhandled.
    QTest::newRow("nothing past the last") << 7 << int(Qt::Key_Right) << 7 << true;
    QTest::newRow("nothing before the first") << 0 << int(Qt::Key_Left) << 0 << true;
    // An untaken key leaves the index alone and returns false, which lets the caller hand it on.
    QTest::newRow("other keys are not the meeting's") << 2 << int(Qt::Key_A) << 2 << false;
}

void TestMeetingState::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, index);
    QFETCH(bool, taken);
    MeetingState meeting;
    meeting.setStageId("stage_08");
    meeting.setSections(sections());
    QCOMPARE(meeting.count(), 8);
    // A fresh meeting stands at index 0, so `start` calls of next() reach slide `start` without
    // going through the key handling under test.
    for (int i = 0; i < start; ++i)
        meeting.next();
    QCOMPARE(meeting.handleKey(key, false), taken);
    QCOMPARE(meeting.index(), index);
}

void TestMeetingState::heldKeysMoveNothing()
{
    MeetingState meeting;
    meeting.setSections(sections());
    // The spy counts real index changes, so a repeat that moved forward and back again would show
    // here even though the final index looked right.
    QSignalSpy moved(&meeting, &MeetingState::indexChanged);
    // A clicker held down: one press, then its repeats.
    QVERIFY(meeting.handleKey(Qt::Key_PageDown, false));
    // A repeat is taken, so it goes nowhere else, yet it moves nothing: after one press and five
    // repeats the index is 1, not 6.
    for (int i = 0; i < 5; ++i)
        QVERIFY(meeting.handleKey(Qt::Key_PageDown, true));
    QCOMPARE(meeting.index(), 1);
    QCOMPARE(moved.count(), 1);
    // The rule covers the toggles too. If a repeat of B counted, holding the key would make the
    // screen flicker between black and slide.
    QVERIFY(meeting.handleKey(Qt::Key_B, true));
    QVERIFY(!meeting.blanked());
}

void TestMeetingState::repeatsKnownByTheirTiming()
{
    MeetingState meeting;
    meeting.setSections(sections());
    // A plain QObject is enough here, because the meeting only needs something whose key events it
    // can watch.
    QObject window;
    meeting.listenTo(&window);
    // Sends one key event with a chosen timestamp. sendEvent() delivers it at once on this thread,
    // so the index can be checked right after, and the timing rule sees `at` rather than the real
    // time.
    const auto send = [&](QEvent::Type type, int key, qint64 at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers);
        event.setTimestamp(ulong(at));
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };
    // A clicker held down on a busy display: release-and-press pairs at one instant,
    // not marked as repeats.
    send(QEvent::KeyPress, Qt::Key_PageDown, 1000);
    // Thirteen release-and-press pairs, from 1500 to 1980 in steps of 40. The press in each pair
    // carries the same timestamp as the release before it, which is what marks it as a repeat
    // although isAutoRepeat() is false.
    for (qint64 at = 1500; at < 2000; at += 40) {
        send(QEvent::KeyRelease, Qt::Key_PageDown, at);
        send(QEvent::KeyPress, Qt::Key_PageDown, at);
    }
    send(QEvent::KeyRelease, Qt::Key_PageDown, 2000);
    QCOMPARE(meeting.index(), 1);
    // The next press of the hand goes on.
    send(QEvent::KeyPress, Qt::Key_PageDown, 2200);
    QCOMPARE(meeting.index(), 2);
    // Another key right after a release is a press of its own.
    send(QEvent::KeyRelease, Qt::Key_PageDown, 2300);
    // No time lies between this press and the release at 2300, but the keys differ, so it is not a
    // repeat and goes back from 2 to 1.
    send(QEvent::KeyPress, Qt::Key_PageUp, 2300);
    QCOMPARE(meeting.index(), 1);
    // With a modifier the key is not the meeting's (Alt+Left stays the system's).
    send(QEvent::KeyPress, Qt::Key_Right, 3000, Qt::AltModifier);
    QCOMPARE(meeting.index(), 1);
}

void TestMeetingState::blankScreenComesBackFirst()
{
    MeetingState meeting;
    meeting.setSections(sections());
    meeting.next();
    QVERIFY(meeting.handleKey(Qt::Key_B, false));
    QVERIFY(meeting.blanked());
    // From black, a move shows the slide the room last saw before going anywhere.
    meeting.handleKey(Qt::Key_Right, false);
    QVERIFY(!meeting.blanked());
    QCOMPARE(meeting.index(), 1);
    // B toggles, so two presses end with the slide showing and the next Right moves at once.
    meeting.handleKey(Qt::Key_B, false);
    meeting.handleKey(Qt::Key_B, false);
    QVERIFY(!meeting.blanked());
    meeting.handleKey(Qt::Key_Right, false);
    QCOMPARE(meeting.index(), 2);
    QCOMPARE(meeting.slide().value("type").toString(), "question");
    QCOMPARE(meeting.slide().value("text").toString(), "1. 甲");
    // The position counts from 1 while index() counts from 0, so index 2 reads "3 / 8". The spoken
    // text uses the same numbers.
    QCOMPARE(meeting.position(), "3 / 8");
    QVERIFY(meeting.spoken().contains("第 3 张，共 8 张"));
}

void TestMeetingState::escapeAsksToLeave()
{
    MeetingState meeting;
    meeting.setSections(sections());
    QSignalSpy leave(&meeting, &MeetingState::leaveRequested);
    // With the clock showing, Escape still asks to leave at the first press. It only emits
    // leaveRequested; closing is up to whoever listens.
    QVERIFY(meeting.handleKey(Qt::Key_T, false));
    QVERIFY(meeting.clockShown());
    QVERIFY(meeting.handleKey(Qt::Key_Escape, false));
    QCOMPARE(leave.count(), 1);
}

void TestMeetingState::leaderNotesStayOff()
{
    MeetingState meeting;
    QVariantList withNotes = sections();
    // The leaderNotes flag keeps the whole section out of the slides, so the count stays 8
    // although the section has a heading and content.
    withNotes.append(QVariantMap{{"heading", "行者须知"}, {"content", "写给领路人的话"}, {"leaderNotes", true}});
    meeting.setSections(withNotes);
    QCOMPARE(meeting.count(), 8);
    // An empty list clears the earlier slides. The position is then an empty string rather than "0
    // / 0", and next() must leave the index at 0.
    meeting.setSections({});
    QCOMPARE(meeting.count(), 0);
    QCOMPARE(meeting.position(), QString());
    QVERIFY(!meeting.handleKey(Qt::Key_A, false));
    meeting.next();
    QCOMPARE(meeting.index(), 0);
}

void TestMeetingState::elapsedText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "0:00";
    // Part seconds are dropped, not rounded: 65,999 ms is 65 whole seconds, shown as 1:05 and not
    // 1:06.
    QTest::newRow("a minute and five") << qint64(65'999) << "1:05";
    // 3,725 seconds are 1 hour, 2 minutes and 5 seconds. Once there are hours the minutes are
    // padded to two digits; below an hour they are not.
    QTest::newRow("an hour") << qint64(3'725'000) << "1:02:05";
    // A negative span, as after the system clock is set back, is held at zero.
    QTest::newRow("clock went back") << qint64(-5) << "0:00";
}

void TestMeetingState::elapsedText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(MeetingState::elapsedText(ms), text);
}

void TestMeetingState::fitFillsTheBoxWithoutOverflow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("box");
    const QString question = "如果把你过去一个月的时间分类算一遍，排前三位的是什么？它们和你心里最看重的三件事一样吗？";
    QTest::newRow("question, laptop") << question << QSizeF(1100, 560);
    QTest::newRow("question, 1080p") << question << QSizeF(1650, 800);
    QTest::newRow("question, narrow") << question << QSizeF(360, 700);
    QTest::newRow("long text, small") << QString(600, u'字') << QSizeF(500, 300);
    // Eighty letters offer no space to break at, so this row covers text that ordinary word
    // wrapping cannot fit.
    QTest::newRow("one unbreakable word") << QString(80, u'x') << QSizeF(300, 400);
}

void TestMeetingState::fitFillsTheBoxWithoutOverflow()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, box);
    QFont font("Noto Sans CJK SC");
    // Sizes may run from 6 to 200 pixels, and 1.35 is the line height factor. The same factor goes
    // to laidOutHeight() below; a different one would measure another layout than the one that was
    // fitted.
    const int size = TextFit::pixelSize(text, font, box, 6, 200, 1.35);
    font.setPixelSize(size);
    QVERIFY2(TextFit::laidOutHeight(text, font, box.width(), 1.35) <= box.height(), qPrintable(QString::number(size)));
    // One size larger would run out of the box: the text uses the room it has.
    font.setPixelSize(size + 1);
    // At the upper limit of 200 a larger size might still fit, so the second check lets that case
    // through.
    QVERIFY2(size == 200 || TextFit::laidOutHeight(text, font, box.width(), 1.35) > box.height(),
             qPrintable(QString::number(size)));
    // A result at the lower limit could mean that nothing fitted, so each row must end above it.
    QVERIFY(size > 6);
}

// Fonts can only be measured with a GUI application object, which this macro creates before the
// tests run.
QTEST_MAIN(TestMeetingState)
#include "tst_meeting_state.moc"
