// dcsim: a simulated dive computer in the IrDA rendezvous folder. See --help.

#include "DcSimulator.h"
#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

dcsim::Simulator* running = nullptr;

extern "C" void OnSignal(int) {
    if (running)
        running->RequestStop();
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    if (!toolargs::ArgumentsAreText(argc, argv))
        return 1;
    std::vector<std::string> args(argv + 1, argv + argc);
    dcsim::Options options;
    bool help = false;
    std::string error;
    if (!dcsim::ParseOptions(args, options, help, error)) {
        std::fprintf(stderr, "dcsim: %s\n%s", error.c_str(), dcsim::HelpText().c_str());
        return 2;
    }
    if (help) {
        std::fputs(dcsim::HelpText().c_str(), stdout);
        return 0;
    }
    dcsim::Simulator sim(options);
    // Handled before the device can be found: a signal right after publishing still withdraws it.
    running = &sim;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr); // a closed terminal ends it as cleanly as Ctrl+C
    if (!sim.Publish(error)) {
        std::fprintf(stderr, "dcsim: %s\n", error.c_str());
        running = nullptr;
        return 1;
    }
    std::printf("dcsim: model %d published as device %08x (%zu bytes of dive memory)\n",
                options.Model, sim.DeviceId(), sim.Memory().size());
    if (const int stored = dcsim::CountRecords(sim.Memory());
        options.MemoryFile.empty() && stored < options.Dives)
        std::fprintf(stderr, "dcsim: %d of %d dives fit in the %zu bytes a memory read carries\n",
                     stored, options.Dives, dcsim::MaxImageBytes);
    std::fflush(stdout);
    sim.Serve();
    running = nullptr;
    sim.Stop();
    return 0;
}
