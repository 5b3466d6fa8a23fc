/*
 * Finds the build's plug-in folders through compile-time definitions and fills a per-test TempDir
 * with copies of test plug-ins. It also builds files in the trivial test format.
 */
#include "support/plugin_folder.h"

#include <filesystem>

namespace lumika::test {

std::string testPluginDir() { return LUMIKA_TEST_SPI_DIR; }
std::string bundledPluginDir() { return LUMIKA_PROGRAM_DIR; }
std::string spiHostProgram() { return std::string(LUMIKA_PROGRAM_DIR) + "/lumika2-spi-host"; }

std::string PluginFolder::addTestPlugin(const std::string& name, const std::string& as) {
  namespace fs = std::filesystem;
  // `as` replaces the whole file name, extension included. Overwriting lets a test copy the same
  // plug-in twice; a missing source makes copy_file throw.
  const fs::path to = dir_.path() / (as.empty() ? name + ".spi" : as);
  fs::copy_file(fs::path(testPluginDir()) / (name + ".spi"), to,
                fs::copy_options::overwrite_existing);
  return to.string();
}

std::string trivialFile(int w, int h, uint8_t spare, uint8_t r, uint8_t g, uint8_t b) {
  std::string s = "TRIV";
  // Width, height and spare take one byte each, so only sizes up to 255 are stored as given.
  s += static_cast<char>(w);
  s += static_cast<char>(h);
  s += static_cast<char>(spare);
  s += '\0';
  for (int i = 0; i < w * h; ++i) {
    s += static_cast<char>(r);
    s += static_cast<char>(g);
    s += static_cast<char>(b);
  }
  return s;
}

}  // namespace lumika::test
