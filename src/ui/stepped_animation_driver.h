#pragma once

#include <QAnimationDriver>
#include <QVariantAnimation>

// An animation clock that moves only when told, one 60 fps frame at a time, so
// tools and tests can show any animation exactly as it stands at a given moment.
// While installed it drives every Qt Quick animation, frame ticker and QML Timer.
class SteppedAnimationDriver : public QAnimationDriver
{
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    explicit SteppedAnimationDriver(QObject *parent = nullptr);

    // Moves the clock forward frame by frame until it has reached `ms` in all.
    void advanceTo(double ms);
    void advanceFrame();
    double nowMs() const { return m_nowMs; }

    qint64 elapsed() const override { return qint64(m_nowMs); }

private:
    double m_nowMs = 0;
    // While only pauses (QML Timers) run, Qt times them with a real-time timer
    // instead of the driver; an animation that never ends keeps them on this clock.
    QVariantAnimation m_keepTimersOnThisClock;
};
