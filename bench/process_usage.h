#pragma once
// The CPU time and resident memory of other processes, read from /proc: what the
// whole-process benchmarks measure the station and its peer by. CPU is utime + stime from
// /proc/<pid>/stat, memory VmRSS from /proc/<pid>/status. Header only: every .cpp in bench/
// is a program of its own.
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace aerotrace::bench {

// Seconds on a steady clock.
inline double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// CPU time (user + system) and resident memory of a process.
struct ProcUsage {
    bool ok = false;
    double cpuSeconds = 0;
    long rssKb = 0;
};

inline ProcUsage readProc(qint64 pid) {
    ProcUsage u;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return u;
    const std::string text = stat.readAll().toStdString();
    // Fields after the command in parentheses: 3 state ... 14 utime, 15 stime (clock ticks).
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return u;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        fields.push_back(text.substr(at, blank - at));
        if (blank == std::string::npos) break;
        at = blank + 1;
    }
    if (fields.size() < 13) return u;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    u.cpuSeconds = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / ticks;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) u.rssKb = line.mid(6).trimmed().split(' ')[0].toLong();
    }
    u.ok = true;
    return u;
}

// The CPU some processes use over one stretch of time, and their resident memory at its end:
// each is read at begin() and again at end(), all at the same moments. A process is named by
// its place in the list given.
class UsageSpan {
  public:
    explicit UsageSpan(std::vector<qint64> pids)
        : pids_(std::move(pids)), from_(pids_.size()), to_(pids_.size()) {}

    void begin() {
        from_ = readAll();
        startedAt_ = nowSeconds();
    }
    void end() {
        elapsed_ = nowSeconds() - startedAt_;
        to_ = readAll();
    }

    // CPU seconds (user + system) between begin() and end().
    double cpuSeconds(std::size_t process) const {
        return to_[process].cpuSeconds - from_[process].cpuSeconds;
    }
    // CPU milliseconds per second of the time between begin() and end().
    double cpuMsPerSecond(std::size_t process) const {
        return cpuSeconds(process) * 1000 / elapsed_;
    }
    // Resident memory at end().
    long rssKb(std::size_t process) const { return to_[process].rssKb; }

  private:
    std::vector<ProcUsage> readAll() const {
        std::vector<ProcUsage> usage;
        for (qint64 pid : pids_) usage.push_back(readProc(pid));
        return usage;
    }
    std::vector<qint64> pids_;
    std::vector<ProcUsage> from_, to_;
    double startedAt_ = 0, elapsed_ = 0;
};

}  // namespace aerotrace::bench
