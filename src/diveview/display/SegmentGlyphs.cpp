#include "diveview/display/SegmentGlyphs.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kEm = 100;
constexpr double kAscent = 76;
constexpr double kDigitAdvance = 34;

// A segment digit's frame: outer edges, middle line, half thickness, gap at the corners.
struct Frame {
    double l, r, t, b, h, g;
    double m() const { return (t + b) / 2; }
};

// Seven segments in a frame, those of the mask lit.
struct Cell {
    Frame frame;
    const char* mask;
};

// A letter's form in whole pixels: rows of '#' (ink) and '.' (blank) stretched over a box given
// in em units by its left and bottom edges, width and height; each pixel of the form is at least
// one pixel of the screen, so its strokes and the blanks between them survive at any size.
struct Pattern {
    std::vector<const char*> rows;
    double left, bottom, width, height;
    int columns() const { return int(std::strlen(rows.front())); }
};

struct Glyph {
    explicit Glyph(double advance = kDigitAdvance, QPainterPath path = {})
        : advance(advance), path(std::move(path)) {}
    double advance;
    QPainterPath path; // in em units: what is neither a segment cell nor a pixel form
    std::vector<Cell> cells;
    std::vector<Pattern> patterns;
    // Drawn small, its parts are laid left to right a blank column apart and the advance widens
    // to hold them: a letter of several parts stays readable where the digits' width would not
    // hold it.
    bool grows = false;
    // Its pixel forms end a blank column short of its advance, apart from what follows, and lie
    // a blank row apart from each other; where the em cannot hold that the glyph is not whole.
    bool apart = false;
    // Below this em in pixels the glyph is its pixel forms alone, from it its outline alone (0:
    // both at every size): an icon too small for its outline keeps a readable form.
    int formBelow = 0;
    bool formsAt(int height) const { return formBelow == 0 || height < formBelow; }
    bool pathAt(int height) const { return formBelow == 0 || height >= formBelow; }
};

constexpr Frame kDigit{5, 29, 6, 70, 2.6, 1.2};

Frame small(double l, double r, double t, double b) {
    return {l, r, t, b, 2.2, 1.0};
}

void hexH(QPainterPath& p, double x0, double x1, double y, double h) {
    p.addPolygon(QPolygonF({{x0, y},
                            {x0 + h, y - h},
                            {x1 - h, y - h},
                            {x1, y},
                            {x1 - h, y + h},
                            {x0 + h, y + h},
                            {x0, y}}));
}

void hexV(QPainterPath& p, double x, double y0, double y1, double h) {
    p.addPolygon(QPolygonF({{x, y0},
                            {x + h, y0 + h},
                            {x + h, y1 - h},
                            {x, y1},
                            {x - h, y1 - h},
                            {x - h, y0 + h},
                            {x, y0}}));
}

// Segments named as on a seven-segment digit: a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle.
void segments(QPainterPath& p, const char* mask, const Frame& f) {
    for (const char* s = mask; *s; ++s) {
        switch (*s) {
        case 'a':
            hexH(p, f.l + f.g, f.r - f.g, f.t, f.h);
            break;
        case 'g':
            hexH(p, f.l + f.g, f.r - f.g, f.m(), f.h);
            break;
        case 'd':
            hexH(p, f.l + f.g, f.r - f.g, f.b, f.h);
            break;
        case 'b':
            hexV(p, f.r, f.t + f.g, f.m() - f.g, f.h);
            break;
        case 'c':
            hexV(p, f.r, f.m() + f.g, f.b - f.g, f.h);
            break;
        case 'e':
            hexV(p, f.l, f.m() + f.g, f.b - f.g, f.h);
            break;
        case 'f':
            hexV(p, f.l, f.t + f.g, f.m() - f.g, f.h);
            break;
        }
    }
}

void rect(QPainterPath& p, double x0, double y0, double x1, double y1) {
    p.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

void poly(QPainterPath& p, std::initializer_list<QPointF> points) {
    QPolygonF polygon(points);
    polygon << polygon.first();
    p.addPolygon(polygon);
}

QPainterPath stroke(std::initializer_list<QPointF> points, double width) {
    QPainterPath line;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            line.moveTo(pt);
        else
            line.lineTo(pt);
        first = false;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(line);
}

Glyph segmentGlyph(const char* mask, double advance = kDigitAdvance, Frame f = kDigit) {
    Glyph g(advance);
    g.cells.push_back({f, mask});
    return g;
}

// A row of small segment letters (labels such as "CNS").
Glyph letters(std::initializer_list<const char*> masks, double width, double t, double b) {
    Glyph g(4 + width * double(masks.size()) + 2);
    g.grows = true;
    double x = 4;
    for (const char* mask : masks) {
        g.cells.push_back({small(x, x + width - 6, t, b), mask});
        x += width;
    }
    return g;
}

// A ring of the degree sign followed by a segment letter.
Glyph degrees(const char* mask) {
    Glyph g(40);
    g.grows = true;
    g.patterns.push_back({{"###", "#.#", "###"}, 2, 16, 10, 10});
    g.cells.push_back({Frame{16, 35, 6, 70, 2.6, 1.2}, mask});
    return g;
}

// Metres: three legs under a bar, as tall as the lower half of a digit; with a leg above the
// bar on the left for the maximum.
Glyph metres(bool maximum = false) {
    Glyph g(36);
    g.grows = true;
    if (maximum)
        g.patterns.push_back(
            {{"#....", "#....", "#####", "#.#.#", "#.#.#"}, 2.4, 71.4, 31.2, 66.8});
    else
        g.patterns.push_back({{"#####", "#.#.#", "#.#.#"}, 2.4, 71.4, 31.2, 36});
    return g;
}

Glyph hourglass() {
    Glyph g(40);
    poly(g.path, {{5, 8}, {33, 8}, {19, 37}});
    poly(g.path, {{19, 39}, {33, 68}, {5, 68}});
    return g;
}

Glyph tank(int bands) {
    Glyph g(30);
    g.path.setFillRule(Qt::OddEvenFill);
    rect(g.path, 6, 14, 24, 72);
    rect(g.path, 9, 17, 21, 69);
    rect(g.path, 11, 6, 19, 14);
    for (int i = 0; i < bands; ++i)
        rect(g.path, 11, 62 - i * 8, 19, 66 - i * 8);
    return g;
}

// A small percent sign from x0 in a cell of the given advance, `width` wide.
Glyph percent(double advance, double x0, double width) {
    Glyph g(advance);
    g.patterns.push_back({{"#.#", "..#", ".#.", "#..", "#.#"}, x0, 74, width, 31});
    return g;
}

// Stop icons: the ceiling bar and what the diver should do about it.
Glyph stopIcon(int kind) {
    Glyph g(100);
    auto upArrow = [&](double top) {
        poly(g.path, {{50, top},
                      {76, top + 24},
                      {58, top + 24},
                      {58, 72},
                      {42, 72},
                      {42, top + 24},
                      {24, top + 24}});
    };
    switch (kind) {
    case 0: // no stop
        upArrow(6);
        break;
    case 1: // no level stop: the bar dashed
        for (double x : {6.0, 40.0, 74.0})
            rect(g.path, x, 8, x + 20, 16);
        upArrow(24);
        break;
    case 2: // MB level 0
        rect(g.path, 6, 8, 94, 16);
        upArrow(24);
        break;
    case 3: // at or below the ceiling: stop here
        g.path.setFillRule(Qt::OddEvenFill);
        rect(g.path, 6, 8, 94, 16);
        rect(g.path, 30, 28, 70, 70);
        rect(g.path, 38, 36, 62, 62);
        break;
    default: // above the ceiling: go down
        rect(g.path, 6, 44, 94, 52);
        poly(g.path, {{50, 40}, {76, 16}, {58, 16}, {58, 4}, {42, 4}, {42, 16}, {24, 16}});
        break;
    }
    return g;
}

std::map<char16_t, Glyph> buildTable() {
    std::map<char16_t, Glyph> t;
    static const char* const digitMasks[] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                             "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    for (int i = 0; i < 10; ++i)
        t[char16_t('0' + i)] = segmentGlyph(digitMasks[i]);
    t[u' '] = Glyph{};
    t[u'-'] = segmentGlyph("g");
    t[u'_'] = segmentGlyph("g"); // the minus sign
    {
        // The point and the colon are pixel forms: drawn small, a dot of a fraction of a pixel
        // would vanish and "22.1" read as "221".
        Glyph dot(8);
        dot.patterns.push_back({{"#"}, 1.5, 72.6, 5, 5.2});
        dot.apart = true;
        t[u'.'] = dot;
        Glyph colon(8);
        colon.patterns.push_back({{"#"}, 1.5, 26.2, 5, 5.2});
        colon.patterns.push_back({{"#"}, 1.5, 55.2, 5, 5.2});
        colon.apart = true;
        t[u':'] = colon;
        Glyph comma(8);
        rect(comma.path, 1.5, 67.4, 6.5, 72.6);
        poly(comma.path, {{4, 72.6}, {6.5, 72.6}, {3, 80}, {0.5, 80}});
        t[u','] = comma;
        Glyph semicolon = comma;
        rect(semicolon.path, 1.5, 21, 6.5, 26.2);
        t[u';'] = semicolon;
    }
    // Letters in segments.
    t[u'L'] = segmentGlyph("def");
    t[u'P'] = segmentGlyph("abefg");
    t[u'B'] = segmentGlyph("cdefg");
    t[u'A'] = segmentGlyph("abcefg");
    t[u'G'] = segmentGlyph("acdef");
    t[u'S'] = segmentGlyph("acdfg");
    t[u'd'] = segmentGlyph("bcdeg");
    t[u'o'] = segmentGlyph("cdeg");
    t[u'f'] = segmentGlyph("aefg", 30, Frame{5, 25, 6, 70, 2.6, 1.2});
    t[u'Y'] = t[u'f'];
    t[u'm'] = metres();
    t[u'V'] = t[u'm'];
    t[u'M'] = metres(true);
    // Temperature units.
    t[u'C'] = degrees("adef");
    t[u'F'] = degrees("aefg");
    t[u'D'] = t[u'C'];
    t[u'<'] = t[u'C'];
    t[u'e'] = t[u'F'];
    t[u'>'] = t[u'F'];
    // The O2 sign: an O with a small 2.
    {
        Glyph g(40);
        g.grows = true;
        g.cells.push_back({Frame{6.5, 23.5, 22.5, 59.5, 2.5, 1.1}, "abcdef"});
        g.cells.push_back({small(29, 37, 46, 70), "abged"});
        t[u'O'] = g;
        t[u'@'] = g;
    }
    // Labels in small segment letters.
    // CNS, low in its cell: the value it labels sits below the cell; on the hockey puck the stop
    // time and depth sit above it.
    t[u'c'] = letters({"adef", "abcef", "acdfg"}, 28, 49, 77);
    t[u'q'] = letters({"acdef", "abcefg", "bcdef"}, 24, 30, 70); // GAU(ge)
    t[u't'] = letters({"acdfg", "acdfg"}, 30, 20, 70);           // SS: safety stop
    t[u'Q'] = t[u't'];
    t[u'n'] = letters({"ceg", "cdeg"}, 30, 30, 70);     // no (deco)
    t[u'U'] = letters({"abcefg", "bcdef"}, 24, 30, 70); // AV(erage)
    // Icons.
    t[u'l'] = hourglass(); // opens the stop-time field
    {
        // The hockey puck's, in a box that reaches over the colon of the stop time before it:
        // kept to the right of its cell.
        Glyph g(40);
        poly(g.path, {{23, 8}, {39, 8}, {31, 37}});
        poly(g.path, {{31, 39}, {39, 68}, {23, 68}});
        t[u'u'] = g;
    }
    // The slow sign shares its cell's height with the depth digits above it: it sits in the lower
    // half. The hockey puck writes it small, between its stop depth and O2 value: there a pixel
    // form keeps its head and shaft apart.
    {
        Glyph g(30); // slow: an upward arrow
        poly(g.path, {{15, 48}, {28, 60}, {19, 60}, {19, 77}, {11, 77}, {11, 60}, {2, 60}});
        g.grows = true;
        g.patterns.push_back({{"..#..", ".###.", "#.#.#", "..#..", "..#.."}, 2, 77, 26, 29});
        g.formBelow = 31;
        t[u's'] = g;
    }
    {
        // Attention: a triangle with an exclamation mark, in a band of the cell that clears the
        // depth digits above it (Orvisto, Kesto Rul T) and the maximum depth below it (Kesto Rul
        // Z, whose sign's cell reaches down over that field's digits), at the cell's left, clear
        // of the Kesto Rul Z's gauge label at its right.
        Glyph g(38);
        g.path.setFillRule(Qt::OddEvenFill);
        poly(g.path, {{11, 36}, {20, 47}, {2, 47}});
        poly(g.path, {{11, 38.6}, {17.6, 45.6}, {4.4, 45.6}});
        rect(g.path, 10.3, 40.2, 11.7, 43.2);
        rect(g.path, 10.3, 43.9, 11.7, 45.0);
        t[u'a'] = g;
    }
    // The ascent and CNS signs frame the value written over the left of their cell: they keep to
    // a strip at the right, a blank pixel clear of the value's last digit, which on the Kesto Rul
    // reaches to about 75 of the cell.
    t[u'%'] = percent(92, 77, 14);
    t[u'J'] = percent(22, 2, 17);
    {
        Glyph g(92); // ascent: rising chevrons
        for (double y : {8.0, 24.0, 40.0, 56.0})
            poly(g.path, {{86.25, y},
                          {91.5, y + 8},
                          {91.5, y + 13},
                          {86.25, y + 5},
                          {81, y + 13},
                          {81, y + 8}});
        t[u'p'] = g;
    }
    {
        Glyph g(100); // no profile: a dive profile struck through
        g.path.addPath(stroke({{4, 12}, {28, 58}, {72, 58}, {96, 12}}, 6));
        g.path.addPath(stroke({{14, 66}, {86, 10}}, 6));
        g.path.setFillRule(Qt::WindingFill);
        t[u'g'] = g;
    }
    {
        // MB level: steps, clear of the right and top of the cell, where the Kesto Rul Z's
        // temperature reaches over it, and of the cell's foot, where its no-profile sign begins
        Glyph g(60);
        rect(g.path, 4, 42, 16, 52);
        rect(g.path, 18, 28, 30, 52);
        rect(g.path, 32, 14, 44, 52);
        t[u'v'] = g;
    }
    {
        Glyph g(60); // safety factor: a plus
        poly(g.path, {{24, 14},
                      {36, 14},
                      {36, 34},
                      {56, 34},
                      {56, 46},
                      {36, 46},
                      {36, 66},
                      {24, 66},
                      {24, 46},
                      {4, 46},
                      {4, 34},
                      {24, 34}});
        t[u'b'] = g;
    }
    {
        Glyph g(70); // reserve pressure: a nearly empty tank
        g.path.setFillRule(Qt::OddEvenFill);
        rect(g.path, 14, 14, 56, 72);
        rect(g.path, 20, 20, 50, 66);
        rect(g.path, 28, 6, 42, 14);
        rect(g.path, 24, 56, 46, 62);
        t[u'N'] = g;
        t[u'H'] = g;
    }
    {
        Glyph g(60); // remaining bottom time: a clock
        g.path.setFillRule(Qt::OddEvenFill);
        g.path.addEllipse(QPointF(30, 40), 26, 26);
        g.path.addEllipse(QPointF(30, 40), 20, 20);
        rect(g.path, 28, 22, 32, 38);
        rect(g.path, 28, 38, 44, 42);
        t[u'R'] = g;
    }
    {
        Glyph g{56,
                stroke({{2, 46}, {16, 46}, {22, 30}, {30, 66}, {38, 14}, {44, 46}, {54, 46}}, 5)};
        g.path.setFillRule(Qt::WindingFill);
        t[u'W'] = g; // workload: a pulse trace
    }
    {
        // Flag: the hockey puck's box reaches left over the dive time's last digit and colon and
        // down over the top of the nitrogen bar, so the flag is small, at the top right.
        Glyph g(24);
        rect(g.path, 6, 1, 9, 16);
        poly(g.path, {{9, 1}, {23, 1}, {18.5, 5.5}, {23, 10}, {9, 10}});
        t[u'w'] = g;
    }
    {
        Glyph g(20); // no pressure signal
        rect(g.path, 6, 6, 14, 52);
        rect(g.path, 6, 60, 14, 70);
        t[u'!'] = g;
        // On the Kesto Rul T, a cross low in its cell, clear of the info field's digits above.
        Glyph z{60, stroke({{6, 31}, {54, 69}}, 6)};
        z.path.addPath(stroke({{54, 31}, {6, 69}}, 6));
        z.path.setFillRule(Qt::WindingFill);
        t[u'Z'] = z;
    }
    {
        Glyph g(30); // marks a depth-like value: a small down-pointing triangle
        poly(g.path, {{4, 40}, {26, 40}, {15, 62}});
        t[u'X'] = g;
        t[u'?'] = g;
    }
    t[u'x'] = tank(1);
    t[u'y'] = tank(2);
    t[u'z'] = tank(3);
    t[u'*'] = Glyph(30); // an empty tank slot
    // Nitrogen bar: 0x85 lowest (first) to 0x80 highest (sixth), thin bars in one narrow column
    // drawn at one place (the hockey puck's bar box is a quarter em wide), each longer than the
    // one below.
    for (int i = 0; i < 6; ++i) {
        Glyph g(24);
        const double y = 64 - i * 11;
        rect(g.path, 13 - i, y, 22, y + 3.5);
        t[char16_t(0x85 - i)] = g;
    }
    for (int i = 0; i < 5; ++i)
        t[char16_t(0x90 + i)] = stopIcon(i);
    t[u'i'] = t[0x91];
    t[u'j'] = t[0x92];
    t[u'r'] = t[0x93];
    t[u'k'] = t[0x94];
    return t;
}

const std::map<char16_t, Glyph>& table() {
    static const std::map<char16_t, Glyph> t = buildTable();
    return t;
}

const Glyph* find(QChar c) {
    const auto& t = table();
    const auto it = t.find(c.unicode());
    return it == t.end() ? nullptr : &it->second;
}

int roundEven(double x) {
    return int(std::nearbyint(x));
}

// Below two pixels a bar filled without antialiasing loses rows or vanishes where it falls
// between pixel centres: the segments are then laid on the pixel grid, every bar at least a pixel
// thick and long (two across), the corners left open so that neighbouring bars stay apart.
bool onGrid(const Frame& f, double s) {
    return 2 * f.h * s < 2;
}

struct Placed {
    QRectF bars[7]; // a to g
    bool whole = true;
    bool grid = false;
};

constexpr char kSegmentNames[] = "abcdefg";

// A frame's segments at scale s (pixels per em unit); its ink must end before column `limit` to
// keep a blank column to what follows, and within the em `height`. A letter lit only in its lower
// half (n, o) is laid from its middle bar down: the blank upper half, grown to whole pixels, would
// reach into what stands above it.
Placed placeOnGrid(const Frame& f, double s, int limit, int height, bool lowerOnly = false) {
    Placed p;
    p.grid = true;
    const int th = std::max(1, roundEven(2 * f.h * s));
    const int x0 = std::max(0, roundEven((f.l - f.h) * s));
    int x1 = std::min(roundEven((f.r + f.h) * s), limit);
    // (Its middle bar starts at the middle line, a row clear of what ends above it.)
    const int y0 = std::max(0, roundEven(lowerOnly ? f.m() * s : (f.t - f.h) * s));
    int y1 = roundEven((f.b + f.h) * s);
    // A bar across is two pixels long at least: one pixel reads as a point ("-7" as ".1").
    x1 = std::max(x1, x0 + 2 * th + 2);
    y1 = std::max(y1, y0 + (lowerOnly ? 2 * th + 1 : 3 * th + 2));
    p.whole = x1 <= limit && y1 <= height;
    const int ym = lowerOnly ? y0 : y0 + (y1 - y0 - th) / 2;
    const int across = x1 - x0 - 2 * th;
    const int upper = ym - y0 - th, lower = y1 - th - ym - th;
    p.bars[0] = QRectF(x0 + th, y0, across, th);
    p.bars[1] = QRectF(x1 - th, y0 + th, th, upper);
    p.bars[2] = QRectF(x1 - th, ym + th, th, lower);
    p.bars[3] = QRectF(x0 + th, y1 - th, across, th);
    p.bars[4] = QRectF(x0, ym + th, th, lower);
    p.bars[5] = QRectF(x0, y0 + th, th, upper);
    p.bars[6] = QRectF(x0 + th, ym, across, th);
    if (lowerOnly)
        p.bars[0] = p.bars[1] = p.bars[5] = QRectF();
    return p;
}

bool lowerOnly(const char* mask) {
    return !std::strpbrk(mask, "abf");
}

Placed placeOutlined(const Frame& f, double s) {
    Placed p;
    for (int k = 0; k < 7; ++k) {
        QPainterPath bar;
        segments(bar, std::string(1, kSegmentNames[k]).c_str(), f);
        p.bars[k] = QTransform::fromScale(s, s).map(bar).boundingRect();
    }
    return p;
}

// A pixel form placed: its top left and the screen pixels per pixel of the form.
struct PlacedPattern {
    const Pattern* pattern;
    int x, y, kx, ky;
    int right() const { return x + pattern->columns() * kx; }
    QRectF pixel(int row, int column) const {
        return QRectF(x + column * kx, y + row * ky, kx, ky);
    }
};

struct Layout {
    std::vector<Placed> cells; // as the glyph's cells
    std::vector<PlacedPattern> patterns;
    int advance = 0;
    bool whole = true;
};

// Where the parts of g go at em `height`, in pixels from the cell's top left.
Layout layOut(const Glyph* g, int height) {
    const double s = height / kEm;
    Layout out;
    out.advance = roundEven((g ? g->advance : kDigitAdvance) * s);
    if (!g)
        return out;
    static const std::vector<Pattern> kNoForms;
    const std::vector<Pattern>& forms = g->formsAt(height) ? g->patterns : kNoForms;
    for (const Pattern& p : forms) {
        const int kx = std::max(1, int(std::floor(p.width * s / p.columns())));
        const int ky = std::max(1, int(std::floor(p.height * s / int(p.rows.size()))));
        const int y = roundEven(p.bottom * s) - ky * int(p.rows.size());
        // Too tall for its place above the bottom edge, it moves down but stays in the em.
        int x = roundEven(p.left * s);
        if (g->apart) {
            const int room = out.advance - 1 - kx * p.columns();
            out.whole = out.whole && room >= 0;
            x = std::max(0, std::min(x, room));
        }
        if (g->apart && !out.patterns.empty() &&
            std::max(0, y) <=
                out.patterns.back().y +
                    out.patterns.back().ky * int(out.patterns.back().pattern->rows.size()))
            out.whole = false;
        out.patterns.push_back({&p, x, std::max(0, y), kx, ky});
        if (std::max(0, y) + ky * int(p.rows.size()) > height)
            out.whole = false;
    }
    if (!g->grows) {
        for (std::size_t i = 0; i < g->cells.size(); ++i) {
            const Frame& f = g->cells[i].frame;
            if (!onGrid(f, s)) {
                out.cells.push_back(placeOutlined(f, s));
                continue;
            }
            // The next cell's left edge, or the glyph's advance, less a blank column.
            int limit = out.advance - 1;
            if (i + 1 < g->cells.size()) {
                const Frame& next = g->cells[i + 1].frame;
                limit = std::max(0, roundEven((next.l - next.h) * s)) - 1;
            }
            out.cells.push_back(placeOnGrid(f, s, limit, height, lowerOnly(g->cells[i].mask)));
            out.whole = out.whole && out.cells.back().whole;
        }
        return out;
    }
    // Parts laid left to right: one drawn on the grid starts a blank column after the ink of the
    // part before it, and the advance keeps a blank column after the last.
    struct Part {
        double left;
        int cell, pattern;
    };
    std::vector<Part> parts;
    for (std::size_t i = 0; i < g->cells.size(); ++i)
        parts.push_back({g->cells[i].frame.l - g->cells[i].frame.h, int(i), -1});
    for (std::size_t i = 0; i < forms.size(); ++i)
        parts.push_back({forms[i].left, -1, int(i)});
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.left < b.left; });
    out.cells.resize(g->cells.size());
    int edge = 0; // the first column free for ink
    for (const Part& part : parts) {
        if (part.pattern >= 0) {
            PlacedPattern& p = out.patterns[std::size_t(part.pattern)];
            p.x = std::max(p.x, edge);
            edge = p.right() + 1;
            continue;
        }
        const Frame& f = g->cells[std::size_t(part.cell)].frame;
        Placed& p = out.cells[std::size_t(part.cell)];
        if (!onGrid(f, s)) {
            p = placeOutlined(f, s);
            QRectF ink;
            for (const QRectF& bar : p.bars)
                ink |= bar;
            edge = std::max(edge, int(std::ceil(ink.right())) + 1);
            continue;
        }
        p = placeOnGrid(f, s, std::numeric_limits<int>::max(), height,
                        lowerOnly(g->cells[std::size_t(part.cell)].mask));
        const int x0 = int(p.bars[4].left());
        const int shift = std::max(0, edge - x0);
        for (QRectF& bar : p.bars)
            bar.translate(shift, 0);
        edge = int(p.bars[2].right()) + 1;
        out.whole = out.whole && p.whole;
    }
    out.advance = std::max(out.advance, edge);
    return out;
}

int pixelAdvance(const Glyph* g, int height) {
    if (!g || !g->grows)
        return roundEven((g ? g->advance : kDigitAdvance) * height / kEm);
    return layOut(g, height).advance;
}

bool lights(const Cell& cell, int segment) {
    return std::strchr(cell.mask, kSegmentNames[segment]) != nullptr;
}

class OrvistoFace final : public platform::draw::GlyphFace {
public:
    int advance(QChar c, int height) const override { return pixelAdvance(find(c), height); }
    QPainterPath outline(QChar c, int height) const override {
        const Glyph* g = find(c);
        if (!g || (g->path.isEmpty() && g->cells.empty() && g->patterns.empty()))
            return {};
        const double s = height / kEm;
        QPainterPath out =
            g->pathAt(height) ? QTransform::fromScale(s, s).map(g->path) : QPainterPath();
        const Layout layout = layOut(g, height);
        for (std::size_t i = 0; i < g->cells.size(); ++i) {
            const Cell& cell = g->cells[i];
            if (!layout.cells[i].grid) {
                QPainterPath bars;
                segments(bars, cell.mask, cell.frame);
                out.addPath(QTransform::fromScale(s, s).map(bars));
                continue;
            }
            for (int k = 0; k < 7; ++k)
                if (lights(cell, k))
                    out.addRect(layout.cells[i].bars[k]);
        }
        for (const PlacedPattern& p : layout.patterns)
            for (int row = 0; row < int(p.pattern->rows.size()); ++row)
                for (int column = 0; column < p.pattern->columns(); ++column)
                    if (p.pattern->rows[std::size_t(row)][column] == '#')
                        out.addRect(p.pixel(row, column));
        return out;
    }
    int cellHeight(int height) const override { return height; }
    int ascent(int height) const override { return roundEven(kAscent * height / kEm); }
};

} // namespace

const platform::draw::GlyphFace& OrvistoGlyphs() {
    static const OrvistoFace face;
    return face;
}

bool HasOrvistoGlyph(QChar c) {
    return find(c) != nullptr;
}

int OrvistoTextWidth(const QString& text, int height) {
    int width = 0;
    for (const QChar c : text)
        width += OrvistoGlyphs().advance(c, height);
    return width;
}

std::vector<OrvistoSegment> OrvistoSegments(QChar c, int height) {
    const Glyph* g = find(c);
    if (!g)
        return {};
    std::vector<OrvistoSegment> out;
    const Layout layout = layOut(g, height);
    for (std::size_t i = 0; i < g->cells.size(); ++i) {
        const QRectF* bars = layout.cells[i].bars;
        for (int k = 0; k < 7; ++k)
            if (!bars[k].isEmpty())
                out.push_back({kSegmentNames[k], lights(g->cells[i], k), bars[k]});
        // The two counters inside the segments stay blank whatever is lit.
        if (!bars[0].isEmpty())
            out.push_back({'u', false,
                           QRectF(QPointF(bars[5].right(), bars[0].bottom()),
                                  QPointF(bars[1].left(), bars[6].top()))});
        out.push_back({'l', false,
                       QRectF(QPointF(bars[4].right(), bars[6].bottom()),
                              QPointF(bars[2].left(), bars[3].top()))});
    }
    for (const PlacedPattern& p : layout.patterns)
        for (int row = 0; row < int(p.pattern->rows.size()); ++row)
            for (int column = 0; column < p.pattern->columns(); ++column) {
                const bool ink = p.pattern->rows[std::size_t(row)][column] == '#';
                out.push_back({ink ? '#' : '.', ink, p.pixel(row, column)});
            }
    return out;
}

bool OrvistoGlyphWhole(QChar c, int height) {
    const Glyph* g = find(c);
    return !g || layOut(g, height).whole;
}
