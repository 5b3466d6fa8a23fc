#pragma once
// A scratch folder of plug-ins for one test: copies of the test plug-ins (built into
// LUMIKA_TEST_SPI_DIR) and of the bundled ones (in LUMIKA_PROGRAM_DIR).
#include <string>

#include "support/temp_dir.h"

namespace lumika::test {

// The folders the build put the plug-ins in.
std::string testPluginDir();
std::string bundledPluginDir();
// The helper program that runs the plug-ins a user added.
std::string spiHostProgram();

class PluginFolder {
 public:
  // Copies a test plug-in ("trivial") into the folder, as "trivial.spi" or under the file
  // name `as`.
  std::string addTestPlugin(const std::string& name, const std::string& as = "");
  std::string str() const { return dir_.str(); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

// A file of the trivial test format: "TRIV", w, h, spare byte, a zero, then RGB rows.
std::string trivialFile(int w, int h, uint8_t spare, uint8_t r, uint8_t g, uint8_t b);

}  // namespace lumika::test
