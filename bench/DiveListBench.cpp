// The dive list at scale: a logbook of 100,000 dives (made by tools/mkbigbook) opened and shown in
// the dive list window offscreen. Prints the time from open to the first screen of the list, the
// repaint of each page while paging through the whole list (mean and worst, in wall and thread
// time, with the worst scroll, paint and read-ahead step), a selection over all dives (the filter
// and the marking of every row apart), and the resident memory. Goals: first screen < 1 s, each
// repaint < 16.7 ms, selection < 0.5 s, resident < 200 MB.
//
// Then tools/divesel on the same logbook, selecting every dive and a tenth of them: its wall and
// processor time, and the processor time per dive printed beyond the open (the walk of the list
// must cost per dive what the dialog's selection does, not a query of every detail table).

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "logbook/divelist/DiveSelection.h"
#include "logbook/ui/DiveTable.h"
#include "platform/dialogs/Prompts.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of this thread, in milliseconds: on a loaded machine a step's wall time
// also holds the time other programs ran.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// Resident set size and its peak, in megabytes.
std::pair<double, double> residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                rss = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                peak = parts[1].toDouble() / 1024;
        }
    return {rss, peak};
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "divelist_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end: Qt's own objects go before a static application would.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The logbook of 100,000 dives, made once for both benchmarks; empty when mkbigbook failed.
QString bigBook() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.flb"));
        const int made = QProcess::execute(
            QStringLiteral(FL_TOOL_MKBIGBOOK),
            {QDir(QStringLiteral(FL_BIN_DIR_PATH)).filePath(QStringLiteral("FLLog.cfg")), p});
        return made == 0 ? p : QString();
    }();
    return path;
}

// Processor time of the children waited for so far, in milliseconds.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_DiveListAtScale(benchmark::State& state) {
    app();
    const QString path = bigBook();
    if (path.isEmpty()) {
        state.SkipWithError("mkbigbook failed");
        return;
    }
    for (auto _ : state) {
        platform::ScriptedPrompts prompts;
        TAppContext context{prompts};
        context.SetProgramFolder(QStringLiteral(FL_BIN_DIR_PATH));
        TDiveData data{context};
        QTemporaryDir settings;

        const auto open = Clock::now();
        if (!data.OpenLogbook(path)) {
            state.SkipWithError("open failed");
            return;
        }
        TDiveTableForm form(data, platform::settings::SettingsStore(settings.filePath("s.ini")));
        // As in the program: the marks are handed on whenever they change.
        std::vector<platform::db::Dataset::Bookmark> marked;
        form.OnSelectionChanged = [&marked](const auto& rows) { marked = rows; };
        form.RestoreLayout();
        form.FitColumnWidths();
        form.resize(1000, 600);
        form.show();
        // One image for every paint, as a window paints into the same backing store each time.
        QImage canvas(form.DBGridDive->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        form.DBGridDive->viewport()->render(&canvas);
        const double firstScreen = msSince(open);
        state.counters["dives"] = data.tblDive.recordCount();
        state.counters["first_screen_ms"] = firstScreen;

        // Each page: the scroll of one screen down (the grid's page keys move between columns)
        // and a full paint of the grid's viewport into an image (a paint on an offscreen window
        // may be skipped, an image's never), so every row that comes into view is read. The
        // window is hidden meanwhile: the event loop run between pages then paints nothing of
        // its own, and each page is painted once, into the image.
        form.hide();
        QScrollBar* scroll = form.DBGridDive->verticalScrollBar();
        // Per step, so a slow page tells whether the scroll or the paint (its row reads) cost it.
        double worst = 0, total = 0, totalScroll = 0, totalPaint = 0, worstScroll = 0,
               worstPaint = 0, worstCpu = 0, worstIdle = 0;
        int pages = 0, worstPage = -1, overFrame = 0;
        const int rows = data.tblDive.recordCount();
        while (scroll->value() < scroll->maximum() && pages < rows) {
            // Between two pages the event loop runs, as it does between two key presses or
            // wheel turns: the grid reads the rows around the screen there, in steps each short
            // enough not to hold up the next input.
            for (int step = 0; form.DBGridDive->ReadingAhead() && step < 1000; ++step) {
                const auto idle = Clock::now();
                QCoreApplication::processEvents();
                worstIdle = std::max(worstIdle, msSince(idle));
            }
            const int before = scroll->value();
            const double cpu = threadCpuMs();
            const auto page = Clock::now();
            scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
            const double scrolled = msSince(page);
            const auto paint = Clock::now();
            form.DBGridDive->viewport()->render(&canvas);
            const double painted = msSince(paint);
            const double ms = msSince(page);
            worstCpu = std::max(worstCpu, threadCpuMs() - cpu);
            if (ms > worst) {
                worst = ms;
                worstPage = pages;
            }
            worstScroll = std::max(worstScroll, scrolled);
            worstPaint = std::max(worstPaint, painted);
            overFrame += ms > 1000.0 / 60 ? 1 : 0;
            total += ms;
            totalScroll += scrolled;
            totalPaint += painted;
            ++pages;
            if (scroll->value() <= before) {
                state.SkipWithError("paging does not move the list");
                return;
            }
        }
        state.counters["pages"] = pages;
        state.counters["rows_per_page"] = pages ? double(rows) / pages : 0;
        state.counters["page_repaint_mean_ms"] = pages ? total / pages : 0;
        state.counters["page_repaint_worst_ms"] = worst;
        state.counters["page_repaint_worst_cpu_ms"] = worstCpu;
        state.counters["page_worst_at"] = worstPage;
        state.counters["read_ahead_step_worst_ms"] = worstIdle;
        state.counters["page_scroll_worst_ms"] = worstScroll;
        state.counters["page_scroll_mean_ms"] = pages ? totalScroll / pages : 0;
        state.counters["page_paint_mean_ms"] = pages ? totalPaint / pages : 0;
        state.counters["page_paint_worst_ms"] = worstPaint;
        state.counters["pages_over_frame"] = overFrame;
        state.counters["rows_held_after_paging"] = data.tblDive.rowsHeld();

        TSelectCriteria all;
        all.DiveTime = TSelectRange{QStringLiteral("0"), QStringLiteral("100000")};
        const auto select = Clock::now();
        const TSelectionClause clause = BuildSelectionClause(all, {}, QDate::currentDate());
        data.List.SetDiveFilter(clause.Text, clause.Values);
        state.counters["selection_filter_ms"] = msSince(select);
        const auto marking = Clock::now();
        form.SelectAll();
        state.counters["selection_mark_all_ms"] = msSince(marking);
        state.counters["selection_ms"] = msSince(select);
        state.counters["selected"] = double(marked.size());

        const auto [rss, peak] = residentMb();
        state.counters["resident_mb"] = rss;
        state.counters["resident_peak_mb"] = peak;
    }
}
BENCHMARK(BM_DiveListAtScale)->Iterations(1)->Unit(benchmark::kMillisecond);

// divesel selecting `criteria` from the big logbook: the dives printed, its wall and processor
// time; a settings folder of its own, so the user's are never read.
struct TDiveSelRun {
    int Dives = -1;
    double WallMs = 0, CpuMs = 0;
};
TDiveSelRun runDiveSel(const QString& logbook, const QByteArray& criteria) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("criteria.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(criteria) != criteria.size())
        return {};
    file.close();
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    tool.setProcessEnvironment(env);
    const double cpu = childrenCpuMs();
    const auto start = Clock::now();
    tool.start(QStringLiteral(FL_TOOL_DIVESEL), {logbook, file.fileName()});
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return {};
    TDiveSelRun run;
    run.WallMs = msSince(start);
    run.CpuMs = childrenCpuMs() - cpu;
    run.Dives = int(tool.readAllStandardOutput().count('\n'));
    return run;
}

void BM_DiveSelAtScale(benchmark::State& state) {
    const QString path = bigBook();
    if (path.isEmpty()) {
        state.SkipWithError("mkbigbook failed");
        return;
    }
    for (auto _ : state) {
        // Every dive, and the dives of one tenth of the dive numbers: the difference is the cost
        // of the dives printed, the open and the filter left out.
        const TDiveSelRun all = runDiveSel(path, R"({"Dive Time": {"From": "0", "To": "2880"}})");
        const TDiveSelRun tenth = runDiveSel(path, R"({"Number": {"From": 1, "To": 10000}})");
        if (all.Dives < 0 || tenth.Dives < 0) {
            state.SkipWithError("divesel failed");
            return;
        }
        state.counters["all_dives"] = all.Dives;
        state.counters["all_wall_ms"] = all.WallMs;
        state.counters["all_cpu_ms"] = all.CpuMs;
        state.counters["tenth_dives"] = tenth.Dives;
        state.counters["tenth_wall_ms"] = tenth.WallMs;
        state.counters["tenth_cpu_ms"] = tenth.CpuMs;
        state.counters["cpu_us_per_dive_printed"] =
            all.Dives > tenth.Dives
                ? (all.CpuMs - tenth.CpuMs) * 1000 / double(all.Dives - tenth.Dives)
                : 0;
    }
}
BENCHMARK(BM_DiveSelAtScale)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
