#pragma once
// The byte arithmetic of the fade over one row: every channel of every pixel alike.
#include <cstddef>
#include <cstdint>

namespace lumika {

// to[i] = max(0, from[i] - d).
void DarkenRow(uint8_t* to, const uint8_t* from, size_t bytes, int d);
// to[i] = min(255, max(0, newer[i] - dNew) + max(0, older[i] - dOld)).
void CrossFadeRow(uint8_t* to, const uint8_t* newer, int dNew, const uint8_t* older, int dOld,
                  size_t bytes);

}  // namespace lumika
