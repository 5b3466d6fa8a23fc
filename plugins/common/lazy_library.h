#pragma once
// A codec library opened by its soname the first time a decode needs it. A plug-in that links
// its codec directly makes the viewer load the codec, and all it depends on, at every start;
// this way the start loads only the small plug-in. The library stays loaded once opened.
#include <dlfcn.h>

#include <mutex>

namespace spi_kit {

class LazyLibrary {
 public:
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  // The exported function, or null when the library or the function is missing.
  template <class F>
  F get(const char* name) {
    std::call_once(once_, [this] { handle_ = dlopen(soname_, RTLD_LAZY | RTLD_LOCAL); });
    return handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
  }

 private:
  const char* soname_;
  std::once_flag once_;
  void* handle_ = nullptr;
};

}  // namespace spi_kit

// Declares a table of library functions with the types of their declarations in the library's
// header: LAZY_API_MEMBER(name) in the struct, LAZY_API_LOAD(lib, table, name) to fill it.
#define LAZY_API_MEMBER(name) decltype(&::name) name = nullptr;
#define LAZY_API_LOAD(lib, table, name)           \
  table.name = lib.get<decltype(&::name)>(#name); \
  if (!table.name) return false;
