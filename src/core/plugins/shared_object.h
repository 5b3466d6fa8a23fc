#pragma once
// A shared object loaded with dlopen from an absolute path, unloaded when it goes.
#include <string>

namespace lumika {

class SharedObject {
 public:
  SharedObject() = default;
  ~SharedObject();
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;

  // Loads the file; false when the path is not absolute or the file is no loadable shared
  // object (a Windows DLL, a text file ...). The dynamic linker never searches a folder of
  // its own for it.
  bool open(const std::string& absolutePath);
  // The address of an exported function, or null.
  void* symbol(const char* name) const;
  bool loaded() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace lumika
