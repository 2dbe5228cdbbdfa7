#pragma once

#include <QColor>

// The welcome scene's fixed night-and-gold colours (ARGB); they follow neither theme.
// Declared once here: the painters read them, the views through the WelcomePalette
// singleton (welcome_palette.h).
namespace WelcomeColours {

inline constexpr QRgb nightTop = 0xFF120D08;
inline constexpr QRgb nightMiddle = 0xFF171008;
inline constexpr QRgb nightBottom = 0xFF1A110A;
inline constexpr QRgb glowCentre = 0x1AE6B87D;

inline constexpr QRgb cream = 0xFFFFF8E7;
inline constexpr QRgb gold = 0xFFE6B87D;
inline constexpr QRgb paleGold = 0xFFF5D4A0;
inline constexpr QRgb sand = 0xFFC4A484;
inline constexpr QRgb dimSand = 0xE6C4A484;
inline constexpr QRgb bronze = 0xFF8A6F52;
inline constexpr QRgb ink = 0xFF1C140D;

inline constexpr QRgb hairline = 0x2EC4A484;
inline constexpr QRgb track = 0x24C4A484;
inline constexpr QRgb transparentGold = 0x00E6B87D;

// Glows and shadows.
inline constexpr QRgb logoGlow = 0x40E6B87D;
inline constexpr QRgb trailGlow = 0x99E6B87D;
inline constexpr QRgb tabGlow = 0x8CE6B87D;
inline constexpr QRgb seatGlow = 0x80E6B87D;
inline constexpr QRgb buttonGlow = 0x47E6B87D;
inline constexpr QRgb cardGlow = 0x29E6B87D;
inline constexpr QRgb cardShadow = 0x59000000;

// Fills of the pictured bars and the countdown card.
inline constexpr QRgb logoDisc = 0x14C4A484;
inline constexpr QRgb pillFill = 0x12E6B87D;
inline constexpr QRgb pillBorder = 0x59E6B87D;
inline constexpr QRgb tabBar = 0xEB110C08;
inline constexpr QRgb cardTop = 0xEB2A1F15;
inline constexpr QRgb cardBottom = 0xF518110B;
inline constexpr QRgb cellFill = 0xB30E0B07;

// Painted only: the road's surface from its far edge to its near one, its edges and
// dashes, and the night inside the walker logo.
inline constexpr QRgb roadFar = 0x473A2A1C;
inline constexpr QRgb roadMiddle = 0xD91E140D;
inline constexpr QRgb roadNear = 0xF2140D08;
inline constexpr QRgb roadEdge = 0x47E6B87D;
inline constexpr QRgb roadDash = 0xBFE6B87D;
inline constexpr QRgb logoNight = 0xFF14213D;

} // namespace WelcomeColours
