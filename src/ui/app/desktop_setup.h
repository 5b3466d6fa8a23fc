#pragma once
// What the program sets up on the desktop before its first window: the Japanese font, Qt's own
// dialogs in Japanese, the program's icon, and hints that show after 800 ms and stay an hour.
class QApplication;
class QIcon;

namespace lumika {

void setUpDesktop(QApplication& app);

// The program's icon, drawn at the sizes a desktop asks for.
QIcon programIcon();

}  // namespace lumika
