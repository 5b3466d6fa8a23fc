#include "core/plugins/shared_object.h"

#include <dlfcn.h>

namespace lumika {

SharedObject::~SharedObject() {
  if (handle_) dlclose(handle_);
}

bool SharedObject::open(const std::string& absolutePath) {
  if (handle_ || absolutePath.empty() || absolutePath.front() != '/') return false;
  // Local binding: the entry points of one plug-in never stand in for another's.
  handle_ = dlopen(absolutePath.c_str(), RTLD_LAZY | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* SharedObject::symbol(const char* name) const {
  if (!handle_) return nullptr;
  // dlsym on a handle looks in that object (and what it depends on), not in the program.
  return dlsym(handle_, name);
}

}  // namespace lumika
