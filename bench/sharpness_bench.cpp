// Sharpening a 1024 x 768 view: the row form on one thread and on all cores, against the
// plain per-pixel form with its whole copy and mask composition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "core/viewing/sharpness.h"
#include "support/reference/sharpness_reference.h"

namespace {

// Builds a deterministic grey-ish diagonal gradient with noise; for example the byte at x = 300
// (pixel 100) on row 40 is (100 + 40) / 7 + 40 = 60, plus noise in -6..6.
lumika::Bitmap photoLike() {
  lumika::Bitmap bmp(1024, 768);
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < bmp.height(); ++y) {
    uint8_t* p = bmp.row(y);
    for (int x = 0; x < 3 * bmp.width(); ++x)
      p[x] = static_cast<uint8_t>(std::clamp((x / 3 + y) / 7 + 40 + noise(rng), 0, 255));
  }
  return bmp;
}

void BM_Reference(benchmark::State& state) {
  const lumika::Bitmap picture = photoLike();
  lumika::Bitmap work = picture;
  for (auto _ : state) {
    // The sharpening works in place, so each iteration restores the original pixels first; the
    // copy is part of the timed loop, and BM_CopyOnly measures that share alone.
    work = picture;
    lumika::ApplySharpnessReference(work, 0, 0, 1024, 768, 12);
    // Keeps the compiler from discarding the result as unused.
    benchmark::DoNotOptimize(work.row(0));
  }
}

void BM_Bands(benchmark::State& state) {
  const lumika::Bitmap picture = photoLike();
  lumika::Bitmap work = picture;
  for (auto _ : state) {
    work = picture;
    // The benchmark's argument (1 or 2, from the registration below) is passed as the last
    // parameter.
    lumika::ApplySharpnessInBands(work, 0, 0, 1024, 768, 12, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(work.row(0));
  }
}

void BM_Chosen(benchmark::State& state) {
  const lumika::Bitmap picture = photoLike();
  lumika::Bitmap work = picture;
  for (auto _ : state) {
    work = picture;
    lumika::ApplySharpness(work, 0, 0, 1024, 768, 12);
    benchmark::DoNotOptimize(work.row(0));
  }
}

void BM_CopyOnly(benchmark::State& state) {
  const lumika::Bitmap picture = photoLike();
  lumika::Bitmap work = picture;
  for (auto _ : state) {
    work = picture;
    benchmark::DoNotOptimize(work.row(0));
  }
}

BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);
// Wall-clock time is used, so work done on other threads is counted.
BENCHMARK(BM_Bands)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Chosen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
