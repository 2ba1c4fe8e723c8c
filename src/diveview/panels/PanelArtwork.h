#pragma once
// Our own pictures of the physiology and tissue panels, drawn at the forms' design sizes (1000
// units an inch, drawn at 50 pixels an inch) with strokes bold enough to survive being stretched
// down into a small panel. Outside their shapes the label and dial pictures are transparent.

#include <QImage>

// The dial face: a white disc with the gas-consumption scale, litres a minute (0-60) or cubic
// feet a minute (0-2.4); position 0 at the bottom, rising clockwise. 7196 x 7197 units.
QImage DialFaceArtwork(bool metric);
// The label under the dial: a gas tank. 786 x 788 units.
QImage DialLabelArtwork();
// The labels under the three bars: bubbles, a thermometer, a dumbbell. 3936 x 788 units.
QImage BarLabelArtwork();
// The grid behind the bars of both panels: a pale field with a line every tenth of its height,
// bolder every quarter. 8246 x 11659 units.
QImage BarGridArtwork();
