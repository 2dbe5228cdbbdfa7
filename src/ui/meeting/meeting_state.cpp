/*
 * Builds a list of slides from a stage's sections and steps through it by key or by call. Changing
 * the stage or the sections runs rebuild, which starts again at the first slide; key events come
 * through eventFilter to handleKey, and moves end in moveTo, which keeps the index in range.
 * Blanking and the clock are separate switches that leave the index as it is.
 */
#include "ui/meeting/meeting_state.h"

#include "ui/text/text_fit.h"

#include <QFont>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace {

QString typeName(reader::Slide::Type type)
{
    switch (type) {
    case reader::Slide::Type::Title: return u"title"_s;
    case reader::Slide::Type::Card: return u"card"_s;
    case reader::Slide::Type::Question: return u"question"_s;
    case reader::Slide::Type::Step: return u"step"_s;
    }
    return {};
}

} // namespace

MeetingState::MeetingState(QObject *parent)
    : QObject(parent)
{
    // The time runs from the creation of this object, whether or not the clock is shown.
    m_started.start();
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &MeetingState::clockChanged);
}

void MeetingState::setStageId(const QString &stageId)
{
    if (stageId == m_stageId)
        return;
    m_stageId = stageId;
    rebuild();
}

// Unlike setStageId this does not compare first, so setting an equal list also returns to the
// first slide.
void MeetingState::setSections(const QVariantList &sections)
{
    m_sections = sections;
    rebuild();
}

void MeetingState::rebuild()
{
    QList<reader::PresentedSection> sections;
    for (const QVariant &value : std::as_const(m_sections)) {
        const QVariantMap map = value.toMap();
        // Written to the leader: not for the room's screen.
        if (map.value(u"leaderNotes"_s).toBool())
            continue;
        sections.append({map.value(u"heading"_s).toString(), map.value(u"subtitle"_s).toString(),
                         map.value(u"content"_s).toString()});
    }
    m_slides = reader::meetingSlides(sections, m_stageId);
    // Reset before the signals, so a reader of slide() does not use an old index on a shorter
    // list.
    m_index = 0;
    emit slidesChanged();
    // Sent even if the index was 0 already: slide, position and spoken notify through it, and
    // their content has changed.
    emit indexChanged();
}

QVariantMap MeetingState::slide() const
{
    if (m_slides.isEmpty())
        return {};
    const reader::Slide &shown = m_slides.at(m_index);
    return {{u"type"_s, typeName(shown.type)},
            {u"kind"_s, int(shown.kind)},
            {u"icon"_s, shown.icon},
            {u"heading"_s, shown.heading},
            {u"text"_s, shown.text}};
}

QString MeetingState::position() const
{
    return m_slides.isEmpty() ? QString() : u"%1 / %2"_s.arg(m_index + 1).arg(m_slides.size());
}

QString MeetingState::spoken() const
{
    if (m_slides.isEmpty())
        return u"没有可放映的内容"_s;
    const reader::Slide &shown = m_slides.at(m_index);
    // Heading and text go in through one arg call, so a "%4" inside the heading is not taken for
    // the place of the text.
    return u"第 %1 张，共 %2 张。%3。%4"_s.arg(m_index + 1).arg(m_slides.size()).arg(shown.heading, shown.text);
}

void MeetingState::listenTo(QObject *window)
{
    if (window)
        window->installEventFilter(this);
}

bool MeetingState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Combinations such as Ctrl+B are left to the window; the keypad flag alone does not
        // count.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        return handleKey(key->key(), key->isAutoRepeat(), qint64(key->timestamp()));
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Releases are noted but passed on. One marked as a repeat is not a finger lifting and
        // does not become the last release.
        if (!key->isAutoRepeat())
            released(key->key(), qint64(key->timestamp()));
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void MeetingState::released(int key, qint64 timestamp)
{
    m_lastRelease = {key, timestamp};
}

// Right released at 1000 and pressed at 1005 is taken as a repeat, as 5 is below 30; pressed at
// 1200 it is a new press. A timestamp of -1 skips this test.
bool MeetingState::handleKey(int key, bool autoRepeat, qint64 timestamp)
{
    // A held key's repeats come as release-and-press pairs at one instant; when the
    // display is busy they are not always marked as repeats, but no hand presses again
    // within a few milliseconds of letting go.
    if (timestamp >= 0 && m_lastRelease.first == key && timestamp - m_lastRelease.second < kRepeatGapMs)
        autoRepeat = true;
    // Sorts out the meeting's own keys before the repeat check, so repeats of other keys still
    // return false and reach the window.
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_B:
    case Qt::Key_T:
    case Qt::Key_Escape:
        break;
    default:
        return false;
    }
    // A clicker held down repeats its key: swallowed, so no slide goes by unseen.
    if (autoRepeat)
        return true;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space: next(); break;
    case Qt::Key_Left:
    case Qt::Key_PageUp: previous(); break;
    case Qt::Key_Home: moveTo(0); break;
    // Without slides this asks for -1, which moveTo brings to 0.
    case Qt::Key_End: moveTo(count() - 1); break;
    case Qt::Key_B: toggleBlank(); break;
    case Qt::Key_T: toggleClock(); break;
    case Qt::Key_Escape: emit leaveRequested(); break;
    }
    return true;
}

void MeetingState::next()
{
    moveTo(m_index + 1);
}

void MeetingState::previous()
{
    moveTo(m_index - 1);
}

// On the last of 12 slides next() asks for 12, which is clamped to 11; as nothing changes, no
// signal is sent.
void MeetingState::moveTo(int index)
{
    // From a black screen, a move first brings back the slide the room last saw.
    if (m_blanked) {
        toggleBlank();
        return;
    }
    // The inner max keeps the upper bound from falling below 0 when there are no slides.
    index = std::clamp(index, 0, std::max(0, count() - 1));
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}

void MeetingState::toggleBlank()
{
    m_blanked = !m_blanked;
    emit blankedChanged();
}

// The timer runs only while the clock is shown, to refresh `elapsed` once a second; stopping it
// does not pause the meeting time.
void MeetingState::toggleClock()
{
    m_clockShown = !m_clockShown;
    if (m_clockShown)
        m_tick.start();
    else
        m_tick.stop();
    // Signalled at once, so the clock shows the current time without waiting for the first tick.
    emit clockChanged();
}

int MeetingState::fitSize(const QString &text, const QString &family, bool bold, double width, double height,
                          int maximum, double lineHeight) const
{
    QFont font(family);
    font.setBold(bold);
    return TextFit::pixelSize(text, font, QSizeF(width, height), 6, maximum, lineHeight);
}

QString MeetingState::elapsedText(qint64 ms)
{
    // Cuts to whole seconds, so 59999 ms is "0:59"; a negative time counts as 0.
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    // Minutes are padded to two digits only when hours stand before them: 3600 s gives "1:00:00",
    // 600 s gives "10:00" and 5 s gives "0:05".
    const QString minutesAndSeconds = u"%1:%2"_s.arg(seconds / 60 % 60, seconds >= 3600 ? 2 : 1, 10, QChar(u'0'))
                                          .arg(seconds % 60, 2, 10, QChar(u'0'));
    return seconds >= 3600 ? QString::number(seconds / 3600) + u':' + minutesAndSeconds : minutesAndSeconds;
}
