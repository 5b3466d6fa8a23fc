// Rendering a 24-megapixel photo (6000 x 4000, random pixels) into an 800 x 600 view, in the
// steady state (the working pictures already allocated), against a plain memcpy of the photo:
// reading every source byte once is the floor of the high-quality path.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "core/viewing/colour_pipeline.h"
#include "core/viewing/render_photo.h"

namespace {

using namespace lumika;

constexpr int kRounds = 9;

struct Figure {
  double median, best;
};

// Calls the job once untimed, then times kRounds more calls and sorts them: with 9 rounds the
// median is the fifth-fastest time (index 4) and the best is the fastest.
Figure time(const std::function<void()>& job) {
  job();  // warm the caches and the working pictures
  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    job();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front()};
}

}  // namespace

int main() {
  Bitmap photo(6000, 4000);
  std::mt19937 rng(1);
  for (int y = 0; y < photo.height(); ++y) {
    uint8_t* p = photo.row(y);
    // Fills the whole stride, four random bytes at a time; the min copies only the bytes left when
    // the stride is not a multiple of 4, so no write runs past the row.
    for (int x = 0; x < photo.stride(); x += 4) {
      const uint32_t v = rng();
      std::memcpy(p + x, &v, std::min(4, photo.stride() - x));
    }
  }
  Bitmap copy(6000, 4000), target(800, 600), viewBuffer(800, 600);

  const Figure memcpyFigure = time([&] {
    // Copies stride × height bytes from row 0 as one block, so it relies on the rows lying one
    // after another; this is the baseline every render is measured against.
    std::memcpy(copy.row(0), photo.row(0), static_cast<size_t>(photo.stride()) * photo.height());
  });
  std::printf("memcpy of the 6000x4000 photo (72 MB):       median %7.1f ms, best %7.1f ms\n",
              memcpyFigure.median, memcpyFigure.best);

  struct Case {
    const char* name;
    int quality;
    uint8_t rotation;
    int globalEffect;
    int brightness;
  };
  // Quality 0 is the high-quality path and 1 the fast one; rotation 1 is the "rotated right"
  // cases.
  const Case cases[] = {
      {"high quality, chrome", 0, 0, kEffectChrome, 0},
      {"high quality, chrome, rotated right", 0, 1, kEffectChrome, 0},
      {"high quality, normal, no edits", 0, 0, kEffectNormal, 0},
      {"high quality, sepia, brightness +20", 0, 0, kEffectSepia, 20},
      {"fast, stretch", 1, 0, kEffectChrome, 0},
      {"fast, stretch, brightness +20", 1, 0, kEffectChrome, 20},
      {"fast, rotated right", 1, 1, kEffectChrome, 0},
  };
  for (const Case& c : cases) {
    DisplayedPhoto edits;
    edits.rotation = c.rotation;
    edits.brightness = c.brightness;
    const RenderInput in{photo, edits, 800, 600, 0, 0, false, c.quality, c.globalEffect};
    // The same target and viewBuffer are reused on every call, so after time's warm-up call each
    // timed render runs with its working pictures already allocated.
    const Figure f = time([&] { RenderPhoto(in, target, viewBuffer); });
    std::printf("RenderPhoto into 800x600, %-36s median %7.1f ms, best %7.1f ms (%.2fx memcpy)\n",
                c.name, f.median, f.best, f.median / memcpyFigure.median);
  }
  return 0;
}
