/*
 * Sets the program's application-wide defaults: name, desktop id, a 12-pixel font, Qt's Japanese
 * texts and the window icon. Through a proxy style, tooltips appear after 800 ms; through an
 * application event filter, they stay up for an hour. programIcon draws the fallback icon at six
 * sizes from one 16-unit drawing.
 */
#include "ui/app/desktop_setup.h"

#include <QApplication>
#include <QFont>
#include <QHelpEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QToolTip>
#include <QTranslator>

namespace lumika {

namespace {

constexpr int kHintDelayMs = 800;
constexpr int kHintDurationMs = 60 * 60 * 1000;

class HintDelayStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// A hint stays up for an hour, or until the pointer leaves its control.
class LongHints : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Installed on the application, it sees the ToolTip events of every object; non-widgets and
    // widgets without a tooltip fall through to Qt's normal handling.
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->toolTip().isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // Passing widget->rect() hides the text once the pointer leaves the widget; returning true
    // keeps Qt from showing its own shorter-lived tip.
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, widget->rect(),
                       kHintDurationMs);
    return true;
  }
};

void loadQtTranslations(QApplication& app) {
  // The app owns the translator once it is installed; it is deleted when qtbase_ja cannot be
  // loaded, leaving Qt's untranslated texts.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  else
    delete translator;
}

QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // s scales the 16-unit drawing: at size 32, s is 2, so the frame spans 0 to 32 across and 2 to
  // 30 down.
  const qreal s = size / 16.0;
  // A green frame around a photo: sky, sun and a hill.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 128, 0));
  p.drawRoundedRect(QRectF(0, 1 * s, 16 * s, 14 * s), 2 * s, 2 * s);
  p.setBrush(QColor(150, 200, 255));
  p.drawRect(QRectF(2 * s, 3 * s, 12 * s, 10 * s));
  p.setBrush(QColor(255, 176, 0));
  p.drawEllipse(QRectF(9 * s, 4 * s, 3 * s, 3 * s));
  p.setBrush(QColor(60, 140, 60));
  p.drawPolygon(QPolygonF({QPointF(2 * s, 13 * s), QPointF(7 * s, 7 * s), QPointF(11 * s, 11 * s),
                           QPointF(14 * s, 9 * s), QPointF(14 * s, 13 * s)}));
  return pixmap;
}

}  // namespace

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(drawIcon(size));
  return icon;
}

void setUpDesktop(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Lumika２"));
  // The installed desktop entry and icon share this id; the portable copy draws its own icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.lumika2.Lumika2"));
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  loadQtTranslations(app);
  // The theme icon is used when one is installed; otherwise the drawn icon is used.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.lumika2.Lumika2"), programIcon()));
  QApplication::setStyle(new HintDelayStyle);
  app.installEventFilter(new LongHints(&app));
}

}  // namespace lumika
