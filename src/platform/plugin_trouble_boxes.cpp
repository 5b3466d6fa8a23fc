/*
 * The queued call runs on windowThread_'s thread, the window thread, whichever thread reported the
 * trouble.
 */
#include "platform/plugin_trouble_boxes.h"

#include <QMetaObject>

namespace lumika {

void PluginTroubleBoxes::pluginTrouble(const std::string& message) {
  QMetaObject::invokeMethod(
      &windowThread_, [this, message] { platform_.showErrorBox(message); }, Qt::QueuedConnection);
}

}  // namespace lumika
