#pragma once
// A picture decoded by a plug-in: the two blocks it returned (freed once, when this goes) and
// their checked layout.
#include <cstdlib>
#include <memory>

#include "core/plugins/dib_layout.h"

namespace lumika {

struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};
using MallocBlock = std::unique_ptr<void, FreeBlock>;

struct SpiPicture {
  MallocBlock info;  // BITMAPINFO with its colour table
  MallocBlock bits;
  DibLayout layout;  // points into the blocks
};

}  // namespace lumika
