#pragma once
// The plug-in host's troubles as error boxes: a plug-in set aside may be met by a thumbnail
// worker, so the box is opened on the window thread, after the work under way.
#include <QObject>

#include "core/plugins/spi_trouble.h"
#include "core/services/platform.h"

namespace lumika {

class PluginTroubleBoxes : public SpiTroubleListener {
 public:
  // Made on the window thread.
  explicit PluginTroubleBoxes(Platform& platform) : platform_(platform) {}
  void pluginTrouble(const std::string& message) override;

 private:
  Platform& platform_;
  QObject windowThread_;
};

}  // namespace lumika
