#pragma once

#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The walker logo's emblem: a gold ring around a night-blue disc, gently rolling
// ground and a four-pointed star, drawn in a 200 × 200 design square scaled to
// the item. It has no moving part, so it repaints only when resized.
class WalkerLogoPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double kDesignSize = 200;

    explicit WalkerLogoPainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The ground in design units: nine quadratic waves along y = 160, filled down to 192.
    static QPainterPath groundPath();
    static void paintEmblem(QPainter &painter, QSizeF size);
};
