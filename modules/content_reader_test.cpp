/*
 * Checks that file reads give a file's whole content or a plain error, against real folders,
 * links, FIFOs, sockets and kernel files. Most tests use a scratch tree with a readable `root` and
 * a neighbouring `outside`, made afresh for each test and removed after it. The tests change that
 * tree before, between or during reads and compare the error's kind and message, since the kind
 * alone would not tell one refusal from another. Some go through `ModuleLoader` to see that its
 * limits and its retries reach the file.
 */
#include <reef/modules/loader.hpp>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "modules/file_bytes.hpp"
#include "modules/unique_fd.hpp"

namespace reef {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// 16 MiB, far above the files read with it, so that a limit error can come only from a test that
// passes a smaller number.
constexpr std::size_t kAnySize = std::size_t{1} << 24;

// A scratch tree: `root` is what the reader may read, `outside` lies next to it.
class ContentTree : public testing::Test {
 protected:
  void SetUp() override {
    // The process ID keeps test programs running at the same time apart; the removal below clears
    // what an earlier process with the same ID may have left.
    base_ = fs::temp_directory_path() / ("reef_content_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(root() / "res/sub");
    fs::create_directories(outside());
    write(root() / "res/ok.cfg", "inside");
    write(root() / "res/sub/a.cfg", "sub inside");
    write(outside() / "secret.cfg", "outside");
  }
  // Links are removed as links, so the targets of those that lead out of the tree are left alone.
  void TearDown() override { fs::remove_all(base_); }

  fs::path root() const { return base_ / "root"; }
  fs::path outside() const { return base_ / "outside"; }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the caller goes on. An existing file is emptied and rewritten, not replaced by a new
  // one.
  static void write(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

  // Reads on another thread, so that a read that blocks fails the test instead of hanging it; a FIFO that kept the
  // read waiting is opened for writing afterwards, which lets it go.
  static Result<std::string> read_within_seconds(const FilesystemReader& reader, std::string_view path,
                                                 const fs::path& fifo = {}) {
    // The task holds references to `reader` and `path`; the join below, reached on either branch,
    // keeps them valid for as long as it runs.
    std::packaged_task<Result<std::string>()> task([&] { return reader.read_file(path, kAnySize); });
    std::future<Result<std::string>> done = task.get_future();
    std::thread thread(std::move(task));
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << path << ": the read blocked";
      // With a reader waiting, this open succeeds and wakes it, and the close gives it the end of
      // the file; with none, O_NONBLOCK makes the open fail at once instead of hanging the test.
      if (!fifo.empty()) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    thread.join();
    return done.get();
  }

  fs::path base_;
};

TEST_F(ContentTree, RefusesEveryKindOfSpecialFileWithoutBlocking) {
  ASSERT_EQ(::mkfifo((root() / "res/fifo.cfg").c_str(), 0600), 0);
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (root() / "res/socket.cfg").string();
  // Strictly less, because the copy below takes the closing NUL too.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  // Binding is what creates the socket's file; nobody needs to listen on it.
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  fs::create_directories(root() / "res/folder.cfg");
  // A link to the FIFO shows that the kind is judged by what the path leads to, not by the link.
  fs::create_symlink("fifo.cfg", root() / "res/to_fifo.cfg");
  // Devices can be made only with the right to; without it their rows are left out.
  const bool devices = ::mknod((root() / "res/char.cfg").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                       ::mknod((root() / "res/block.cfg").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;

  const FilesystemReader reader(root());
  struct Case {
    std::string_view path;
    std::string_view says;
  };
  const Case cases[] = {
      {"res/fifo.cfg", "not a regular file: a FIFO"},
      {"res/to_fifo.cfg", "not a regular file: a FIFO"},
      {"res/socket.cfg", "not a regular file: a socket"},
      {"res/folder.cfg", "not a regular file: a folder"},
      {"res/char.cfg", "not a regular file: a character device"},
      {"res/block.cfg", "not a regular file: a block device"},
  };
  for (const Case& c : cases) {
    // Only the two device rows have "device" in their text. Both are left out when either device
    // could not be made.
    if (!devices && c.says.find("device") != std::string_view::npos) continue;
    SCOPED_TRACE(c.path);
    const auto r = read_within_seconds(reader, c.path, root() / "res/fifo.cfg");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::io);
    // The error names the path as asked for: the row for `to_fifo.cfg` expects the link's name,
    // not its target's.
    EXPECT_EQ(r.error().module, c.path);
    EXPECT_THAT(r.error().message, HasSubstr(c.says));
  }
  ::close(s);
}

// Opening a FIFO for reading, even without blocking, completes a waiting writer's open. Refusing
// it is therefore not enough: the reader must learn what the file is without such an open, or it
// would disturb another program.
TEST_F(ContentTree, LeavesAWriterWaitingOnAFifoWaiting) {
  const fs::path fifo = root() / "res/fifo.cfg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo.cfg", root() / "res/to_fifo.cfg");
  // The writer's open returns only once a reader opens the FIFO.
  std::future<int> writer = std::async(std::launch::async, [&] { return ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC); });
  const FilesystemReader reader(root());
  for (const std::string_view path : {"res/fifo.cfg", "res/to_fifo.cfg", "res/./fifo.cfg"}) {
    const auto r = read_within_seconds(reader, path);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error().message, HasSubstr("not a regular file: a FIFO"));
  }
  // A timeout is the wanted outcome: the writer's open has still not returned after the three
  // reads.
  EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "reading the FIFO's name let its writer go";
  // Lets the writer go, and must come before `writer.get()`, which would otherwise wait forever.
  // O_NONBLOCK keeps this open from waiting in its turn.
  const int let_go = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ::close(writer.get());
  ::close(let_go);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through `__has_feature`, GCC through `__SANITIZE_ADDRESS__`. The
// test is nested because a compiler without `__has_feature` could not parse it in one condition
// with `defined`.
#define REEF_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define REEF_SANITIZED 1
#endif

TEST_F(ContentTree, ALoaderMadeWithNoDescriptorFreeSaysSoAndOpensTheRootLater) {
#if defined(REEF_SANITIZED)
  GTEST_SKIP() << "the sanitizers' checks need descriptors of their own";
#endif
  // Written first, as writing it needs a descriptor too.
  write(root() / "res/m.cfg", "local t = {1}\nreturn t\n");
  rlimit was{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
  std::vector<UniqueFd> taken;
  // Optional so that the loader can be made while no descriptor is free and still be there once
  // they are given back.
  std::optional<ModuleLoader> loader;
  {
    rlimit low = was;
    // At most 256 keeps the loop below short, and the minimum never raises a limit that is already
    // lower.
    low.rlim_cur = std::min<rlim_t>(was.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (;;) {
      UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
      // The first open that fails means the limit is reached; what `taken` holds keeps it so.
      if (!fd) break;
      taken.push_back(std::move(fd));
    }
    // The root cannot be opened now, neither as the loader is made nor by the load that follows,
    // so the load must report EMFILE's text instead of a missing root.
    loader.emplace(root());
    const auto r = loader->load("res/m");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::io);
    EXPECT_THAT(r.error().message, HasSubstr(std::strerror(EMFILE)));
  }
  // The same loader is asked again once descriptors are free: an earlier failure to open the root
  // must not stick.
  taken.clear();
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &was), 0);
  const auto r = loader->load("res/m");
  ASSERT_TRUE(r) << r.error().to_string();
  EXPECT_EQ(r->returned()->size(), 1u);
}

// These files call themselves regular, so their mode gives no reason to refuse them, yet the
// kernel makes up their content as it is read. The reader must turn them down all the same.
TEST(KernelFiles, AreRefusedAsNoRegularFilesContent) {
  // Folders of the kernel's file systems stand for a root with such files beneath it, bound or linked in.
  struct Case {
    fs::path root;
    std::string_view path;
  };
  const Case cases[] = {{"/proc/self", "status"}, {"/proc", "version"}, {"/sys/kernel", "uevent_seqnum"}};
  for (const Case& c : cases) {
    // A row whose file this system does not have is passed over.
    if (!fs::exists(c.root / c.path)) continue;
    SCOPED_TRACE(c.root / c.path);
    const auto r = FilesystemReader(c.root).read_file(c.path, kAnySize);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::io);
    EXPECT_THAT(r.error().message, HasSubstr("not a regular file's content"));
  }
}

// Two texts of one size whose every byte differs, so that any mix of them is neither.
TEST_F(ContentTree, NeverAcceptsAFileRewrittenInPlaceAsAMix) {
  const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
  const fs::path file = root() / "res/rewritten.cfg";
  write(file, a);
  std::atomic<bool> stop{false};
  std::thread rewriter([&] {
    // Opened without O_TRUNC, so the file stays at 65536 bytes throughout and a change of size can
    // never give the rewriting away.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    // The file starts as `a`, so the first pass writes `b`; from then on the texts alternate.
    for (bool which = false; !stop.load(std::memory_order_relaxed); which = !which) {
      const std::string& text = which ? a : b;
      if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) break;
    }
    ::close(fd);
  });
  const FilesystemReader reader(root());
  FileBuffer buffer;
  // Timing decides how many reads come out whole or refused, so those two are only printed; a
  // single mixed read fails the test.
  int whole = 0, refused = 0, mixed = 0;
  for (int i = 0; i < 3000; ++i) {
    const auto r = reader.read_file_into("res/rewritten.cfg", kAnySize, buffer);
    if (!r) {
      ++refused;
      EXPECT_THAT(r.error().message, HasSubstr("changed while being read"));
    } else if (*r == a || *r == b) {
      ++whole;
    } else {
      ++mixed;
    }
  }
  // Must precede the join, as the rewriter loops until it sees the flag or a write falls short.
  stop = true;
  rewriter.join();
  std::cout << "3000 reads while rewritten: " << whole << " read whole, " << refused << " refused, " << mixed
            << " mixed\n";
  EXPECT_EQ(mixed, 0);
}

TEST_F(ContentTree, ResolvesEveryReadBeneathTheRootAtTheTimeOfTheRead) {
  const FilesystemReader reader(root());
  // A first read gives the reader the chance to hold on to `res/sub`, which the steps below would
  // then expose.
  ASSERT_EQ(*reader.read_file("res/sub/a.cfg", kAnySize), "sub inside");

  // A folder read from before is moved out of the root, with its file; another takes its place.
  fs::rename(root() / "res/sub", outside() / "sub");
  // A reader that had kept the folder open would still find "sub inside" here, at the folder's new
  // place outside the root.
  const auto moved = reader.read_file("res/sub/a.cfg", kAnySize);
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error().kind, ErrorKind::not_found);
  fs::create_directories(root() / "res/sub");
  write(root() / "res/sub/a.cfg", "new inside");
  EXPECT_EQ(*reader.read_file("res/sub/a.cfg", kAnySize), "new inside");

  // A folder of the root swapped for a link to a folder outside it.
  fs::remove_all(root() / "res/sub");
  fs::create_directory_symlink(outside() / "sub", root() / "res/sub");
  // The file does exist behind the link, since the folder was moved there above; `invalid_path`
  // thus shows that the link was refused, not that nothing was found.
  const auto linked = reader.read_file("res/sub/a.cfg", kAnySize);
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error().kind, ErrorKind::invalid_path);
}

TEST_F(ContentTree, FollowsLinksOnlyWhileTheyStayInTheRoot) {
  // Counted from `res/sub`, two steps up reach the root itself and no further, so this link is
  // allowed. The same two steps from `res`, in `climbs.cfg` below, end one folder above the root.
  fs::create_symlink("../../res/ok.cfg", root() / "res/sub/relative.cfg");
  // An absolute link is followed when it names a place in the root, so the reader has to recognise
  // the root by its full path.
  fs::create_symlink(root() / "res/ok.cfg", root() / "res/absolute.cfg");
  fs::create_directory_symlink(root() / "res", root() / "res/sub/back");
  fs::create_symlink("../../outside/secret.cfg", root() / "res/climbs.cfg");
  fs::create_symlink(outside() / "secret.cfg", root() / "res/escape.cfg");
  fs::create_directory_symlink(outside(), root() / "res/out");
  fs::create_symlink("/etc/passwd", root() / "res/system.cfg");
  fs::create_symlink("loop_b.cfg", root() / "res/loop_a.cfg");
  fs::create_symlink("loop_a.cfg", root() / "res/loop_b.cfg");
  fs::create_symlink(root() / "res/self.cfg", root() / "res/self.cfg");

  const FilesystemReader reader(root());
  for (std::string_view inside : {"res/sub/relative.cfg", "res/absolute.cfg", "res/sub/back/ok.cfg"}) {
    const auto r = reader.read_file(inside, kAnySize);
    ASSERT_TRUE(r) << inside << ": " << r.error().to_string();
    EXPECT_EQ(*r, "inside");
  }
  struct Case {
    std::string_view path;
    ErrorKind kind;
    std::string_view says;
  };
  // The secret file exists, so its rows cannot pass for want of a target. The path with a NUL is
  // given its length, 10 characters, the NUL and one more, because a plain literal would end at
  // the NUL and name `res/ok.cfg`, which can be read. The last row uses a file as if it were a
  // folder.
  const Case refused[] = {
      {"res/climbs.cfg", ErrorKind::invalid_path, "leads out of the content root"},
      {"res/escape.cfg", ErrorKind::invalid_path, "leads out of the content root"},
      {"res/out/secret.cfg", ErrorKind::invalid_path, "leads out of the content root"},
      {"res/system.cfg", ErrorKind::invalid_path, "leads out of the content root"},
      {"../outside/secret.cfg", ErrorKind::invalid_path, "leads out of the content root"},
      {"/etc/passwd", ErrorKind::invalid_path, "leads out of the content root"},
      {"res/loop_a.cfg", ErrorKind::io, "links form a loop"},
      {"res/self.cfg", ErrorKind::io, "links form a loop"},
      {std::string_view("res/ok.cfg\0x", 12), ErrorKind::invalid_path, "NUL"},
      {"res/ok.cfg/more", ErrorKind::not_found, "no such file"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.path));
    const auto r = reader.read_file(c.path, kAnySize);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, c.kind);
    EXPECT_THAT(r.error().message, HasSubstr(c.says));
  }
}

TEST_F(ContentTree, RefusesAFileBeyondTheLimitBeforeReadingIt) {
  const FilesystemReader reader(root());
  // "inside" is 6 bytes: a limit of 6 lets it through and 5 does not, so the limit itself is still
  // allowed.
  EXPECT_EQ(*reader.read_file("res/ok.cfg", 6), "inside");
  const auto over = reader.read_file("res/ok.cfg", 5);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().kind, ErrorKind::limit);
  EXPECT_EQ(over.error().message, "file of 6 bytes exceeds the limit of 5 bytes");

  // The store in memory is held to the same boundary.
  MemoryReader memory;
  memory.add("m.cfg", "inside");
  EXPECT_TRUE(memory.read_file("m.cfg", 6));
  EXPECT_EQ(memory.read_file("m.cfg", 5).error().kind, ErrorKind::limit);
}

// One buffer serves one file after another, whatever their sizes, and a store's own bytes pass through it whole.
TEST_F(ContentTree, ReadsFileAfterFileIntoOneBuffer) {
  write(root() / "res/long.cfg", std::string(5000, 'x'));
  const FilesystemReader reader(root());
  FileBuffer buffer;
  // Long, short, long: the 6 bytes of the second file must come without the tail of the 5000
  // before them, and the third read must find room again. Each view is compared before the next
  // read reuses the buffer.
  for (const auto& [path, want] : {std::pair{"res/long.cfg", std::string(5000, 'x')}, {"res/ok.cfg", "inside"},
                                   {"res/long.cfg", std::string(5000, 'x')}}) {
    const auto r = reader.read_file_into(path, kAnySize, buffer);
    ASSERT_TRUE(r) << r.error().to_string();
    EXPECT_EQ(*r, want);
  }
  // A refused read must leave the buffer fit for the reads that follow.
  EXPECT_EQ(reader.read_file_into("res/ok.cfg", 5, buffer).error().kind, ErrorKind::limit);

  MemoryReader memory;
  memory.add("m.cfg", "in memory");
  // `MemoryReader` has no `read_file_into` of its own, so this goes through the base class, which
  // moves the string into the buffer.
  EXPECT_EQ(*memory.read_file_into("m.cfg", kAnySize, buffer), "in memory");
  EXPECT_EQ(memory.read_file_into("n.cfg", kAnySize, buffer).error().kind, ErrorKind::not_found);
}

TEST_F(ContentTree, TheLoadersModuleLimitIsTheOneTheFileIsHeldTo) {
  // A valid module just past the usual 16 MiB: a long comment.
  std::string big = "local t = {1}\nreturn t\n-- ";
  // Fills up to 16 × 1048576 + 1 = 16777217 bytes, one past 16 MiB. The text so far ends inside a
  // comment, so the filler does not change what the module returns.
  big.append((std::size_t{16} << 20) + 1 - big.size(), 'x');
  write(root() / "res/big.cfg", big);
  ReaderLimits raised;
  raised.max_module_bytes = std::size_t{32} << 20;
  ModuleLoader roomy(root(), raised);
  const auto read = roomy.load("res/big");
  ASSERT_TRUE(read) << read.error().to_string();

  ReaderLimits lowered;
  lowered.max_module_bytes = 5;
  ModuleLoader strict(root(), lowered);
  // "inside" is no module, so an error about the limit also shows that the size is judged before
  // the text is parsed.
  const auto refused = strict.load("res/ok");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorKind::limit);
  EXPECT_EQ(refused.error().to_string(), "res/ok.cfg: file of 6 bytes exceeds the limit of 5 bytes");
}

TEST_F(ContentTree, RefusesAFileThatChangesWhileItIsRead) {
  const fs::path file = root() / "res/ok.cfg";
  struct Case {
    std::string_view name;
    // Returns nothing because the ASSERT macros need that; one that fails leaves the change, not
    // the test.
    std::function<void(int fd)> change;
  };
  const Case cases[] = {
      {"written in place, the modification time put back",
       [](int fd) {
         // The hardest case to notice: the size stays 6 and the modification time is put back.
         // Setting the times moves the file's change time, which this call cannot put back, so
         // that is the trace left.
         struct stat st {};
         ASSERT_EQ(::fstat(fd, &st), 0);
         ASSERT_EQ(::pwrite(fd, "INSIDE", 6, 0), 6);
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::futimens(fd, times), 0);
       }},
      {"grown", [](int fd) { ASSERT_EQ(::pwrite(fd, "!", 1, 6), 1); }},
      {"shrunk", [](int fd) { ASSERT_EQ(::ftruncate(fd, 3), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the 6 bytes that the cases count on: "grown" writes at offset 6, just past the
    // end, and "shrunk" cuts to 3.
    write(file, "inside");
    const int writer = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    // Apart from the writer's descriptor, and opened before the change, as it would be for a
    // reader overtaken by another program.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_GE(fd, 0);
    // Time stamps move in steps of the kernel's clock tick: let one pass, so that a change is seen in them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    FileBuffer buffer;
    // The last argument is called in the course of the read, which places the change there every
    // time instead of leaving it to chance. The descriptor remains the caller's to close.
    const auto r = read_regular_file(fd, "res/ok.cfg", kAnySize, buffer, [&] { c.change(writer); });
    ::close(fd);
    ::close(writer);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::io);
    EXPECT_THAT(r.error().message, HasSubstr("changed while being read"));
  }
  write(file, "inside");
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  FileBuffer buffer;
  // The same call with an idle callback succeeds, so the refusals above come from the changes and
  // not from the callback.
  EXPECT_EQ(*read_regular_file(fd, "res/ok.cfg", kAnySize, buffer, [] {}), "inside") << "a look that changes nothing";
  ::close(fd);
}

}  // namespace
}  // namespace reef
