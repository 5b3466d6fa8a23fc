#pragma once
// One loaded plug-in file and its kinds: TSPI (any plug-in), TLoaderSPI (reads something),
// TInSPI (import, "00IN"), TAmSPI (archive, "00AM"), TXnSPI (export, "00XN").
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/plugins/shared_object.h"
#include "core/plugins/spi_abi.h"

namespace lumika {

// The nine entry points of the API; each null when the plug-in does not export it.
struct SpiEntryPoints {
  SpiGetPluginInfo GetPluginInfo = nullptr;
  SpiConfigurationDlg ConfigurationDlg = nullptr;
  SpiIsSupported IsSupported = nullptr;
  SpiGetPictureInfo GetPictureInfo = nullptr;
  SpiGetPicture GetPicture = nullptr;
  SpiGetPreview GetPreview = nullptr;
  SpiGetArchiveInfo GetArchiveInfo = nullptr;
  SpiGetFileInfo GetFileInfo = nullptr;
  SpiGetFile GetFile = nullptr;
};

enum class SpiKind { kOther, kImport, kArchive, kExport };

class TSPI {
 public:
  virtual ~TSPI() = default;
  TSPI(const TSPI&) = delete;
  TSPI& operator=(const TSPI&) = delete;

  // The module's full file name (the absolute path it was loaded from).
  const std::string& FileName() const { return fileName_; }
  // GetPluginInfo number 0, such as "00IN"; 1, the description; 2, 4, ... the filters
  // (such as "*.pic;*.pi2") and 3, 5, ... their descriptions. Texts are UTF-8.
  const std::string& APIVersion() const { return apiVersion_; }
  const std::string& Description() const { return description_; }
  const std::vector<std::string>& Filters() const { return filters_; }
  const std::vector<std::string>& FilterDescriptions() const { return filterDescriptions_; }
  const SpiEntryPoints& entries() const { return entries_; }
  virtual SpiKind kind() const { return SpiKind::kOther; }
  // One of the program's own plug-ins from the program folder (not one the user added).
  bool bundled() const { return bundled_; }

  // A plug-in that does not say it is thread-safe is called by one thread at a time: hold
  // this lock around every call into it (it holds nothing for a thread-safe one).
  std::unique_lock<std::mutex> callGuard() const;
  bool threadSafe() const { return threadSafe_; }

  // Loads the file as a plug-in of class T: loads the module, looks up the entry points,
  // checks those that T needs and reads the plug-in's information. Throws ESPIFOpenErrorSPI
  // when the file cannot be loaded, ESPIInvalidAPI when a needed entry point is missing.
  template <class T>
  static std::unique_ptr<T> open(const std::string& path) {
    std::unique_ptr<T> plugin(new T());
    plugin->load(path);
    return plugin;
  }

 protected:
  TSPI() = default;
  // The entry points this kind cannot do without, by name.
  virtual std::vector<std::string> requiredEntries() const { return {"GetPluginInfo"}; }

 private:
  void load(const std::string& path);
  void readInformation();
  // GetPluginInfo(infono) as text; false when the plug-in answers 0 or less.
  bool info(int32_t infono, std::string& text) const;

  SharedObject module_;
  std::string fileName_;
  std::string apiVersion_;
  std::string description_;
  std::vector<std::string> filters_;
  std::vector<std::string> filterDescriptions_;
  SpiEntryPoints entries_;
  bool threadSafe_ = false;
  bool bundled_ = false;
  mutable std::mutex calls_;

  friend class TSPIs;
};

class TXnSPI : public TSPI {
 public:
  SpiKind kind() const override { return SpiKind::kExport; }
};

class TLoaderSPI : public TSPI {
 protected:
  std::vector<std::string> requiredEntries() const override {
    return {"GetPluginInfo", "IsSupported"};
  }
};

class TInSPI : public TLoaderSPI {
 public:
  SpiKind kind() const override { return SpiKind::kImport; }

 protected:
  std::vector<std::string> requiredEntries() const override {
    return {"GetPluginInfo", "IsSupported", "GetPictureInfo", "GetPicture"};
  }
};

class TAmSPI : public TLoaderSPI {
 public:
  SpiKind kind() const override { return SpiKind::kArchive; }

 protected:
  std::vector<std::string> requiredEntries() const override {
    return {"GetPluginInfo", "IsSupported", "GetArchiveInfo", "GetFileInfo", "GetFile"};
  }
};

// Loads the plug-in at an absolute path as the class its API version names ("00IN" TInSPI,
// "00AM" TAmSPI, "00XN" TXnSPI, anything else TSPI). Null when the file cannot be loaded or
// lacks an entry point its kind needs; nothing is shown.
std::unique_ptr<TSPI> CreatePlugin(const std::string& path);

// A plug-in text: valid UTF-8 as it is, anything else read as CP932.
std::string pluginText(std::string_view bytes);

}  // namespace lumika
