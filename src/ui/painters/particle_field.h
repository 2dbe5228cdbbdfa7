#pragma once

#include "ui/painters/welcome_colours.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <functional>

class QPainter;

// Faint dust drifting right and down, and warm embers rising from the lower
// middle, both twinkling. Speeds are per 60 fps frame; a step scales them by the
// time that really passed, at most three frames' worth after a long pause.
// Particles live in place: a step never allocates, respawns overwrite fields.
class ParticleField
{
public:
    struct Dust
    {
        double x, y, vx, vy, radius, alpha, phase;
    };
    struct Ember
    {
        double x, y, vy, vx, radius, phase;
    };

    static constexpr int kDustCount = 42;
    static constexpr int kEmberCount = 26;
    static constexpr double kFrameMs = 16.6667;
    static constexpr double kMaxFrames = 3;
    static constexpr QRgb kDustColour = WelcomeColours::sand;
    static constexpr QRgb kEmberColour = WelcomeColours::gold;

    // `random` yields values in [0, 1); by default the system's generator.
    explicit ParticleField(std::function<double()> random = {});

    // Makes all particles anew when the size really changes; an empty size is ignored.
    void resize(QSizeF size);
    // One frame: `elapsedMs` is the ticker's time since it started. Returns whether
    // anything moved (and the frame count went up).
    bool step(double elapsedMs);
    void paint(QPainter &painter) const;

    QSizeF size() const { return m_size; }
    qint64 frame() const { return m_frame; }
    double clockMs() const { return m_clockMs; }
    const QList<Dust> &dust() const { return m_dust; }
    const QList<Ember> &embers() const { return m_embers; }
    // Direct access for the code that checks edge behaviour.
    Dust &dustAt(int i) { return m_dust[i]; }
    Ember &emberAt(int i) { return m_embers[i]; }

    // `rgb` at `opacity`.
    static QColor tint(QRgb rgb, double opacity);
    // How strongly a particle shows at its twinkle phase, 0 to 1.
    static double dustOpacity(const Dust &dust);
    static double emberCoreOpacity(const Ember &ember);
    static double emberHaloOpacity(const Ember &ember);

private:
    Dust makeDust();
    Ember makeEmber();
    void stepDust(Dust &dust, double k);
    void stepEmber(Ember &ember, double k);

    std::function<double()> m_random;
    QSizeF m_size;
    double m_lastElapsedMs = 0;
    double m_clockMs = 0;
    qint64 m_frame = 0;
    QList<Dust> m_dust;
    QList<Ember> m_embers;
};
