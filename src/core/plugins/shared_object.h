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

  // Loads the file with every symbol it needs resolved now; false when the path is not
  // absolute, the file is no loadable shared object (a Windows DLL, a text file ...) or a
  // library or symbol it needs is missing (error() says which). The dynamic linker never
  // searches a folder of its own for it.
  bool open(const std::string& absolutePath);
  // The dynamic linker's reason when open failed.
  const std::string& error() const { return error_; }
  // The address of an exported function, or null.
  void* symbol(const char* name) const;
  bool loaded() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace lumika
