// Seeded random key scripts through whole runs of the lesson: each run must end as the
// program ends or as the keys run out, within bounded work, and never show text outside the
// places the lesson writes it (see watched_run.h). The seed of run i of a test is taken from
// the test's name and i, so a failure names everything needed to replay it.

#include <gtest/gtest.h>

#include <string>

#include "random_script.h"
#include "watched_run.h"

namespace kikaku_test {
namespace {

// Under the address sanitizer a run takes some twenty times as long: only a tenth of the
// runs are made there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIKAKU_SCHEDULES_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KIKAKU_SCHEDULES_SANITIZED)
constexpr int kShare = 10;
#else
constexpr int kShare = 1;
#endif

std::uint64_t seed_for(std::string_view test, int index) {
  std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
  for (const char c : test) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3;
  return hash ^ (static_cast<std::uint64_t>(index) * 0x9e3779b97f4a7c15);
}

void run_schedules(const ScriptProfile& profile, int count) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  int failures = 0;
  for (int i = 0; i < count / kShare && failures < 3; ++i) {
    const std::uint64_t seed = seed_for(name, i);
    const std::string script = random_script(profile, seed);
    const WatchedRun run = run_watched(script);
    if (run.fault.empty()) continue;
    ++failures;
    ADD_FAILURE() << name << " run " << i << ", seed " << seed << ": " << run.fault << "\n  after "
                  << run.lessons << " lessons, " << run.reads << " reads, " << run.services
                  << " event services\n  keys: " << script;
  }
}

// Most scripts are short and end early, at a key wait of the first lesson or a menu.
TEST(Schedules, ShortScriptsOfAnyKeys) {
  run_schedules({.min_steps = 0, .max_steps = 12, .busy_percent = 15, .foreign_percent = 5}, 600);
}

// Through the sheets and the menus, with restarts from the final menu.
TEST(Schedules, JourneysThroughTheSheetsWithRestarts) {
  run_schedules({.min_steps = 8,
                 .max_steps = 40,
                 .follow_lessons = true,
                 .busy_percent = 10,
                 .foreign_percent = 3},
                250);
}

// All four sheets, again and again: the final menu mostly starts the lesson again.
TEST(Schedules, WholeRunsOverAndOver) {
  run_schedules({.min_steps = 16,
                 .max_steps = 80,
                 .follow_lessons = true,
                 .whole_runs = true,
                 .busy_percent = 5,
                 .foreign_percent = 2},
                50);
}

// Busy groups of 10,000 keys: the queue keeps 64 and drops the rest.
TEST(Schedules, FloodsOfKeysWhileBusy) {
  run_schedules({.min_steps = 1,
                 .max_steps = 20,
                 .follow_lessons = true,
                 .busy_percent = 20,
                 .flood_percent = 40,
                 .foreign_percent = 3},
                150);
}

// Menu answers of 1,000 keys, far more than the line holds.
TEST(Schedules, HugeAnswersAtTheMenus) {
  run_schedules({.min_steps = 4,
                 .max_steps = 20,
                 .follow_lessons = true,
                 .busy_percent = 5,
                 .answer_length = 1000,
                 .foreign_percent = 10},
                100);
}

// Characters code page 932 lacks, mixed with double-byte ones, control and runtime keys.
TEST(Schedules, CharactersTheCodePageLacks) {
  run_schedules({.min_steps = 1,
                 .max_steps = 24,
                 .follow_lessons = true,
                 .busy_percent = 10,
                 .answer_length = 8,
                 .foreign_percent = 40},
                150);
}

}  // namespace
}  // namespace kikaku_test
