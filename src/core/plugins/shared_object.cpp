#include "core/plugins/shared_object.h"

#include <dlfcn.h>

namespace lumika {

SharedObject::~SharedObject() {
  if (handle_) dlclose(handle_);
}

bool SharedObject::open(const std::string& absolutePath) {
  if (handle_ || absolutePath.empty() || absolutePath.front() != '/') return false;
  // Local binding: the entry points of one plug-in never stand in for another's. Binding every
  // symbol now turns a missing one into a refusal here instead of the end of the process at
  // the first call that needs it.
  handle_ = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "";
  }
  return handle_ != nullptr;
}

void* SharedObject::symbol(const char* name) const {
  if (!handle_) return nullptr;
  // dlsym on a handle looks in that object (and what it depends on), not in the program.
  return dlsym(handle_, name);
}

}  // namespace lumika
