// The gravity timer's real period: the game's GravityTimer runs on an event loop for a while
// (60 s unless told otherwise) and the monotonic time of every tick is recorded. Prints the
// intervals' mean, standard deviation, minimum and maximum, how late each tick came against its
// due moment (k x 15.625 ms after the start), and the drift: ticks counted against 64 a second.
//
// usage: tick_period_bench [SECONDS]
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/widgets/GravityTimer.h"

namespace {

// The clock's epoch is arbitrary, so a single value means nothing and only differences between two
// readings are used.
int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Summary {
    double mean = 0, sd = 0, min = 0, max = 0;
};

// An empty input returns all zeros, which also keeps the division and the dereferenced minimum and
// maximum below valid.
Summary summarize(const std::vector<double>& v) {
    Summary s;
    if (v.empty()) return s;
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    double sq = 0;
    for (double x : v) sq += (x - s.mean) * (x - s.mean);
    // Sample deviation, dividing by n - 1; a single value would divide by zero, so it gets 0.
    s.sd = v.size() > 1 ? std::sqrt(sq / static_cast<double>(v.size() - 1)) : 0;
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    s.min = *lo;
    s.max = *hi;
    return s;
}

// Nearest rank without interpolation: for 101 values and p = 0.99 the index is 99. p must lie in
// 0..1 or the index leaves the vector. The vector is taken by value, so sorting leaves the
// caller's time order alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    // Written as a negation so that NaN is refused too; text that is no number arrives as 0.
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: tick_period_bench [SECONDS]\n");
        return 2;
    }

    std::vector<int64_t> ticks;
    // Room for 10 % more ticks than expected, 4240 for 60 s, so that no reallocation delays the
    // recording of a tick.
    ticks.reserve(static_cast<size_t>(seconds * 64 * 1.1) + 16);
    zelmora::GravityTimer timer(nullptr);
    QObject::connect(&timer, &zelmora::GravityTimer::tick, [&ticks] { ticks.push_back(nowNs()); });

    // Read before the timer is enabled, so the lateness includes the cost of starting it.
    const int64_t start = nowNs();
    timer.setEnabled(true);
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, [&] {
        timer.setEnabled(false);
        app.quit();
    });
    app.exec();
    const int64_t end = nowNs();

    // At least two ticks are needed for one interval; with a single tick the rate at the end would
    // divide by zero.
    if (ticks.size() < 2) {
        std::fprintf(stderr, "only %zu ticks\n", ticks.size());
        return 1;
    }
    constexpr double kPeriodMs = zelmora::GravityTimer::kPeriodNs / 1e6;
    std::vector<double> intervals, lateness;
    for (size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6);
    // Tick 0 is due one period after the start, hence i + 1: arriving at 15.700 ms it is 0.075 ms
    // late. Negative values are early. Ticks are matched by index, so a lost one makes all later
    // ones a period later.
    for (size_t i = 0; i < ticks.size(); ++i)
        lateness.push_back(static_cast<double>(ticks[i] - start) / 1e6 -
                           static_cast<double>(i + 1) * kPeriodMs);
    const Summary iv = summarize(intervals);
    const Summary late = summarize(lateness);
    const auto bursts =
        std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms < 1.0; });
    const auto slow = std::count_if(intervals.begin(), intervals.end(),
                                    [&](double ms) { return ms > 2 * kPeriodMs; });

    const double elapsed = static_cast<double>(end - start) / 1e9;
    // Over the span from the start to the last tick: ticks due by then against ticks counted.
    const double span = static_cast<double>(ticks.back() - start) / 1e9;
    // Ending at the last tick keeps the unfinished period after it from counting as drift. With
    // 640 ticks, the last at 10.001 s, 640.064 were due: -0.064 ticks, or -1 ms.
    const double due = span * 64;
    const auto counted = static_cast<double>(ticks.size());
    std::printf("run                 %.3f s, %zu ticks (64 x %.3f s = %.1f expected)\n", elapsed,
                ticks.size(), elapsed, elapsed * 64);
    std::printf("interval mean       %.4f ms (ideal %.4f ms)\n", iv.mean, kPeriodMs);
    std::printf("interval sd         %.4f ms\n", iv.sd);
    std::printf("interval min / max  %.4f / %.4f ms\n", iv.min, iv.max);
    std::printf("interval p1 / p99   %.4f / %.4f ms\n", percentile(intervals, 0.01),
                percentile(intervals, 0.99));
    std::printf("intervals < 1 ms    %lld (catch-up bursts), > %.2f ms: %lld\n",
                static_cast<long long>(bursts), 2 * kPeriodMs, static_cast<long long>(slow));
    std::printf("lateness mean / sd  %.4f / %.4f ms (tick time - due time)\n", late.mean, late.sd);
    std::printf("lateness min / max  %.4f / %.4f ms\n", late.min, late.max);
    std::printf("drift               %+.2f ticks over %.3f s (%.0f counted, %.2f due) = %+.3f ms\n",
                counted - due, span, counted, due, (counted - due) * kPeriodMs);
    std::printf("drift vs run        %+.2f ticks (%.0f counted - 64 x %.3f s)\n",
                counted - elapsed * 64, counted, elapsed);
    // n ticks enclose n - 1 intervals: 641 ticks with 10 s between first and last give 64.
    std::printf("rate                %.5f ticks/s\n",
                (counted - 1) / (static_cast<double>(ticks.back() - ticks.front()) / 1e9));
    return 0;
}
