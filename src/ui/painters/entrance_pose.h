#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where an element of the welcome entrance stands at one instant: how visible it
// is, how far below its resting place, its scale and its turn in degrees
// (positive is clockwise).
struct EntrancePose
{
    Q_GADGET
    QML_VALUE_TYPE(entrancePose)
    Q_PROPERTY(double opacity MEMBER opacity)
    Q_PROPERTY(double offsetY MEMBER offsetY)
    Q_PROPERTY(double scale MEMBER scale)
    Q_PROPERTY(double rotation MEMBER rotation)

public:
    double opacity = 1.0;
    double offsetY = 0.0;
    double scale = 1.0;
    double rotation = 0.0;
};
