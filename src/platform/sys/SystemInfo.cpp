/*
 * Fills SystemInfo from uname, sysconf, sysinfo, getrlimit and two /proc files; a source that
 * fails leaves its fields at zero, except the address-space size, which falls back to a fixed
 * bound.
 */
#include "platform/sys/SystemInfo.h"

#include <QFile>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform::sys {
namespace {

// A "Key:   123 kB" line of a /proc file, in bytes; 0 when absent.
std::uint64_t procValue(const char* file, const QByteArray& key) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The files are small; bound the read anyway.
    const QByteArray all = f.read(1 << 16);
    for (const QByteArray& line : all.split('\n')) {
        // The colon keeps a key from matching a longer key that begins with it.
        if (!line.startsWith(key + ':'))
            continue;
        // "MemAvailable:   8123456 kB" gives parts ["8123456", "kB"] and so 8123456 * 1024 bytes;
        // a value without kB is returned as it stands.
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const std::uint64_t v = parts.value(0).toULongLong(&ok);
        if (!ok)
            return 0;
        return parts.value(1) == "kB" ? v * 1024 : v;
    }
    return 0;
}

} // namespace

SystemInfo systemInfo() {
    SystemInfo info;
    struct utsname u {};
    if (::uname(&u) == 0) {
        info.systemName = QString::fromLocal8Bit(u.sysname);
        info.kernelRelease = QString::fromLocal8Bit(u.release);
        info.machine = QString::fromLocal8Bit(u.machine);
    }
    const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    info.processors = cpus > 0 ? static_cast<int>(cpus) : 0;

    struct sysinfo s {};
    if (::sysinfo(&s) == 0) {
        // Widened before multiplying by mem_unit so a large count cannot overflow a 32-bit field.
        info.physicalTotal = std::uint64_t(s.totalram) * s.mem_unit;
        info.physicalFree = std::uint64_t(s.freeram) * s.mem_unit;
    }
    // MemAvailable, when present and nonzero, replaces sysinfo's free count.
    if (const std::uint64_t available = procValue("/proc/meminfo", "MemAvailable"))
        info.physicalFree = available;

    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        info.virtualTotal = limit.rlim_cur;
    else
        info.virtualTotal =
            sizeof(void*) == 8 ? (std::uint64_t(1) << 47) : (std::uint64_t(3) << 30);
    const std::uint64_t used = procValue("/proc/self/status", "VmSize");
    // VmSize is this process's mapped size; at or above the limit, nothing is left free.
    info.virtualFree = used < info.virtualTotal ? info.virtualTotal - used : 0;
    return info;
}

} // namespace platform::sys
