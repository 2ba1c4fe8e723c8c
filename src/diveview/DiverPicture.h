#pragma once
// The picture of the chart's diver cursor: a diver swimming towards the right on a transparent
// ground, the mask at two thirds of its width and height, where the cursor puts its sample.

#include <QImage>

QImage DiverCursorPicture();
