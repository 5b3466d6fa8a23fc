#pragma once
// Puts a dialog's frame centred over a window (its frame), pulled back onto the screen.
class QWidget;

namespace lumika {

void centreDialogOn(QWidget* dialog, QWidget* anchor);

}  // namespace lumika
