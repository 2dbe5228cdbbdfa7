#include "ui/stepped_animation_driver.h"

#include <QCoreApplication>

SteppedAnimationDriver::SteppedAnimationDriver(QObject *parent)
    : QAnimationDriver(parent)
{
}

void SteppedAnimationDriver::advanceTo(double ms)
{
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
