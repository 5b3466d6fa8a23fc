// The slideshow transitions on their own: the compute of one step (fade and page wipe), the
// star sand's shuffle and its batch copy per refresh, and the whole duration of each effect at
// its standard speed. The refresh here only counts: painting the window is excluded from every
// figure. The plain per-pixel form of the fade is timed beside the fast one.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

#include "bench_clock.h"
#include "core/slideshow/slide_transition.h"
#include "support/reference/transition_reference.h"

namespace {

using lumika::Bitmap;
using lumika::TransitionChoice;
using lumika::TransitionPump;

Bitmap Noise(int w, int h, unsigned seed) {
  Bitmap b(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 3 * w; ++x) b.row(y)[x] = static_cast<uint8_t>(rng());
  return b;
}

// The moments of every pause of one transition, from its start.
struct Pauses {
  std::vector<double> at;  // ms since the start, one per pause
  double total = 0;        // ms for the whole transition
  // Mean ms between consecutive pauses from pause `from` on: the compute of one step.
  double meanStep(size_t from) const {
    if (at.size() <= from + 1) return 0;
    return (at.back() - at[from]) / static_cast<double>(at.size() - 1 - from);
  }
};

struct Pictures {
  Bitmap old, frame, screen;
  lumika::TransitionWork work;
  std::mt19937 shuffle{1};
  Pictures(int w, int h) : old(Noise(w, h, 1)), frame(Noise(w, h, 2)), screen(w, h) {}

  Pauses play(const TransitionChoice& choice) {
    screen = old;
    Pauses pauses;
    const auto t0 = Clock::now();
    lumika::PlayTransition(
        choice, screen, frame, work,
        [&](TransitionPump) {
          pauses.at.push_back(msSince(t0));
          return true;
        },
        shuffle);
    pauses.total = msSince(t0);
    work.shrink();  // as after every transition of the show: the next one starts cold
    return pauses;
  }
};

TransitionChoice Choice(int effect, int option, int speed) {
  TransitionChoice c;
  c.effect = effect;
  c.starSpeed = c.wipeSpeed = c.fadeSpeed = speed;
  c.wipeDirection = c.fadeMode = option;
  return c;
}

// Fade with S = 128: the compute of one step (the pauses before the first step excluded).
void BM_FadeStep(benchmark::State& state) {
  Pictures pictures(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int mode = static_cast<int>(state.range(2));
  double stepMs = 0;
  for (auto _ : state) stepMs += pictures.play(Choice(3, mode, 4)).meanStep(mode == 2 ? 0 : 1);
  state.counters["ms_per_step"] = benchmark::Counter(stepMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FadeStep)
    ->ArgNames({"w", "h", "mode"})
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The plain per-pixel fade (out and in, S = 8) for comparison.
void BM_FadeStepReference(benchmark::State& state) {
  const Bitmap old = Noise(1024, 768, 1), frame = Noise(1024, 768, 2);
  Bitmap screen, w1(1, 1), w2(1, 1);
  std::mt19937 shuffle(1);
  double stepMs = 0;
  for (auto _ : state) {
    screen = old;
    Pauses pauses;
    const auto t0 = Clock::now();
    lumika::PlayTransitionReference(
        Choice(3, 0, 0), screen, frame, w1, w2,
        [&](TransitionPump) {
          pauses.at.push_back(msSince(t0));
          return true;
        },
        shuffle);
    stepMs += pauses.meanStep(1);
  }
  state.counters["ms_per_step"] = benchmark::Counter(stepMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FadeStepReference)->Unit(benchmark::kMillisecond)->Iterations(2);

// Star sand at 1024 x 768 (786,432 positions): the list filled and shuffled (between the first
// two pauses), and one batch copied per refresh at the given speed.
void BM_StarSand(benchmark::State& state) {
  Pictures pictures(1024, 768);
  double shuffleMs = 0, batchMs = 0;
  for (auto _ : state) {
    const Pauses pauses = pictures.play(Choice(1, 0, static_cast<int>(state.range(0))));
    shuffleMs += pauses.at[1] - pauses.at[0];
    batchMs += pauses.meanStep(1);
  }
  state.counters["shuffle_ms"] = benchmark::Counter(shuffleMs, benchmark::Counter::kAvgIterations);
  state.counters["ms_per_batch"] = benchmark::Counter(batchMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StarSand)->ArgName("speed")->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Page wipe with 2-pixel strips: one step from the left (columns) and from the top (rows).
void BM_PageWipeStep(benchmark::State& state) {
  Pictures pictures(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double stepMs = 0;
  for (auto _ : state)
    stepMs += pictures.play(Choice(2, static_cast<int>(state.range(2)), 3)).meanStep(0);
  state.counters["ms_per_step"] = benchmark::Counter(stepMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageWipeStep)
    ->ArgNames({"w", "h", "direction"})
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 2})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMillisecond);

// A whole transition at the standard speed of its effect (star sand 100 refreshes, page wipe
// 2-pixel strips from the left, fade 32 steps in each mode), as the window size and the full
// 1920 x 1080 screen; the refresh only counts.
void BM_WholeTransition(benchmark::State& state) {
  Pictures pictures(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int effect = static_cast<int>(state.range(2)), option = static_cast<int>(state.range(3));
  const int standard[4] = {0, 2, 3, 2};
  double refreshes = 0;
  for (auto _ : state)
    refreshes +=
        static_cast<double>(pictures.play(Choice(effect, option, standard[effect])).at.size());
  state.counters["pauses"] = benchmark::Counter(refreshes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeTransition)
    ->ArgNames({"w", "h", "effect", "option"})
    ->ArgsProduct({{800}, {600}, {1, 2}, {0}})
    ->ArgsProduct({{800}, {600}, {3}, {0, 1, 2, 3}})
    ->ArgsProduct({{1920}, {1080}, {1, 2}, {0}})
    ->ArgsProduct({{1920}, {1080}, {3}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
