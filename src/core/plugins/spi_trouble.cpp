/*
 * Builds the Japanese texts shown when plug-ins fail: the message when one is set aside during a
 * decode, the list of plug-ins skipped at start, and the short reasons shown in the plug-in list.
 * Every path goes through displayText. notLoadableReason picks its reason from the file's first
 * two bytes and from the linker's error text.
 */
#include "core/plugins/spi_trouble.h"

#include <fstream>

#include "core/text/cp932.h"

namespace lumika {

namespace {

// "signal 11" as "シグナル 11", "exit 3" as "終了コード 3".
std::string howItEndedText(const std::string& how) {
  // rfind(x, 0) == 0 is a prefix test; "signal 11" gives substr(7) = "11". Any other text gives an
  // empty string, so no parenthesis is shown.
  if (how.rfind("signal ", 0) == 0) return "（シグナル " + how.substr(7) + "）";
  if (how.rfind("exit ", 0) == 0) return "（終了コード " + how.substr(5) + "）";
  return {};
}

bool startsWithMz(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[2] = {};
  // A file shorter than two bytes, or one that cannot be read, gives false.
  return in.read(head, 2) && head[0] == 'M' && head[1] == 'Z';
}

}  // namespace

std::string pluginSetAsideMessage(const std::string& pluginPath, const std::string& photoPath,
                                  SpiCallEnd end, const std::string& howItEnded) {
  // Only kHung gets the timeout sentence; every other end gets the crash sentence with the
  // recognized detail.
  std::string first = end == SpiCallEnd::kHung
                          ? "Susieプラグインが10秒以上応答しないため、読み込みを中止しました。"
                          : "Susieプラグインが画像の読み込み中に異常終了しました" +
                                howItEndedText(howItEnded) + "。";
  return first +
         "\nこのプラグインは、ファイルが更新されるまで使用しません。\n\nプラグイン：" +
         displayText(pluginPath) + "\n画像：" + displayText(photoPath);
}

std::string pluginsSkippedMessage(const std::vector<std::string>& pluginPaths) {
  std::string text =
      "次のSusieプラグインは、異常終了したことがあるため使用していません。\n"
      "プラグインのファイルが更新されると、再び使用します。\n";
  for (const std::string& p : pluginPaths) {
    text += '\n';
    text += displayText(p);
  }
  return text;
}

std::string notLoadableReason(const std::string& path, const std::string& linkerError) {
  // The MZ check comes before the linker text, so such a file always gets this reason.
  if (startsWithMz(path)) return "Windows用のプラグインのため使用できません";
  if (linkerError.find("undefined symbol") != std::string::npos ||
      linkerError.find("cannot open shared object") != std::string::npos ||
      linkerError.find("version `") != std::string::npos) {
    // The linker's detail after the plug-in's own path names the missing library or symbol.
    std::string detail = linkerError;
    // For example, "/p/a.so: undefined symbol: foo" with path "/p/a.so" leaves "undefined symbol:
    // foo"; the prefix is stripped only when the text before the first ": " equals the path
    // exactly.
    const size_t colon = detail.find(": ");
    if (colon != std::string::npos && detail.compare(0, colon, path) == 0)
      detail = detail.substr(colon + 2);
    return "必要なライブラリまたは関数がないため使用できません（" + displayText(detail) + "）";
  }
  return "プラグインとして読み込めないファイルです";
}

std::string setAsideReason() {
  return "以前に異常終了したため使用していません（ファイルが更新されると再び使用します）";
}

std::string setAsideThisRunReason() { return "異常終了したため使用を中止しました"; }

// kHung gets the not-responding reason; every other end gets the crashed reason.
std::string failedAtLoadReason(SpiCallEnd end) {
  return end == SpiCallEnd::kHung ? "読み込み中に応答しなくなったため使用していません"
                                  : "読み込み中に異常終了したため使用していません";
}

std::string noHelperReason() {
  return "プラグインを動かす補助プログラム（lumika2-spi-host）が見つからないため使用できません";
}

}  // namespace lumika
