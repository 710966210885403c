#pragma once
// Programs run as their users run them: a subprocess with its output in files.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kikaku_test {

// Starts argv[0] (a path) with `argv`, standard output to `out` and standard error to `err`
// (both truncated); its pid, or -1 when it cannot start.
pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& out,
            const std::filesystem::path& err);
// Waits for `pid`; its exit status, 128 + n for signal n, or -1 when it never started.
int wait_for(pid_t pid);

}  // namespace kikaku_test
