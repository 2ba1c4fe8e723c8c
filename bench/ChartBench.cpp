// Drawing the profile chart: a full redraw of a two-hour dive at 1600 x 900, and a cursor move
// (which repaints the cursor strips only).

#include "diveview/ui/FormMultGraph.h"
#include "platform/draw/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void fill(TMultGraph& g) {
    g.XAxis()->SetMax(120);
    for (int k = 0; k < 2; ++k) {
        TTrace& t = *g.Trace(k);
        t.X.clear(), t.Y.clear();
        for (int i = 0; i <= 3600; ++i)
            t.AddPoint(i / 30.0, 20 + 10 * std::sin(i / 50.0 + k));
        t.SetMin(k == 0 ? 40 : 0), t.SetMax(k == 0 ? 0 : 30);
    }
    g.Alarms.Visible = 0b11;
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "chart_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application would be torn down after Qt's own thread storage and
    // crash at exit.
    static QApplication* a = new QApplication(argc, argv);
    platform::draw::RegisterArialStandIn();
    return *a;
}

void FullRedraw(benchmark::State& state) {
    app();
    TFormMultGraph form;
    form.resize(1600, 900);
    fill(form.MultGraph);
    for (auto _ : state)
        form.Redraw();
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

void CursorMove(benchmark::State& state) {
    app();
    TFormMultGraph form;
    form.resize(1600, 900);
    fill(form.MultGraph);
    form.Redraw();
    int column = 100;
    long pixels = 0;
    for (auto _ : state) {
        column = column >= 1400 ? 100 : column + 7;
        for (const QRect& r : form.MoveCursorTo(column))
            pixels += r.width() * r.height();
    }
    state.counters["pixels/move"] = benchmark::Counter(double(pixels) / state.iterations());
}
BENCHMARK(CursorMove)->Unit(benchmark::kMicrosecond);

} // namespace
