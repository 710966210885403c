#pragma once
// Random key scripts for whole runs of the lesson, in the recorder's --keys syntax. A
// profile says what a script is made of; the same profile and seed always give the same
// script, on every machine, so a failing run can be replayed from its seed alone (or with
// kikaku-record --keys and the script itself).

#include <cstdint>
#include <string>

namespace kikaku_test {

struct ScriptProfile {
  int min_steps = 0, max_steps = 0;  // keys or menu answers (see Writer in random_script.cpp)
  bool follow_lessons = false;       // steps go key, key, key, menu answer, like a user
  bool whole_runs = false;           // ... and go on at the continue menus, then mostly restart
  int busy_percent = 0;              // chance of a busy group before a step
  int flood_percent = 0;             // chance that a busy group holds 10,000 keys
  int answer_length = 4;             // longest junk answer; from 1000 on, half are that long
  int foreign_percent = 0;           // chance of a character code page 932 lacks, per key
};

std::string random_script(const ScriptProfile& profile, std::uint64_t seed);

}  // namespace kikaku_test
