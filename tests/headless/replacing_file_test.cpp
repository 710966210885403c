/*
 * Runs ReplacingFile on real files in a scratch directory to show that text reaches its
 * destination at commit() and that no temporary stays behind. The tests construct the object on a
 * path, write to its stream, in some cases change the directory meanwhile, then commit or let it
 * go out of scope, and compare names and contents. Refusals and failed writes are expected as
 * OutputError with an exact message. The last test stands apart and checks which names
 * is_shot_name accepts.
 */
#include "screen/headless/replacing_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "screen/headless/shot_writer.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace screen::headless {
namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public testing::Test {
 protected:
  std::vector<std::string> names() const { return kikaku_test::names_in(dir_); }

  // The result of fputs is not checked here: a write that fails has to be reported by commit().
  static void write(ReplacingFile& file, const std::string& text) {
    std::fputs(text.c_str(), file.stream());
  }

  const kikaku_test::ScratchDir scratch_{"replacing-file-"};
  // Initialised from scratch_, so it must stay declared after it.
  const fs::path dir_ = scratch_.path();
};

TEST_F(ReplacingFileTest, ReplacesARegularFileWholeKeepingItsPermissions) {
  const fs::path path = dir_ / "out";
  std::ofstream(path) << "an earlier, longer text";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ReplacingFile file(path);
  // Shorter than the earlier text, so a file overwritten in place would show a leftover tail.
  write(file, "new");
  EXPECT_EQ(kikaku_test::file_text(path), "an earlier, longer text");  // until it is committed
  file.commit();
  EXPECT_EQ(kikaku_test::file_text(path), "new");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(ReplacingFileTest, ANewFileGetsThePermissionsTheUmaskAllows) {
  // Mask 027 takes group write and all rights of others from 0666, which leaves 0640. The mask
  // belongs to the whole process, so it is put back before the expectations run.
  const mode_t mask = umask(027);
  {
    ReplacingFile file(dir_ / "out");
    write(file, "new");
    file.commit();
  }
  umask(mask);
  EXPECT_EQ(fs::status(dir_ / "out").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// What takes the destination's name while the file is written is checked again when it is
// put in place: a regular file is replaced, anything else stays as it is.
struct Intruder {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* refusal;  // nullptr: the file is put in place
};
void PrintTo(const Intruder& c, std::ostream* os) {
  *os << c.name;
}

class ReplacingFileIntruder : public ReplacingFileTest,
                              public testing::WithParamInterface<Intruder> {};

TEST_P(ReplacingFileIntruder, IsCheckedWhenTheFileIsPutInPlace) {
  const fs::path path = dir_ / "out";
  ReplacingFile file(path);
  write(file, "new");
  // Made only after the constructor has run, so just commit() can notice it.
  GetParam().make(path);
  // symlink_status does not follow a link, so a link counts as a link here and not as the regular
  // file it points to.
  const fs::file_type kind = fs::symlink_status(path).type();
  if (GetParam().refusal == nullptr) {
    file.commit();
    EXPECT_EQ(kikaku_test::file_text(path), "new");
  } else {
    try {
      file.commit();
      ADD_FAILURE() << "not refused";
    } catch (const OutputError& e) {
      EXPECT_STREQ(e.what(), GetParam().refusal);
    }
    EXPECT_EQ(fs::symlink_status(path).type(), kind);
  }
  std::vector<std::string> expected{"out"};
  if (fs::exists(dir_ / "target")) expected.push_back("target");
  EXPECT_EQ(names(), expected);  // and no temporary
  // Only the link case makes a target; its text shows that nothing was written through the link.
  if (fs::exists(dir_ / "target")) {
    EXPECT_EQ(kikaku_test::file_text(dir_ / "target"), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacingFileIntruder,
    testing::Values(Intruder{"a regular file",
                             [](const fs::path& path) { std::ofstream(path) << "earlier"; },
                             nullptr},
                    Intruder{"a link",
                             [](const fs::path& path) {
                               std::ofstream(path.parent_path() / "target") << "kept";
                               // A relative target is resolved from the link's own directory, so
                               // this points at the file made above.
                               fs::create_symlink("target", path);
                             },
                             "is a symbolic link"},
                    Intruder{"a directory",
                             [](const fs::path& path) { fs::create_directory(path); },
                             "is a directory"}));

TEST_F(ReplacingFileTest, AFailedWriteGivesTheSystemsReasonAndLeavesNothing) {
  ReplacingFile file(dir_ / "out");
  {
    const kikaku_test::FileSizeLimit limit(512);
    // 4096 bytes against a limit of 512, so the text cannot be written whole.
    write(file, std::string(4096, 'x'));
    try {
      file.commit();
      ADD_FAILURE() << "no error";
    } catch (const OutputError& e) {
      EXPECT_STREQ(e.what(), std::strerror(EFBIG));
    }
  }
  // The file object is still alive here, so the failed commit itself must have removed the
  // temporary, not the destructor.
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(ReplacingFileTest, AnEmptyPathIsRefusedAtOnce) {
  try {
    ReplacingFile file("");
    ADD_FAILURE() << "not refused";
  } catch (const OutputError& e) {
    EXPECT_STREQ(e.what(), std::strerror(ENOENT));
  }
}

TEST_F(ReplacingFileTest, AFileNeverCommittedLeavesNothing) {
  std::ofstream(dir_ / "out") << "earlier";
  {
    ReplacingFile file(dir_ / "out");
    write(file, "new");
  }
  EXPECT_EQ(names(), std::vector<std::string>{"out"});
  EXPECT_EQ(kikaku_test::file_text(dir_ / "out"), "earlier");
}

TEST(ShotNames, AreTheNamesTheShotsGet) {
  // Numbers run from 1 to 4294967295, the largest 32-bit value, padded with zeros to four digits
  // and no further: 0999 passes, 001 and 00001 do not.
  for (const char* name : {"0001.png", "0999.png", "9999.png", "10000.png", "4294967295.png"})
    EXPECT_TRUE(is_shot_name(name)) << name;
  for (const char* name : {"0000.png", "00001.png", "001.png", "1.png", "0001.PNG", "0001.png.x",
                           "x0001.png", "-001.png", "+001.png", "4294967296.png", ".png", ""})
    EXPECT_FALSE(is_shot_name(name)) << name;
}

}  // namespace
}  // namespace screen::headless
