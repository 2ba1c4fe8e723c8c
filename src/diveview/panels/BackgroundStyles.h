#pragma once
// The three background styles shared by the profile chart, the tissue grid and the physiology
// panel's bar background: two gradients and a plain colour, each a 4 x 256 picture. Colours are
// stored colour integers (low byte red). UI thread only.

#include <QImage>
#include <QPoint>
#include <cstdint>

constexpr int kBackgroundWidth = 4;
constexpr int kBackgroundHeight = 256;

// The pictures as they start: white at the top to RGB(10, 108, 163) at the bottom;
// RGB(127, 196, 36) at the top to white at the bottom; plain RGB(233, 254, 192).
QImage BackgroundStyle1Picture();
QImage BackgroundStyle2Picture();
QImage BackgroundStyle3Picture();

// Repaints a gradient: the colour pure at the bottom row (style 1) or the top row (style 2),
// each component below 255 rising by one every few rows away from it. A colour of 0 or less
// changes nothing.
void DrawBackgroundStyle1(QImage& picture, std::int32_t color);
void DrawBackgroundStyle2(QImage& picture, std::int32_t color);
// Fills the area of the top-left pixel's colour with the colour; false (nothing changed) for a
// colour below 1. The caller applies the picture.
bool DrawBackgroundStyle3(QImage& picture, std::int32_t color);

// Surface fill: every pixel 4-connected to start that has start's colour takes the fill colour.
void FloodFill(QImage& picture, QPoint start, const QColor& fill);
