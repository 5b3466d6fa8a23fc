#pragma once
// One loaded plug-in file and its kinds: TSPI (any plug-in), TLoaderSPI (reads something),
// TInSPI (import, "00IN"), TAmSPI (archive, "00AM"), TXnSPI (export, "00XN").
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/plugins/spi_caller.h"
#include "core/plugins/spi_entry_points.h"
#include "core/plugins/spi_helper_process.h"
#include "core/plugins/spi_isolated.h"

namespace lumika {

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
  // Whether the plug-in exports the entry point of this name ("GetPicture" ...).
  bool hasEntry(const std::string& name) const { return hasEntryPoint(presence_, name); }
  virtual SpiKind kind() const { return SpiKind::kOther; }
  // The plug-in says it may be called from several threads at once.
  bool threadSafe() const { return threadSafe_; }
  // One of the program's own plug-ins from the program folder (not one the user added).
  bool bundled() const { return bundled_; }
  // It runs in helper processes, away from the program.
  bool isolated() const { return isolated_; }
  // It crashed or hung during this run and is asked no more.
  bool setAside() const { return setAside_.load(); }

  // See SpiCaller::decode. Only for import plug-ins.
  SpiDecodeReply decode(const std::string& path, const char* header, bool macBinary) const {
    return caller_->decode(path, header, macBinary);
  }

  // Loads the file into the program as a plug-in of class T: loads the module, looks up the
  // entry points, checks those that T needs and reads the plug-in's information. Throws
  // ESPIFOpenErrorSPI when the file cannot be loaded (*linkerError says why), ESPIInvalidAPI
  // when a needed entry point is missing.
  template <class T>
  static std::unique_ptr<T> open(const std::string& path, std::string* linkerError = nullptr) {
    std::unique_ptr<T> plugin(new T());
    plugin->load(path, linkerError);
    return plugin;
  }
  // A plug-in of class T run by helper processes, from what its first helper said. Throws
  // ESPIInvalidAPI when a needed entry point is missing.
  template <class T>
  static std::unique_ptr<T> adopt(const std::string& path, const SpiHello& hello,
                                  const SpiIsolation& isolation) {
    std::unique_ptr<T> plugin(new T());
    plugin->adoptHello(path, hello, isolation);
    return plugin;
  }

 protected:
  TSPI() = default;
  // The entry points this kind cannot do without, by name.
  virtual std::vector<std::string> requiredEntries() const { return {"GetPluginInfo"}; }

 private:
  void load(const std::string& path, std::string* linkerError);
  void adoptHello(const std::string& path, const SpiHello& hello, const SpiIsolation& isolation);
  void checkEntries() const;
  // Marks the plug-in set aside; true for the call that did it.
  bool markSetAside() const;

  std::string fileName_;
  std::string apiVersion_;
  std::string description_;
  std::vector<std::string> filters_;
  std::vector<std::string> filterDescriptions_;
  unsigned presence_ = 0;
  bool threadSafe_ = false;
  bool bundled_ = false;
  bool isolated_ = false;
  mutable std::atomic<bool> setAside_{false};
  std::unique_ptr<SpiCaller> caller_;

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

// How a plug-in file is loaded: into the program, or into helper processes.
struct SpiLoading {
  bool inProcess = true;
  SpiIsolation isolation;  // when not inProcess
  // What a helper said about the file before (then none is asked now), and where to keep what
  // a helper says now (set when one answered).
  std::optional<SpiHello> known;
  std::optional<SpiHello>* learned = nullptr;
};

// Why a plug-in file is not used (shown in the plug-in list); end tells whether its helper
// crashed or hung on the way.
struct SpiRefusal {
  std::string reason;
  SpiCallEnd end = SpiCallEnd::kAnswered;
};

// Loads the plug-in at an absolute path as the class its API version names ("00IN" TInSPI,
// "00AM" TAmSPI, "00XN" TXnSPI, anything else TSPI). Null when the file cannot be loaded or
// lacks an entry point its kind needs, with the reason in *refusal; nothing is shown.
std::unique_ptr<TSPI> CreatePlugin(const std::string& path, const SpiLoading& loading = {},
                                   SpiRefusal* refusal = nullptr);

// A plug-in text: valid UTF-8 as it is, anything else read as CP932.
std::string pluginText(std::string_view bytes);

}  // namespace lumika
