#include "cleanup/clean_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "cleanup/data_cleanup.h"

namespace lumika {

namespace {

QLabel* whiteLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(15);
  font.setBold(true);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(pal);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TCleanForm::TCleanForm(std::filesystem::path folder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      folder_(std::move(folder)) {
  setWindowTitle(QString::fromUtf8(kCleanCaption));
  setFixedSize(349, 78);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 128, 0));
  setPalette(pal);
  setAutoFillBackground(true);
  Label1 = whiteLabel(this, QStringLiteral("アンインストール前に必要な処理をしています。"), 18, 16);
  Label2 = whiteLabel(this, QStringLiteral("そのままお待ちください。"), 18, 43);
}

void TCleanForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    move(s.width() / 2 - frameGeometry().width() / 2, s.height() / 2 - frameGeometry().height() / 2);
  }
  // The work starts once the window is up and painted; without a window manager no
  // activation arrives, so it does not wait for one.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TCleanForm::FormActivate() {
  repaint();  // the two lines are visible while the work runs
  CleanDataFolder(folder_, SHFOp);
  close();
}

}  // namespace lumika
