// dcsim: a simulated dive computer in the IrDA rendezvous folder. See --help.

#include "DcSimulator.h"
#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "platform/sys/FileReplace.h"

#include <QFile>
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
    // One file named twice would be overwritten by the other use: the dump over the memory image
    // or the log, the log appended to the image.
    const std::string* files[] = {&options.MemoryFile, &options.LogFile, &options.DumpFile};
    for (std::size_t later = 1; later < std::size(files); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            if (!files[earlier]->empty() && !files[later]->empty() &&
                platform::sys::SameFile(QFile::decodeName(files[earlier]->c_str()),
                                        QFile::decodeName(files[later]->c_str()))) {
                std::fprintf(stderr, "dcsim: %s is the same file as %s; nothing was written\n",
                             files[later]->c_str(), files[earlier]->c_str());
                return 1;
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
