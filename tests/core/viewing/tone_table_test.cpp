#include "core/viewing/tone_table.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

// The table gives what the colour pipeline and the tone steps give, for every effect and for
// edits far outside the usual range (a Lumika-format file may carry any numbers).
TEST(ToneTable, AgreesWithThePipelineAndTheToneSteps) {
  for (int effect = 0; effect < 4; ++effect) {
    for (int brightness : {-300, -30, 0, 40, 300}) {
      for (int contrast : {0, 1, 128, 256, 300, 1024, 5000}) {
        const ColourParams p = ColourParams::forRender(effect, brightness, contrast);
        const ToneTable pipeline = ToneTable::forPipeline(p);
        const ToneTable steps = ToneTable::forToneSteps(p);
        for (int r = 0; r < 256; r += 15) {
          for (int g = 0; g < 256; g += 17) {
            for (int b = 1; b < 256; b += 23) {
              ASSERT_EQ(pipeline.apply(r, g, b), ColourPipeline(r, g, b, 1, p))
                  << effect << " " << brightness << " " << contrast << " " << r << "," << g << ","
                  << b;
              const Rgb c{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                          static_cast<uint8_t>(b)};
              ASSERT_EQ(steps.apply(r, g, b), ToneSteps(c, p))
                  << effect << " " << brightness << " " << contrast << " " << r << "," << g << ","
                  << b;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace lumika
