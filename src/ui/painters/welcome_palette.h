/*
 * Turns the ARGB constants into QColor properties that QML can bind to, since QML cannot read the
 * C++ namespace directly. Each colour passes through three places: the constant, a const member
 * built from it, and a CONSTANT property reading that member. A colour added for the views needs
 * all three. Nothing changes after construction, so the properties have no notify signals and
 * bindings read them without watching for updates.
 */
#pragma once

#include "ui/painters/welcome_colours.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The welcome scene's colours (welcome_colours.h) for the views, and its two type faces.
class WelcomePalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor nightTop MEMBER m_nightTop CONSTANT)
    Q_PROPERTY(QColor nightMiddle MEMBER m_nightMiddle CONSTANT)
    Q_PROPERTY(QColor nightBottom MEMBER m_nightBottom CONSTANT)
    Q_PROPERTY(QColor glowCentre MEMBER m_glowCentre CONSTANT)
    Q_PROPERTY(QColor cream MEMBER m_cream CONSTANT)
    Q_PROPERTY(QColor gold MEMBER m_gold CONSTANT)
    Q_PROPERTY(QColor paleGold MEMBER m_paleGold CONSTANT)
    Q_PROPERTY(QColor sand MEMBER m_sand CONSTANT)
    Q_PROPERTY(QColor dimSand MEMBER m_dimSand CONSTANT)
    Q_PROPERTY(QColor bronze MEMBER m_bronze CONSTANT)
    Q_PROPERTY(QColor ink MEMBER m_ink CONSTANT)
    Q_PROPERTY(QColor hairline MEMBER m_hairline CONSTANT)
    Q_PROPERTY(QColor track MEMBER m_track CONSTANT)
    Q_PROPERTY(QColor transparentGold MEMBER m_transparentGold CONSTANT)
    Q_PROPERTY(QColor logoGlow MEMBER m_logoGlow CONSTANT)
    Q_PROPERTY(QColor trailGlow MEMBER m_trailGlow CONSTANT)
    Q_PROPERTY(QColor tabGlow MEMBER m_tabGlow CONSTANT)
    Q_PROPERTY(QColor seatGlow MEMBER m_seatGlow CONSTANT)
    Q_PROPERTY(QColor buttonGlow MEMBER m_buttonGlow CONSTANT)
    Q_PROPERTY(QColor cardGlow MEMBER m_cardGlow CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER m_cardShadow CONSTANT)
    Q_PROPERTY(QColor logoDisc MEMBER m_logoDisc CONSTANT)
    Q_PROPERTY(QColor pillFill MEMBER m_pillFill CONSTANT)
    Q_PROPERTY(QColor pillBorder MEMBER m_pillBorder CONSTANT)
    Q_PROPERTY(QColor tabBar MEMBER m_tabBar CONSTANT)
    Q_PROPERTY(QColor cardTop MEMBER m_cardTop CONSTANT)
    Q_PROPERTY(QColor cardBottom MEMBER m_cardBottom CONSTANT)
    Q_PROPERTY(QColor cellFill MEMBER m_cellFill CONSTANT)
    Q_PROPERTY(QColor roadFar MEMBER m_roadFar CONSTANT)
    Q_PROPERTY(QColor roadMiddle MEMBER m_roadMiddle CONSTANT)
    Q_PROPERTY(QColor roadNear MEMBER m_roadNear CONSTANT)
    Q_PROPERTY(QColor roadEdge MEMBER m_roadEdge CONSTANT)
    Q_PROPERTY(QColor roadDash MEMBER m_roadDash CONSTANT)
    Q_PROPERTY(QColor logoNight MEMBER m_logoNight CONSTANT)
    Q_PROPERTY(QString serif MEMBER m_serif CONSTANT)
    Q_PROPERTY(QString sans MEMBER m_sans CONSTANT)

public:
    using QObject::QObject;

private:
    // fromRgba() keeps the top byte as alpha, whereas the QColor(QRgb) constructor ignores it and
    // would make each translucent colour below opaque. The three night colours themselves have
    // alpha 0xFF.
    const QColor m_nightTop = QColor::fromRgba(WelcomeColours::nightTop);
    const QColor m_nightMiddle = QColor::fromRgba(WelcomeColours::nightMiddle);
    const QColor m_nightBottom = QColor::fromRgba(WelcomeColours::nightBottom);
    // Alpha 0x1A is 26 of 255, about 10 %, over the same red, green and blue as gold.
    const QColor m_glowCentre = QColor::fromRgba(WelcomeColours::glowCentre);
    const QColor m_cream = QColor::fromRgba(WelcomeColours::cream);
    const QColor m_gold = QColor::fromRgba(WelcomeColours::gold);
    const QColor m_paleGold = QColor::fromRgba(WelcomeColours::paleGold);
    const QColor m_sand = QColor::fromRgba(WelcomeColours::sand);
    // Sand's own red, green and blue at alpha 0xE6, 230 of 255 or about 90 %, so a change to sand
    // has to be repeated here.
    const QColor m_dimSand = QColor::fromRgba(WelcomeColours::dimSand);
    const QColor m_bronze = QColor::fromRgba(WelcomeColours::bronze);
    const QColor m_ink = QColor::fromRgba(WelcomeColours::ink);
    // Hairline and track are sand again, at about 18 % and 14 % alpha.
    const QColor m_hairline = QColor::fromRgba(WelcomeColours::hairline);
    const QColor m_track = QColor::fromRgba(WelcomeColours::track);
    // Fully transparent, yet it keeps gold's red, green and blue, so that interpolating towards
    // gold changes the alpha alone and brings in no other hue.
    const QColor m_transparentGold = QColor::fromRgba(WelcomeColours::transparentGold);
    // The six glows share gold's red, green and blue and differ in alpha alone, from 0x29 (about
    // 16 %) for the card to 0x99 (60 %) for the trail.
    const QColor m_logoGlow = QColor::fromRgba(WelcomeColours::logoGlow);
    const QColor m_trailGlow = QColor::fromRgba(WelcomeColours::trailGlow);
    const QColor m_tabGlow = QColor::fromRgba(WelcomeColours::tabGlow);
    const QColor m_seatGlow = QColor::fromRgba(WelcomeColours::seatGlow);
    const QColor m_buttonGlow = QColor::fromRgba(WelcomeColours::buttonGlow);
    const QColor m_cardGlow = QColor::fromRgba(WelcomeColours::cardGlow);
    // Black at alpha 0x59, 89 of 255 or about 35 %.
    const QColor m_cardShadow = QColor::fromRgba(WelcomeColours::cardShadow);
    const QColor m_logoDisc = QColor::fromRgba(WelcomeColours::logoDisc);
    const QColor m_pillFill = QColor::fromRgba(WelcomeColours::pillFill);
    const QColor m_pillBorder = QColor::fromRgba(WelcomeColours::pillBorder);
    // These bar and card fills are nearly opaque, 0xEB to 0xF5 or about 92 to 96 %, so a little of
    // what lies behind them still shows.
    const QColor m_tabBar = QColor::fromRgba(WelcomeColours::tabBar);
    const QColor m_cardTop = QColor::fromRgba(WelcomeColours::cardTop);
    const QColor m_cardBottom = QColor::fromRgba(WelcomeColours::cardBottom);
    const QColor m_cellFill = QColor::fromRgba(WelcomeColours::cellFill);
    // The road's alpha climbs along with its nearness: about 28 % far, 85 % in the middle and 95 %
    // near.
    const QColor m_roadFar = QColor::fromRgba(WelcomeColours::roadFar);
    const QColor m_roadMiddle = QColor::fromRgba(WelcomeColours::roadMiddle);
    const QColor m_roadNear = QColor::fromRgba(WelcomeColours::roadNear);
    const QColor m_roadEdge = QColor::fromRgba(WelcomeColours::roadEdge);
    const QColor m_roadDash = QColor::fromRgba(WelcomeColours::roadDash);
    const QColor m_logoNight = QColor::fromRgba(WelcomeColours::logoNight);
    // Font family names, not files: Qt's font matching picks a substitute where a family is not
    // installed.
    const QString m_serif = QStringLiteral("serif");
    const QString m_sans = QStringLiteral("SimHei");
};
