#pragma once
// The side file that keeps the rotation of a photo of a configured folder, beside its
// thumbnail in the cache: two lines, "100" and the rotation code.
#include <cstdint>
#include <string>

namespace lumika {

// Writes the side file whole (a crash never leaves half of it); false with the reason in
// *error when it cannot be written.
bool writeSideFile(const std::string& sideFile, uint8_t rotation, std::string* error);

// Removes a file of the cache when it is there; false with the reason in *error when it is
// there and cannot be removed.
bool removeCacheFile(const std::string& path, std::string* error);

}  // namespace lumika
