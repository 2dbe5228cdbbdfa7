/*
 * Maps a clock value in milliseconds to poses and fractions for each part of an entrance. Each
 * method narrows the clock to its own window with stage(), most then ease the result, and the pose
 * methods turn that progress into opacity, offset, scale and rotation. No state is kept between
 * calls, so the clock may jump or run backwards.
 */
#include "ui/painters/welcome_timing.h"

#include <QEasingCurve>
#include <QLocale>
#include <QPointF>
#include <algorithm>

namespace {

struct LineTiming
{
    double start;
    double duration;
    double rise;
};

LineTiming lineTiming(WelcomeTiming::Line which)
{
    switch (which) {
    case WelcomeTiming::Subtitle: return {1150, 800, 0};
    case WelcomeTiming::Slogan: return {1350, 800, 10};
    case WelcomeTiming::Motto: return {1550, 800, 0};
    case WelcomeTiming::Stats: return {1750, 800, 0};
    case WelcomeTiming::NextCard: return {2000, 700, 26};
    }
    // Reached for a value outside the enumerators; the duration of 1 keeps stage() from dividing
    // by zero.
    return {0, 1, 0};
}

const QEasingCurve &easeOutCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        // A spline starts at (0, 0) implicitly, so one segment with its end point is enough.
        bezier.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

} // namespace

WelcomeTiming::WelcomeTiming(QObject *parent)
    : QObject(parent)
{
}

double WelcomeTiming::stage(double t, double start, double duration)
{
    // The duration must not be zero. With start 150 and duration 800, t = 550 gives 0.5.
    return std::clamp((t - start) / duration, 0.0, 1.0);
}

double WelcomeTiming::easeOut(double x)
{
    // The curve's solver is only close near the ends; the ends must be exact.
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    return easeOutCurve().valueForProgress(x);
}

double WelcomeTiming::easedStage(double t, double start, double duration)
{
    return easeOut(stage(t, start, duration));
}

QString WelcomeTiming::formatCount(qint64 n)
{
    // The locale is fixed, so the grouping does not follow the system's language.
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return grouped.toString(n);
}

EntrancePose WelcomeTiming::fadeIn(double t, double start, double duration, double rise)
{
    const double p = easedStage(t, start, duration);
    // The next card (2000, 700, 26) sits 26 below its place until t = 2000 and reaches it at 2700.
    return {p, rise * (1 - p), 1, 0};
}

EntrancePose WelcomeTiming::line(Line which, double t) const
{
    const LineTiming timing = lineTiming(which);
    return fadeIn(t, timing.start, timing.duration, timing.rise);
}

EntrancePose WelcomeTiming::logo(double t) const
{
    const double p = easedStage(t, 150, 800);
    return {p, 40 * (1 - p), 0.85 + 0.15 * p, 0};
}

double WelcomeTiming::titleCharacterStart(int i)
{
    return 550 + 130 * i;
}

EntrancePose WelcomeTiming::titleCharacter(int i, double t) const
{
    return fadeIn(t, titleCharacterStart(i), 550, 18);
}

double WelcomeTiming::trailOpacity(double t) const
{
    return stage(t, 1050, 500);
}

double WelcomeTiming::trailFill(double t) const
{
    // Linear, and begun before the trail shows: at t = 1050, where its opacity starts from 0,
    // about a third is already lit.
    return stage(t, 100, 2900);
}

double WelcomeTiming::trailFootprintStart(int i)
{
    return 1100 + 200 * i;
}

EntrancePose WelcomeTiming::trailFootprint(int i, double t) const
{
    return footprint(easedStage(t, trailFootprintStart(i), 500));
}

EntrancePose WelcomeTiming::footprint(double q)
{
    q = std::clamp(q, 0.0, 1.0);
    // At q = 0.5 this gives opacity 0.475, scale 0.7 and rotation -7; opacity ends at 0.95, not 1.
    return {0.95 * q, 0, 0.4 + 0.6 * q, 14 * (q - 1)};
}
