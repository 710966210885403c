// The screen at every read of a whole run, against committed reference images, compared as
// decoded pixels. A missing reference is written and fails the test; a mismatch writes
// NAME-ACTUAL.png beside the reference. KIKAKU_UPDATE_REFERENCES=1 rewrites them all.
// Each translation's whole run is the Japanese one outside its text, its text where the
// lesson puts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "demo/lesson.h"
#include "demo/texts.h"
#include "screen/catalogs.h"
#include "screen/headless/headless_frontend.h"
#include "screen/program_exit.h"
#include "support/png_image.h"

namespace kikaku_test {
namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(KIKAKU_SOURCE_DIR) / "tests" / "reference";

bool updating() {
  const char* flag = std::getenv("KIKAKU_UPDATE_REFERENCES");
  return flag != nullptr && std::string_view(flag) == "1";
}

// The recorder's frontend, keeping the text layer as each read begins.
class TextKeepingFrontend final : public screen::Frontend {
 public:
  explicit TextKeepingFrontend(screen::headless::HeadlessFrontend::Options options)
      : inner_(std::move(options)) {}
  void watch(const screen::Runtime& runtime) { runtime_ = &runtime; }

  void poll(screen::InputSink& sink) override { inner_.poll(sink); }
  void wait(screen::InputSink& sink, const screen::ReadInfo& read) override {
    inner_.wait(sink, read);
  }
  void present(const screen::FrameUpdate& update) override { inner_.present(update); }
  void read_started(const screen::ReadInfo& read) override {
    texts.push_back(runtime_->screen().text());
    inner_.read_started(read);
  }
  void program_ended(const screen::Frame& last, double virtual_seconds) override {
    texts.push_back(runtime_->screen().text());
    inner_.program_ended(last, virtual_seconds);
  }
  screen::TimeSource* time_source() override { return inner_.time_source(); }

  std::vector<screen::TextLayer> texts;  // at each shot

 private:
  screen::headless::HeadlessFrontend inner_;
  const screen::Runtime* runtime_ = nullptr;
};

// Runs the program headless with `script`, its shots in a fresh directory; their paths, and
// the text layer at each of them in `texts` when given.
std::vector<fs::path> record(std::string_view script, const std::string& name, int& status,
                             std::vector<screen::TextLayer>* texts = nullptr) {
  const fs::path dir = fs::path(KIKAKU_BINARY_DIR) / "test-shots" / name;
  fs::remove_all(dir);
  screen::headless::HeadlessFrontend::Options options;
  options.keys = screen::headless::parse_key_script(script);
  options.shots = dir;
  TextKeepingFrontend frontend(std::move(options));
  screen::Runtime runtime(frontend);
  frontend.watch(runtime);
  demo::Lesson lesson(runtime);
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit& exit) {
    status = exit.status;
  }
  if (texts) *texts = std::move(frontend.texts);
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(dir)) shots.push_back(entry.path());
  std::sort(shots.begin(), shots.end());
  return shots;
}

void expect_matches_reference(const fs::path& shot, const std::string& set) {
  const fs::path reference = kReferences / set / shot.filename();
  const fs::path actual_copy =
      reference.parent_path() / (reference.stem().string() + "-ACTUAL.png");
  if (updating() || !fs::exists(reference)) {
    const bool missing = !fs::exists(reference);
    fs::create_directories(reference.parent_path());
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    fs::remove(actual_copy);
    if (missing && !updating()) ADD_FAILURE() << "no reference yet; written: " << reference;
    return;
  }
  const auto expected = read_png(reference);
  const auto actual = read_png(shot);
  ASSERT_TRUE(expected.has_value()) << "cannot read " << reference;
  ASSERT_TRUE(actual.has_value()) << "cannot read " << shot;
  const long differing = differing_pixels(*expected, *actual);
  if (differing == 0) {
    fs::remove(actual_copy);
    return;
  }
  fs::copy_file(shot, actual_copy, fs::copy_options::overwrite_existing);
  ADD_FAILURE() << shot.filename() << ": " << differing << " pixels differ from " << reference
                << "; the screen as drawn is in " << actual_copy;
}

TEST(ReferenceImages, EveryKeyWaitAndMenuOfAWholeRun) {
  int status = -1;
  const auto shots = record("a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>", "whole_run", status);
  EXPECT_EQ(status, 0);
  // Three key waits per sheet, three continue menus, the final menu, and the end.
  ASSERT_EQ(shots.size(), 4U * 3 + 3 + 1 + 1);
  for (const auto& shot : shots) expect_matches_reference(shot, "whole_run");
}

TEST(ReferenceImages, ARestartShowsTheFirstLessonAsTheFirstRunDid) {
  int first_status = -1, restart_status = -1;
  const auto first = record("a", "first_wait", first_status);
  const auto restarted = record("a b c 2<CR> 1<CR>", "restart", restart_status);
  EXPECT_EQ(restart_status, 3);  // the keys run out at the restarted lesson's first wait
  ASSERT_EQ(restarted.size(), 6U);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(differing_pixels(*read_png(first.front()), *read_png(restarted.back())), 0);
}

constexpr std::string_view kWholeRun = "a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>";

// Shows the lesson in `language` while it lives.
class InLanguage {
 public:
  explicit InLanguage(std::string_view language) { screen::catalogs::use(language); }
  ~InLanguage() { screen::catalogs::use("ja"); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

bool blank(const screen::TextLayer::Cell& cell) {
  using Kind = screen::TextLayer::CellKind;
  return cell.kind == Kind::Blank || (cell.kind == Kind::Single && cell.byte == ' ') ||
         (cell.kind == Kind::Narrow && cell.code_point == U' ');
}

// Where the lesson writes in the language shown: the rules, the title after its column and
// before the rules end, the credit, and the message line from its column to column 69.
bool inside_region(int column, int row) {
  const demo::Texts& t = demo::texts();
  switch (row) {
    case 0:
      return (column >= 2 && column <= 14) || column >= 70;
    case 1:
      return column >= t.title_column && column <= 14;
    case 2:
      return (column >= 2 && column <= 14) || (column >= t.message_column && column < 70);
    default:
      return false;
  }
}

// The pixels of the text cell `column`, `row` in `a` and `b` are the same.
bool same_cell(const RgbImage& a, const RgbImage& b, int column, int row) {
  for (int y = row * 16; y < (row + 1) * 16; ++y) {
    const auto at = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(column) * 8) * 3;
    if (!std::equal(a.rgb.begin() + static_cast<long>(at),
                    a.rgb.begin() + static_cast<long>(at + 24),
                    b.rgb.begin() + static_cast<long>(at)))
      return false;
  }
  return true;
}

class Translation : public testing::TestWithParam<std::string_view> {};

TEST_P(Translation, AWholeRunIsTheJapaneseOneOutsideItsTextsWhichFitTheirPlaces) {
  int ja_status = -1, status = -1;
  std::vector<screen::TextLayer> ja_texts, texts;
  const auto ja_shots =
      record(kWholeRun, "whole_run_ja_beside_" + std::string(GetParam()), ja_status, &ja_texts);
  const InLanguage language(GetParam());
  const std::string name = "whole_run_" + std::string(GetParam());
  const auto shots = record(kWholeRun, name, status, &texts);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(shots.size(), ja_shots.size());
  ASSERT_EQ(texts.size(), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const auto ja = read_png(ja_shots[i]);
    const auto shown = read_png(shots[i]);
    ASSERT_TRUE(ja && shown);
    for (int row = 0; row < screen::kRows; ++row) {
      for (int column = 0; column < screen::kColumns; ++column) {
        const bool text = !blank(texts[i].cell(column, row));
        if (text) {
          EXPECT_TRUE(inside_region(column, row))
              << shots[i].filename() << ": text at column " << column << ", row " << row << ": "
              << texts[i].row_text(row);
        }
        // The caret of a menu stands after its prompt, wherever that ends.
        const screen::CellPosition cell{column, row};
        const bool caret = texts[i].caret() == cell || ja_texts[i].caret() == cell;
        if (text || caret || !blank(ja_texts[i].cell(column, row))) continue;
        EXPECT_TRUE(same_cell(*ja, *shown, column, row))
            << shots[i].filename() << ": the drawing differs at column " << column << ", row "
            << row;
      }
    }
  }
  // The first key wait (the title, the credit, the first message) and the final menu.
  for (const std::size_t i : {std::size_t{0}, shots.size() - 2}) {
    expect_matches_reference(shots[i], "languages/" + std::string(GetParam()));
  }
}

std::vector<std::string_view> translations() {
  std::vector<std::string_view> out;
  for (const std::string_view language : screen::catalogs::languages()) {
    if (language != "ja") out.push_back(language);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, Translation, testing::ValuesIn(translations()),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace kikaku_test
