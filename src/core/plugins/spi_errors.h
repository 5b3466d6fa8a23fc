#pragma once
// The errors of the plug-in host, with the texts they carry.
#include <stdexcept>
#include <string>

namespace lumika {

// A plug-in lacks an entry point that its kind needs: "%sは[%s]では使えないSusie Plugin APIです".
class ESPIInvalidAPI : public std::runtime_error {
 public:
  ESPIInvalidAPI(const std::string& function, const std::string& fileName);
};

// A plug-in file cannot be loaded: "%s:Susie Pluginがロードできませんでした".
class ESPIFOpenErrorSPI : public std::runtime_error {
 public:
  explicit ESPIFOpenErrorSPI(const std::string& path);
};

// A second plug-in manager while one exists: "TSPIs は複数生成できません".
class ESPIDupCreateSPIs : public std::runtime_error {
 public:
  ESPIDupCreateSPIs();
};

// No loader could decode a picture: "Susie Plugins could not decode".
class EInvalidGraphic : public std::runtime_error {
 public:
  EInvalidGraphic();
};

}  // namespace lumika
