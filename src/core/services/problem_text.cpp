/*
 * Maps system error numbers to Japanese sentences through one table used both ways:
 * errnoReasonText looks a number up, while errnoReasonOf compares a reason with strerror's text
 * for each entry in table order. withJapaneseErrnoReasons applies that match line by line, and
 * japaneseErrorText adds a Japanese heading when the result holds no non-ASCII byte.
 */
#include "core/services/problem_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace lumika {

namespace {

struct ErrnoSentence {
  int error;
  const char* sentence;
};

// The errors a file operation meets in practice; any other gets its number.
constexpr ErrnoSentence kSentences[] = {
    {ENOENT, "ファイルまたはフォルダが見つかりません。"},
    {EISDIR, "ファイルではなくフォルダです。"},
    {ENOTDIR, "途中の名前がフォルダではありません。"},
    {EACCES, "アクセスする権限がありません。"},
    {EPERM, "この操作は許可されていません。"},
    {ENOSPC, "ディスクの空き容量が足りません。"},
    {EDQUOT, "ディスクの使用量が上限に達しています。"},
    {EROFS, "読み取り専用の場所です。"},
    {EIO, "読み書きの途中でエラーが起きました。"},
    {ENAMETOOLONG, "名前が長すぎます。"},
    {EEXIST, "同じ名前のファイルがすでにあります。"},
    {ENOTEMPTY, "フォルダが空ではありません。"},
    {EMFILE, "開いているファイルが多すぎます。"},
    {ENFILE, "開いているファイルが多すぎます。"},
    {ENOMEM, "メモリが足りません。"},
    {EBUSY, "ほかのプログラムが使用中です。"},
    {ETXTBSY, "ほかのプログラムが使用中です。"},
    {ELOOP, "シンボリックリンクが多すぎます。"},
    {EXDEV, "別のドライブへは直接移動できません。"},
    {EFBIG, "ファイルが大きすぎます。"},
    {EINVAL, "指定が正しくありません。"},
    {ENXIO, "装置が見つかりません。"},
    {ENODEV, "装置が見つかりません。"},
    {ESTALE, "ネットワーク上のファイルが見えなくなりました。"},
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a reason of ours names: the path in it ("cannot open /a/b.jpg" names "/a/b.jpg"),
// else all of it.
std::string namedPath(const std::string& subject) {
  // A subject that already starts with a path is kept whole; otherwise the path runs from the
  // first " /" to the end, so "move /a to /b" names "/a to /b".
  if (subject.empty() || subject[0] == '/') return subject;
  const size_t path = subject.find(" /");
  return path == std::string::npos ? subject : subject.substr(path + 1);
}

}  // namespace

std::string errnoReasonText(int error) {
  for (const ErrnoSentence& s : kSentences)
    if (s.error == error) return s.sentence;
  // A number outside the table, say 123, gets a general sentence that carries that number.
  return "システムのエラーが起きました（エラー番号 " + std::to_string(error) + "）。";
}

std::optional<ErrnoReason> errnoReasonOf(const std::string& reason) {
  for (const ErrnoSentence& s : kSentences) {
    // The system's text in the language it runs in, as our reasons were made with it.
    const std::string system = std::strerror(s.error);
    // An exact match names nothing, so only the sentence is shown.
    if (reason == system) return ErrnoReason{{}, s.sentence};
    // The 2 strips the ": " separator before the part to its left is searched for a path.
    if (endsWith(reason, ": " + system))
      return ErrnoReason{namedPath(reason.substr(0, reason.size() - system.size() - 2)),
                         s.sentence};
  }
  return std::nullopt;
}

std::string withJapaneseErrnoReasons(const std::string& text) {
  std::string out;
  size_t begin = 0;
  // The <= allows one more pass after a trailing newline, so an ending empty line survives; an
  // empty text gives one empty line, an empty result.
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    if (!out.empty() || begin > 0) out += '\n';
    if (const auto reason = errnoReasonOf(line)) {
      if (!reason->subject.empty()) out += reason->subject + '\n';
      out += reason->sentence;
    } else {
      out += line;
    }
    begin = end + 1;
  }
  return out;
}

std::string japaneseErrorText(const std::string& text) {
  std::string out = withJapaneseErrnoReasons(text);
  // Any byte of 0x80 or above, such as part of a UTF-8 Japanese character, counts as Japanese.
  const bool japanese = std::any_of(out.begin(), out.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!japanese) out = "処理を完了できませんでした。\n" + out;
  return out;
}

}  // namespace lumika
