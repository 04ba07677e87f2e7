// The cost of the program's own share of a tick, without any window system:
// how much of a tick is ours and how much is the platform's.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "tests/support/fake_platform.h"

namespace {

// A platform whose verbs cost nothing, so only the program is measured.
class NullPlatform : public kw::test::FakePlatform {
public:
    void fishShowFrame(int) override {}
    void fishMove(int, int) override {}
    void timerStart(unsigned) override {}
};

void MovingTick(benchmark::State& state) {
    NullPlatform p;
    const kw::Point pointer{100000, 100000};  // far away: the fish keeps flying
    kw::App app(p);
    app.start();
    app.settings().notStop = 1;
    int n = 0;
    for (auto _ : state) {
        // start over now and then, so the fish never reaches the pointer
        if (++n % 4096 == 0) app.onFishDragged({0, 0});
        app.onTick(pointer);
    }
}
BENCHMARK(MovingTick);

void HeldTick(benchmark::State& state) {
    NullPlatform p;
    kw::App app(p);
    app.start();
    const kw::Point pointer{app.fish().left(), app.fish().top()};
    for (auto _ : state) app.onTick(pointer);
}
BENCHMARK(HeldTick);

void Swing(benchmark::State& state) {
    int left = 0;
    for (auto _ : state) benchmark::DoNotOptimize(kw::swing(left++));
}
BENCHMARK(Swing);

}  // namespace

BENCHMARK_MAIN();
