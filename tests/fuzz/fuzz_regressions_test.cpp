// Every file of the fuzz targets' seed corpora, run through its target's body in every
// build: the seeds, and each input a fuzzer once found a fault with, stay fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "fuzz_bodies.h"

namespace kikaku_fuzz {
namespace {

const std::filesystem::path kCorpora =
    std::filesystem::path(KIKAKU_SOURCE_DIR) / "tests/fuzz/corpus";

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusOf : public testing::TestWithParam<FuzzTarget> {};

}  // namespace

// Names the target in GoogleTest's output rather than dumping its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

namespace {

TEST_P(CorpusOf, EveryFileKeepsThePromises) {
  const FuzzTarget& target = GetParam();
  const auto files = files_in(kCorpora / target.name);
  ASSERT_FALSE(files.empty()) << "no seed corpus in " << (kCorpora / target.name);
  for (const auto& file : files) {
    const std::vector<std::uint8_t> input = bytes_of(file);
    try {
      target.body(input);
    } catch (const std::exception& error) {
      ADD_FAILURE() << file.filename() << ": " << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusOf, testing::ValuesIn(kFuzzTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kikaku_fuzz
