#pragma once
// The cleanup program's only window: a small green notice that stays up while the viewer's
// data is removed and closes by itself when that is done.
#include <QWidget>
#include <filesystem>

#include "core/services/shf_operation.h"

class QLabel;

namespace lumika {

class TCleanForm : public QWidget {
 public:
  // folder: the program's own folder, whose data is removed.
  explicit TCleanForm(std::filesystem::path folder, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  TShfOperation SHFOp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();

  std::filesystem::path folder_;
  bool started_ = false;
};

inline constexpr const char* kCleanCaption = "「Lumika２」アンインストール";

}  // namespace lumika
