/*
 * Simulates two sets of drifting particles and can draw them with QPainter. resize() must supply a
 * non-empty size before step() moves anything, because particles are placed at fractions of that
 * size. step() turns the ticker's running time into a difference, expresses it in 60 fps frames
 * and shifts the particles by it; paint() then only reads positions and phases. Randomness comes
 * through one injected function, so a fixed sequence gives a repeatable field.
 */
#include "ui/painters/particle_field.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

// An empty function counts as false and is replaced by the global generator, so m_random can be
// called later without a check.
ParticleField::ParticleField(std::function<double()> random)
    : m_random(random ? std::move(random) : [] { return QRandomGenerator::global()->generateDouble(); })
{
    m_dust.reserve(kDustCount);
    m_embers.reserve(kEmberCount);
}

void ParticleField::resize(QSizeF size)
{
    if (size.width() <= 0 || size.height() <= 0 || size == m_size)
        return;
    m_size = size;
    m_dust.clear();
    for (int i = 0; i < kDustCount; ++i)
        m_dust.append(makeDust());
    m_embers.clear();
    for (int i = 0; i < kEmberCount; ++i)
        m_embers.append(makeEmber());
}

// Fields are drawn in declaration order: the order of the draws is part of the behaviour.
ParticleField::Dust ParticleField::makeDust()
{
    Dust d;
    d.x = m_size.width() * m_random();
    d.y = m_size.height() * m_random();
    d.vx = 0.25 + 0.65 * m_random();
    d.vy = 0.1 + 0.25 * m_random();
    d.radius = 0.6 + 1.6 * m_random();
    d.alpha = 0.05 + 0.22 * m_random();
    d.phase = 2 * std::numbers::pi * m_random();
    return d;
}

ParticleField::Ember ParticleField::makeEmber()
{
    Ember e;
    e.x = m_size.width() * (0.32 + 0.36 * m_random());
    e.y = m_size.height() * (0.55 + 0.45 * m_random());
    e.vy = 0.35 + 0.75 * m_random();
    e.vx = (m_random() - 0.5) * 0.3;
    e.radius = 1 + 1.8 * m_random();
    e.phase = 2 * std::numbers::pi * m_random();
    return e;
}

bool ParticleField::step(double elapsedMs)
{
    const double dt = elapsedMs - m_lastElapsedMs;
    // Stored before the early return, so time spent without a size is not made up later in one
    // jump. A ticker restarting from 0 after 5000 gives a negative dt and no movement; the next
    // call at 16 gives a normal dt of 16.
    m_lastElapsedMs = elapsedMs;
    if (m_size.isEmpty() || dt <= 0)
        return false;
    // The clock takes the whole gap while movement is capped: after 100 ms it gains 100, but k is
    // 6 cut to 3.
    m_clockMs += dt;
    const double k = std::clamp(dt / kFrameMs, 0.0, kMaxFrames);
    for (Dust &dust : m_dust)
        stepDust(dust, k);
    for (Ember &ember : m_embers)
        stepEmber(ember, k);
    ++m_frame;
    return true;
}

void ParticleField::stepDust(Dust &d, double k)
{
    d.x += d.vx * k;
    d.y += d.vy * k;
    d.phase += 0.04 * k;
    // The margin of 8 exceeds the largest dust radius, 2.2, so a speck leaves and re-enters out of
    // sight.
    if (d.x > m_size.width() + 8) {
        d.x = -8;
        d.y = m_size.height() * m_random();
    }
    if (d.y > m_size.height() + 8)
        d.y = -8;
}

void ParticleField::stepEmber(Ember &e, double k)
{
    e.y -= e.vy * k;
    // The sway of 0.2 outweighs the ember's own drift of at most 0.15, so its path bends both
    // ways.
    e.x += (e.vx + 0.2 * std::sin(m_clockMs / 900 + e.phase)) * k;
    e.phase += 0.06 * k;
    // A halo reaches at most 2.6 × 2.8 = 7.28 from its centre, so at -10 it has fully left. Speed,
    // radius and phase carry over to the new place.
    if (e.y < -10) {
        e.y = m_size.height() * (0.6 + 0.4 * m_random());
        e.x = m_size.width() * (0.32 + 0.36 * m_random());
    }
}

QColor ParticleField::tint(QRgb rgb, double opacity)
{
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlphaF(float(opacity));
    return colour;
}

double ParticleField::dustOpacity(const Dust &dust)
{
    return std::clamp(dust.alpha * (0.6 + 0.4 * std::sin(dust.phase)), 0.0, 1.0);
}

double ParticleField::emberCoreOpacity(const Ember &ember)
{
    // The bracket runs from 0.1 to 1, so a core never goes out entirely: 0.085 to 0.85. The halo
    // uses the same phase and pulses with it.
    return std::clamp(0.85 * (0.55 + 0.45 * std::sin(ember.phase)), 0.0, 1.0);
}

double ParticleField::emberHaloOpacity(const Ember &ember)
{
    return std::clamp(0.14 * (0.55 + 0.45 * std::sin(ember.phase)), 0.0, 1.0);
}

void ParticleField::paint(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // One brush for every circle; only its colour changes.
    QBrush brush(Qt::SolidPattern);
    for (const Dust &d : m_dust) {
        brush.setColor(tint(kDustColour, dustOpacity(d)));
        painter.setBrush(brush);
        painter.drawEllipse(QPointF(d.x, d.y), d.radius, d.radius);
    }
    for (const Ember &e : m_embers) {
        brush.setColor(tint(kEmberColour, emberCoreOpacity(e)));
        painter.setBrush(brush);
        painter.drawEllipse(QPointF(e.x, e.y), e.radius, e.radius);
        brush.setColor(tint(kEmberColour, emberHaloOpacity(e)));
        painter.setBrush(brush);
        painter.drawEllipse(QPointF(e.x, e.y), 2.6 * e.radius, 2.6 * e.radius);
    }
}
