#pragma once

#include "reader/meeting_slides.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A meeting shown on the room's screen: the slides of one section or of a whole
// stage, the one showing, the screen blanked or not, and the time since the meeting
// began. The keys a leader or a clicker sends are read here, one slide per press.
class MeetingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY slidesChanged)
    // [{heading, subtitle, content}], one map per section, in meeting order.
    Q_PROPERTY(QVariantList sections READ sections WRITE setSections NOTIFY slidesChanged)
    Q_PROPERTY(int count READ count NOTIFY slidesChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    // {type: "title" | "card" | "question" | "step", kind (reader::CardKind), icon, heading, text}
    Q_PROPERTY(QVariantMap slide READ slide NOTIFY indexChanged)
    // "3 / 12", and what a screen reader says of the slide.
    Q_PROPERTY(QString position READ position NOTIFY indexChanged)
    Q_PROPERTY(QString spoken READ spoken NOTIFY indexChanged)
    Q_PROPERTY(bool blanked READ blanked NOTIFY blankedChanged)
    Q_PROPERTY(bool clockShown READ clockShown NOTIFY clockChanged)
    Q_PROPERTY(QString elapsed READ elapsed NOTIFY clockChanged)

public:
    explicit MeetingState(QObject *parent = nullptr);

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    QVariantList sections() const { return m_sections; }
    void setSections(const QVariantList &sections);

    int count() const { return int(m_slides.size()); }
    int index() const { return m_index; }
    QVariantMap slide() const;
    QString position() const;
    QString spoken() const;
    bool blanked() const { return m_blanked; }
    bool clockShown() const { return m_clockShown; }
    QString elapsed() const { return elapsedText(m_started.elapsed()); }

    // Reads the keys that reach `window` (a QWindow) before any of its items does.
    Q_INVOKABLE void listenTo(QObject *window);

    // A key pressed in the meeting window, at `timestamp` (the event's, in ms, or -1);
    // whether it was the meeting's. A key held down (a clicker's repeat) moves nothing:
    // one slide per press.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat, qint64 timestamp = -1);
    // A key let go at `timestamp`.
    void released(int key, qint64 timestamp);
    // A press this soon after the same key's release is that key repeating.
    static constexpr qint64 kRepeatGapMs = 30;
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void toggleBlank();
    Q_INVOKABLE void toggleClock();

    // The largest pixel size up to `maximum` at which `text` fits a width × height box
    // in `family`.
    Q_INVOKABLE int fitSize(const QString &text, const QString &family, bool bold, double width, double height,
                            int maximum, double lineHeight) const;

    // 65 s -> "1:05", 3725 s -> "1:02:05".
    static QString elapsedText(qint64 ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void slidesChanged();
    void indexChanged();
    void blankedChanged();
    void clockChanged();
    // Escape: the leader leaves the meeting.
    void leaveRequested();

private:
    void rebuild();
    void moveTo(int index);

    QString m_stageId;
    QVariantList m_sections;
    QList<reader::Slide> m_slides;
    int m_index = 0;
    bool m_blanked = false;
    bool m_clockShown = false;
    std::pair<int, qint64> m_lastRelease{0, 0};
    QElapsedTimer m_started;
    QTimer m_tick;
};
