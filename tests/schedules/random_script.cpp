#include "random_script.h"

#include <array>
#include <random>
#include <string_view>

namespace kikaku_test {
namespace {

// mt19937_64 is defined bit for bit by the standard (the distributions are not), so the
// scripts are the same with every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::size_t>(high - low + 1)));
  }
  bool percent(int p) { return static_cast<int>(below(100)) < p; }
  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& choices) {
    return choices[below(N)];
  }

 private:
  std::mt19937_64 engine_;
};

constexpr std::array<std::string_view, 44> kPlain{
    "a", "b", "c",  "x", "z", "A", "Q",  "0", "1", "2", "3",    "9",    "!",    "?",      ".",
    ",", "-", "=",  "~", "@", "#", "$",  "%", "&", "*", "(",    ")",    "_",    "+",      "{",
    "}", "|", "\\", "/", ">", "'", "\"", "^", "`", ";", "<lt>", "<lb>", "<rb>", "<Space>"};
// Keys that give a control character or no character at all.
constexpr std::array<std::string_view, 23> kNamed{
    "<CR>",     "<BS>",       "<Esc>",    "<Tab>",  "<Del>",  "<F1>",    "<F2>",   "<F5>",
    "<F10>",    "<F12>",      "<Up>",     "<Down>", "<Left>", "<Right>", "<Home>", "<End>",
    "<PageUp>", "<PageDown>", "<Insert>", "<cr>",   "<bs>",   "<ESC>",   "<tab>"};
// The runtime's own keys: they never reach the program.
constexpr std::array<std::string_view, 9> kRuntime{
    "<Pause>", "<C-P>", "<C-F11>", "<C-F12>", "<F11>", "<A-CR>", "<pause>", "<c-p>", "<a-cr>"};
// Double-byte characters, full-width digits and blank, half-width katakana.
constexpr std::array<std::string_view, 17> kWide{"漢", "字", "紙", "あ", "ア", "ー",
                                                 "０", "１", "２", "９", "　", "Ａ",
                                                 "～", "ｱ",  "ﾟ",  "①",  "Ω"};
// Characters that code page 932 lacks: emoji, the yen sign, accented Latin, unassigned and
// private code points, a combining mark.
constexpr std::array<std::string_view, 10> kForeign{
    "😀", "🎌", "¥", "é", "€", "\u0378", "\uFFFF", "\U0010FFFF", "\U000E0001", "\u0301"};
// Answers that mean something at a menu, with their blank and full-width forms.
constexpr std::array<std::string_view, 12> kMeantAnswers{
    "2<CR>",      "2<CR>",  "1<CR>",      "1<CR>",
    "<CR>",       "２<CR>", "１<CR>",     "<Space>2<Space><CR>",
    "　２　<CR>", "22<CR>", "x<BS>2<CR>", "1<Esc>2<CR>"};

// Answers that go on at a continue menu, and what a user answers at the final menu of a
// whole run: mostly "start again".
constexpr std::array<std::string_view, 5> kGoOn{"<CR>", "1<CR>", "x<CR>", "２２<CR>",
                                                "1<Space><CR>"};
constexpr std::array<std::string_view, 8> kAtTheEnd{"1<CR>",  "1<CR>", "1<CR>", "1<CR>",
                                                    "１<CR>", "2<CR>", "3<CR>", "<CR>"};

constexpr int kFloodKeys = 10'000;

// Writes a script step by step. A step is one key, or one menu answer (keys, then Enter),
// each perhaps after a busy group. Following the lessons, every fourth step is an answer;
// otherwise one step in five is.
class Writer {
 public:
  Writer(const ScriptProfile& profile, std::uint64_t seed) : p_(profile), random_(seed) {}

  std::string script() {
    const int steps = random_.between(p_.min_steps, p_.max_steps);
    for (int step = 0; step < steps; ++step) {
      if (random_.percent(p_.busy_percent)) busy_group();
      if (!p_.follow_lessons) {
        random_.percent(80) ? key() : answer();
      } else if (step % 4 != 3) {
        lesson_key();
      } else if (p_.whole_runs) {
        put(step % 16 == 15 ? random_.pick(kAtTheEnd) : random_.pick(kGoOn));
      } else {
        answer();
      }
      // Now and then one more or one less, so that the script and the lesson drift apart.
      if (p_.follow_lessons && !p_.whole_runs && random_.percent(5)) ++step;
      if (p_.follow_lessons && !p_.whole_runs && random_.percent(5)) key();
    }
    return std::move(out_);
  }

 private:
  void put(std::string_view token) {
    out_ += token;
    const std::size_t gap = random_.below(20);
    out_ += gap == 0 ? "" : gap == 1 ? "\n" : gap == 2 ? "\t " : " ";
  }

  void key() {
    if (random_.percent(p_.foreign_percent)) return put(random_.pick(kForeign));
    const std::size_t kind = random_.below(100);
    if (kind < 50) return put(random_.pick(kPlain));
    if (kind < 72) return put(random_.pick(kNamed));
    if (kind < 92) return put(random_.pick(kWide));
    put(random_.pick(kRuntime));
  }

  // What a user presses at a "(ANY KEY)" wait: mostly a plain key.
  void lesson_key() { random_.percent(70) ? put(random_.pick(kPlain)) : key(); }

  void answer() {
    if (random_.percent(60)) return put(random_.pick(kMeantAnswers));
    // Junk, as long as the profile allows, sometimes wiped and replaced by a real answer.
    const int length = p_.answer_length >= 1000 && random_.percent(50)
                           ? p_.answer_length
                           : random_.between(1, p_.answer_length);
    for (int i = 0; i < length; ++i) key();
    if (random_.percent(30)) put(random_.percent(50) ? "<Esc>1" : "<Esc>2");
    put("<CR>");
  }

  void busy_group() {
    out_ += '[';
    if (random_.percent(p_.flood_percent)) {
      for (int i = 0; i < kFloodKeys; ++i) {
        random_.percent(10) ? put(random_.pick(kMeantAnswers)) : key();
      }
    } else if (random_.percent(30)) {
      put(random_.pick(kMeantAnswers));
    } else {
      for (int i = random_.between(0, 6); i > 0; --i) key();
    }
    out_ += "] ";
  }

  const ScriptProfile& p_;
  Random random_;
  std::string out_;
};

}  // namespace

std::string random_script(const ScriptProfile& profile, std::uint64_t seed) {
  return Writer(profile, seed).script();
}

}  // namespace kikaku_test
