/*
 * Builds each host error's message from its arguments and a fixed text and hands it to
 * std::runtime_error, so what() returns that message.
 */
#include "core/plugins/spi_errors.h"

namespace lumika {

// The function name comes first, then the plug-in file name in brackets.
ESPIInvalidAPI::ESPIInvalidAPI(const std::string& function, const std::string& fileName)
    : std::runtime_error(function + "は[" + fileName + "]では使えないSusie Plugin APIです") {}

ESPIFOpenErrorSPI::ESPIFOpenErrorSPI(const std::string& path)
    : std::runtime_error(path + ":Susie Pluginがロードできませんでした") {}

ESPIDupCreateSPIs::ESPIDupCreateSPIs() : std::runtime_error("TSPIs は複数生成できません") {}

EInvalidGraphic::EInvalidGraphic() : std::runtime_error("Susie Plugins could not decode") {}

}  // namespace lumika
