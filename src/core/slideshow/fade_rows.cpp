/*
 * Applies the fade's byte arithmetic to one row. DarkenRow subtracts one clamped amount from each
 * byte; CrossFadeRow subtracts an amount from each of two rows and adds the results. Both saturate
 * at 0 and 255. With SSE2 the bulk goes sixteen bytes at a time, and a scalar loop finishes the
 * rest.
 */
#include "core/slideshow/fade_rows.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumika {
namespace {

// A byte minus anything from 255 up is 0, so the amounts fit a byte.
uint8_t Amount(int d) { return static_cast<uint8_t>(std::clamp(d, 0, 255)); }

// Saturating subtraction, the scalar twin of _mm_subs_epu8.
uint8_t Minus(uint8_t v, uint8_t d) { return v > d ? v - d : 0; }

}  // namespace

void DarkenRow(uint8_t* to, const uint8_t* from, size_t bytes, int d) {
  const uint8_t amount = Amount(d);
  size_t i = 0;
#ifdef __SSE2__
  const __m128i a = _mm_set1_epi8(static_cast<char>(amount));
  // Only whole 16-byte blocks go here: for 30 bytes one block covers 0..15 and the scalar loop
  // does 16..29; without SSE2 that loop does every byte.
  for (; i + 16 <= bytes; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_subs_epu8(v, a));
  }
#endif
  for (; i < bytes; ++i) to[i] = Minus(from[i], amount);
}

void CrossFadeRow(uint8_t* to, const uint8_t* newer, int dNew, const uint8_t* older, int dOld,
                  size_t bytes) {
  const uint8_t amountNew = Amount(dNew), amountOld = Amount(dOld);
  size_t i = 0;
#ifdef __SSE2__
  const __m128i an = _mm_set1_epi8(static_cast<char>(amountNew));
  const __m128i ao = _mm_set1_epi8(static_cast<char>(amountOld));
  for (; i + 16 <= bytes; i += 16) {
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(newer + i));
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(older + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_adds_epu8(_mm_subs_epu8(n, an), _mm_subs_epu8(o, ao)));
  }
#endif
  // The int sum can reach 510, and min caps it as _mm_adds_epu8 does: newer 200 minus 100 plus
  // older 180 minus 20 is 260, stored as 255.
  for (; i < bytes; ++i)
    to[i] = static_cast<uint8_t>(
        std::min(Minus(newer[i], amountNew) + Minus(older[i], amountOld), 255));
}

}  // namespace lumika
