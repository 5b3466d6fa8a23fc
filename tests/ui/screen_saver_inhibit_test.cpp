/*
 * Tests ScreenSaverInhibit against a fake org.freedesktop.ScreenSaver service exported on a
 * private dbus-daemon, and skips when that daemon cannot be started. The fake runs on its own
 * thread, counts Inhibit calls and records each cookie handed back to UnInhibit. The first test
 * checks that repeated starts take a single inhibit, and that both stopping and destruction give
 * the cookie back. The second checks that nothing is held when no service is registered or no bus
 * address is set.
 */
#include "platform/screen_saver_inhibit.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <mutex>
#include <vector>

namespace lumika {
namespace {

// The desktop's screen saver service, answering on its own thread as a real one would.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  // Atomic because it is increased on the service thread and read on the test thread.
  std::atomic<int> inhibits{0};
  // Guards released, which UnInhibit fills on the service thread.
  std::mutex mutex;
  std::vector<uint> released;

 public slots:
  uint Inhibit(const QString& application, const QString& reason) {
    ++inhibits;
    // A fixed cookie lets the test check that each release passes back what Inhibit returned.
    return 4242;
  }
  void UnInhibit(uint cookie) {
    std::lock_guard<std::mutex> lock(mutex);
    released.push_back(cookie);
  }
};

// A private session bus for the test.
class PrivateBus {
 public:
  PrivateBus() {
    // --print-address makes the daemon write its bus address as its first output line; if it fails
    // to start or prints nothing within 5000 ms, address stays empty and the tests skip.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(2000);
  }
  QString address;

 private:
  QProcess daemon_;
};

TEST(ScreenSaverInhibit, TakenOnceAndGivenBackWithItsCookie) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
  QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("service"));
  ASSERT_TRUE(service.isConnected());
  QThread thread;
  FakeScreenSaver saver;
  // D-Bus calls to saver are then delivered on thread rather than on the test thread.
  saver.moveToThread(&thread);
  thread.start();
  ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
  ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                     QDBusConnection::ExportAllSlots));
  {
    ScreenSaverInhibit inhibit(bus.address);
    inhibit.setInhibited(true);
    inhibit.setInhibited(true);  // a second start changes nothing
    EXPECT_TRUE(inhibit.held());
    EXPECT_EQ(saver.inhibits.load(), 1);
    inhibit.setInhibited(false);
    EXPECT_FALSE(inhibit.held());
    inhibit.setInhibited(true);
  }  // going away gives the inhibit back
  thread.quit();
  // The thread is joined before saver's fields are read, so no slot runs during the checks.
  thread.wait();
  EXPECT_EQ(saver.inhibits.load(), 2);
  std::lock_guard<std::mutex> lock(saver.mutex);
  // One cookie comes from setInhibited(false), the other from the destructor giving back the
  // second inhibit.
  EXPECT_EQ(saver.released, (std::vector<uint>{4242, 4242}));
  // Removes the named connection, so a later connectToBus with this name makes a new one.
  QDBusConnection::disconnectFromBus(QStringLiteral("service"));
}

TEST(ScreenSaverInhibit, WithoutAServiceOrABusNothingIsHeld) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
  ScreenSaverInhibit noService(bus.address);
  noService.setInhibited(true);
  EXPECT_FALSE(noService.held());

  // Saved so the variable can be put back afterwards; it is restored only when it was non-empty.
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  ScreenSaverInhibit noBus;
  noBus.setInhibited(true);
  EXPECT_FALSE(noBus.held());
  if (!saved.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

}  // namespace
}  // namespace lumika

#include "screen_saver_inhibit_test.moc"
