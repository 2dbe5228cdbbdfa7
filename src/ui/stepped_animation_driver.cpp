/*
 * Moves the clock in whole frames and lets pending events run after each step; from 0,
 * advanceTo(40) takes two frames to about 33.3 and then a shorter step to 40.
 */
#include "ui/stepped_animation_driver.h"

#include <QCoreApplication>

SteppedAnimationDriver::SteppedAnimationDriver(QObject *parent)
    : QAnimationDriver(parent)
{
    m_keepTimersOnThisClock.setStartValue(0.0);
    m_keepTimersOnThisClock.setEndValue(1.0);
    m_keepTimersOnThisClock.setDuration(1000);
    m_keepTimersOnThisClock.setLoopCount(-1);
    m_keepTimersOnThisClock.start();
}

void SteppedAnimationDriver::advanceTo(double ms)
{
    // The tolerance keeps the last frame whole when rounding in the summed frames puts it a hair
    // beyond the target.
    while (m_nowMs + kFrameMs <= ms + 1e-6)
        advanceFrame();
    if (m_nowMs < ms) {
        m_nowMs = ms;
        advance();
        QCoreApplication::processEvents();
    }
}

void SteppedAnimationDriver::advanceFrame()
{
    m_nowMs += kFrameMs;
    advance();
    // Let bindings, timers and polish requests of this frame settle.
    QCoreApplication::processEvents();
}
