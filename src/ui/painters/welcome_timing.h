#pragma once

#include "ui/painters/entrance_pose.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The welcome scene's entrance schedule as pure functions of the entrance clock t
// (milliseconds since the scene appeared), so views only bind to the results.
class WelcomeTiming : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The hero's lines that simply fade in, each at its own moment.
    enum Line { Subtitle, Slogan, Motto, Stats, NextCard };
    Q_ENUM(Line)

    explicit WelcomeTiming(QObject *parent = nullptr);

    // (t - start) / duration, held within 0 to 1.
    static double stage(double t, double start, double duration);
    // The CSS "ease-out" curve: cubic Bézier (0, 0), (0.58, 1), (1, 1).
    static double easeOut(double x);
    static double easedStage(double t, double start, double duration);
    // Digits in groups of three from the right: 2148 -> "2,148".
    Q_INVOKABLE static QString formatCount(qint64 n);

    // Fades in over `duration` from `start`, rising by `rise` to its place.
    static EntrancePose fadeIn(double t, double start, double duration, double rise = 0);

    Q_INVOKABLE EntrancePose line(Line which, double t) const;
    // The walker logo above the title.
    Q_INVOKABLE EntrancePose logo(double t) const;
    // Character i of the title, one after another.
    Q_INVOKABLE EntrancePose titleCharacter(int i, double t) const;
    static double titleCharacterStart(int i);

    // The footprint trail under the stats: its opacity, how much of its track is
    // lit (0 to 1) and footprint i (0 to 4), which grows and turns upright.
    Q_INVOKABLE double trailOpacity(double t) const;
    Q_INVOKABLE double trailFill(double t) const;
    Q_INVOKABLE EntrancePose trailFootprint(int i, double t) const;
    static double trailFootprintStart(int i);
    static EntrancePose footprint(double q);
};
