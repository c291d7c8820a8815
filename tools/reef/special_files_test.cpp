// `reef check` over a copy of the shipped tree in which three modules are files that cannot be read: a FIFO, a
// socket and a loop of links. It must end (under a timeout that kills it otherwise) with one problem per bad file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tools/reef/tool_run.hpp"

namespace {

namespace fs = std::filesystem;
using reef::cli::run_tool;
using reef::cli::ToolRun;
using testing::HasSubstr;

TEST(ReefCheck, ReportsSpecialFilesAndLinkLoopsWithoutBlocking) {
  const fs::path root = fs::temp_directory_path() / ("reef_check_special_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(REEF_SOURCE_DIR) / "res", root / "res", fs::copy_options::recursive);
  fs::copy(fs::path(REEF_SOURCE_DIR) / "distribution", root / "distribution", fs::copy_options::recursive);

  const fs::path fifo = root / "res/GameReefHuntRes/config/track/big/10014.cfg";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const fs::path socket_file = root / "res/GameReefHuntRes/config/track/small/101.cfg";
  fs::remove(socket_file);
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_file.native().size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_file.c_str(), socket_file.native().size() + 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  const fs::path fish = root / "res/GameReefHuntRes/config/toll/toll1_fish.cfg";
  fs::remove(fish);
  fs::create_symlink("toll1_fish.cfg", fish);

  const ToolRun r = run_tool("timeout 10 " REEF_TOOL " check --root " + root.string() + " 2>&1");
  ::close(s);
  fs::remove_all(root);

  EXPECT_EQ(r.status, 1) << r.output;  // 124 when the timeout had to end it
  EXPECT_THAT(r.output, HasSubstr("res/GameReefHuntRes/config/track/big/10014.cfg: not a regular file: a FIFO\n"));
  EXPECT_THAT(r.output, HasSubstr("res/GameReefHuntRes/config/track/small/101.cfg: not a regular file: a socket\n"));
  EXPECT_THAT(r.output, HasSubstr("res/GameReefHuntRes/config/toll/toll1_fish.cfg: cannot resolve the file: its links "
                                  "form a loop"));
  EXPECT_THAT(r.output, HasSubstr("\n3 problems\n"));
}

}  // namespace
