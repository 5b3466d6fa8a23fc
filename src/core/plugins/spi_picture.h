#pragma once
// A picture decoded by a plug-in: the two blocks it returned (released once, when the last copy
// of this goes: freed when they came from a plug-in in the program, unmapped when they came
// through shared memory from a helper process) and their checked layout.
#include <memory>

#include "core/plugins/dib_layout.h"

namespace lumika {

struct SpiPicture {
  std::shared_ptr<const void> info;  // BITMAPINFO with its colour table
  std::shared_ptr<const void> bits;
  DibLayout layout;  // points into the blocks
};

}  // namespace lumika
