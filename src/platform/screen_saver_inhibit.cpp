#include "platform/screen_saver_inhibit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>

namespace lumika {

namespace {

constexpr int kCallTimeoutMs = 2000;
const char* const kConnectionName = "lumika-screen-saver";

// The session bus, when there is one. Nothing is started to get one: a desktop without a
// session bus has no screen saver to talk to.
QDBusConnection sessionBus(const QString& address) {
  if (!address.isEmpty())
    return QDBusConnection::connectToBus(address, QString::fromLatin1(kConnectionName) + address);
  const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
      !(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && QFileInfo::exists(runtimeBus)))
    return QDBusConnection(QString());
  return QDBusConnection::sessionBus();
}

QDBusMessage screenSaverCall(const QString& method) {
  return QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
      QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

}  // namespace

ScreenSaverInhibit::ScreenSaverInhibit(QString busAddress) : busAddress_(std::move(busAddress)) {}

ScreenSaverInhibit::~ScreenSaverInhibit() { setInhibited(false); }

void ScreenSaverInhibit::setInhibited(bool on) {
  if (on == held_) return;
  QDBusConnection bus = sessionBus(busAddress_);
  if (!bus.isConnected()) {
    held_ = false;  // a bus that went away took the inhibit with it
    return;
  }
  if (on) {
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Lumika2") << QStringLiteral("スライドショー");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    cookie_ = reply.arguments().constFirst().toUInt();
    held_ = true;
  } else {
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie_;
    bus.call(call, QDBus::Block, kCallTimeoutMs);
    held_ = false;
    cookie_ = 0;
  }
}

}  // namespace lumika
