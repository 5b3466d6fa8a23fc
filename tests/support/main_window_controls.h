#pragma once
// The controls of the main window under their design names, found as a user would find them:
// by what the window shows.
#include <QWidget>

#include "ui/frame/main_form_controls.h"

namespace lumika::test {

inline MainFormControls controlsOf(const QWidget& window) {
  return MainFormControls::lookUp(window);
}

}  // namespace lumika::test
