// Claims ".pic" files starting with "PIC" (and is found after the pic_red plug-in, so it is
// asked first) and misbehaves as MISBEHAVE says, the way old plug-ins of other people do:
// crash reads through a null pointer in GetPicture, abort aborts in GetPictureInfo, loop never
// returns from GetPicture, hog takes 64 GB and writes to it without looking, unresolved calls a
// function no library has, load_crash crashes as it is asked for its information, and slow
// takes a second and a half over files starting with "PICSLOW" (and reads the others green),
// and policy reads every file as one pixel whose blue is the scheduling policy it runs under.
#include <sched.h>
#include <unistd.h>

#include "test_plugin.h"

#define crash 1
#define abort_ 2
#define loop 3
#define hog 4
#define unresolved 5
#define load_crash 6
#define slow 7
#define policy 8

#if MISBEHAVE == unresolved
extern "C" int lumika_test_missing_function(void);
#endif

namespace {
const char* const kTexts[] = {"00IN", "misbehaving", "*.pic", "PIC", nullptr};

[[maybe_unused]] void fail() {
#if MISBEHAVE == crash
  volatile int* nothing = nullptr;
  *nothing = 1;
#elif MISBEHAVE == loop
  for (;;) pause();
#elif MISBEHAVE == hog
  const size_t size = size_t{64} << 30;
  volatile char* p = static_cast<volatile char*>(std::malloc(size));
  for (size_t i = 0; i < size; i += 4096) p[i] = 1;
  std::free(const_cast<char*>(p));
#elif MISBEHAVE == unresolved
  lumika_test_missing_function();
#endif
}
}  // namespace

TEST_SPI int32_t GetPluginInfo(int32_t n, char* buf, int32_t len) {
#if MISBEHAVE == load_crash
  volatile int* nothing = nullptr;
  *nothing = n;
#endif
  return test_spi::info(kTexts, n, buf, len);
}
TEST_SPI int32_t IsSupported(const char*, const void* dw) {
  return std::memcmp(dw, "PIC", 3) == 0 ? 1 : 0;
}
TEST_SPI int32_t GetPictureInfo(const char*, int32_t, uint32_t, SpiPictureInfo*) {
#if MISBEHAVE == abort_
  std::abort();
#endif
  return 0;
}
TEST_SPI int32_t GetPicture(const char* path, int32_t, uint32_t, void** pHBInfo, void** pHBm,
                            SpiProgressCallback, intptr_t) {
#if MISBEHAVE == slow
  const std::vector<uint8_t> d = test_spi::readFrom(path, 0);
  if (d.size() >= 7 && std::memcmp(d.data(), "PICSLOW", 7) == 0) usleep(1500 * 1000);
#else
  (void)path;
  fail();
#endif
  *pHBInfo = test_spi::newInfo(1, 1, 24, 0);
  auto* bits = static_cast<uint8_t*>(std::calloc(1, 4));
  bits[1] = 255;
#if MISBEHAVE == policy
  bits[0] = static_cast<uint8_t>(sched_getscheduler(0));
#endif
  *pHBm = bits;
  return 0;
}
