// The screen at every read of a whole run, against committed reference images, compared as
// decoded pixels. A missing reference is written and fails the test; a mismatch writes
// NAME-ACTUAL.png beside the reference. KIKAKU_UPDATE_REFERENCES=1 rewrites them all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "demo/lesson.h"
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

// Runs the program headless with `script`, its shots in a fresh directory; their paths.
std::vector<fs::path> record(std::string_view script, const std::string& name, int& status) {
  const fs::path dir = fs::path(KIKAKU_BINARY_DIR) / "test-shots" / name;
  fs::remove_all(dir);
  screen::headless::HeadlessFrontend::Options options;
  options.keys = screen::headless::parse_key_script(script);
  options.shots = dir;
  screen::headless::HeadlessFrontend frontend(std::move(options));
  screen::Runtime runtime(frontend);
  demo::Lesson lesson(runtime);
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit& exit) {
    status = exit.status;
  }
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

}  // namespace
}  // namespace kikaku_test
