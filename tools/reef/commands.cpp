// What every subcommand shares: its registration, its ends with an exit status, its help and its output file.
#include "tools/reef/commands.hpp"

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "tools/reef/atomic_file.hpp"
#include "tools/reef/checked_output.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {
namespace {

// Registrations are static objects in several source files, and the order in which those are
// initialised is not fixed. A static inside a function is built on first use, so the list exists
// whichever registration comes first.
std::vector<std::pair<int, CommandAdder>>& registry() {
  static std::vector<std::pair<int, CommandAdder>> adders;
  return adders;
}

}  // namespace

CommandRegistration::CommandRegistration(int order, CommandAdder adder) { registry().emplace_back(order, adder); }

void add_registered_commands(CLI::App& app) {
  auto& adders = registry();
  // Stable, so commands of equal order keep the sequence in which they registered: orders 40, 10,
  // 40 become 10, then the first 40, then the second.
  std::stable_sort(adders.begin(), adders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : adders) entry.second(app);
}

// Throws rather than calling std::exit, so the stack unwinds and locals such as an open AtomicFile
// are destroyed. run_reef and main catch the exception and return its status.
void exit_with(int status) { throw CLI::RuntimeError(status); }

// Messages quote names and text from outside (arguments, file names, modules), shown, never obeyed.
void usage_error(std::string_view command, std::string_view message) {
  std::cerr << "reef " << command << ": " << visible(message) << '\n';
  exit_with(kExitUsage);
}

void exit_problem(std::string_view message) {
  std::cerr << visible(message) << '\n';
  exit_with(kExitProblems);
}

void unwritable(std::string_view command, const Error& why) {
  std::cerr << "reef " << command << ": cannot write " << visible(why.file) << ": " << visible(why.message) << '\n';
  exit_with(why.kind == ErrorKind::invalid_path ? kExitUsage : kExitProblems);
}

std::optional<AtomicFile> open_out(std::string_view command, const std::string& path) {
  if (path.empty()) return std::nullopt;
  Result<AtomicFile> file = AtomicFile::create(path);
  // unwritable does not return, so the value below is taken only from a result that holds a file.
  if (!file) unwritable(command, file.error());
  return std::move(file).value();
}

void write_output(std::string_view command, std::optional<AtomicFile>& file,
                  const std::function<void(std::ostream&)>& write) {
  if (!file) return write(std::cout);
  CheckedOutput buffer(file->fd());
  std::ostream out(&buffer);
  write(out);
  // Bytes may still sit in the buffer, so the failure is asked for only after this flush. A
  // non-zero failure ends the command before commit_out, which leaves the old file in place.
  out.flush();
  if (buffer.failure() != 0) unwritable(command, file_error(ErrorKind::io, file->named(), buffer.failure()));
  commit_out(command, *file);
}

void commit_out(std::string_view command, AtomicFile& file) {
  if (const Status committed = file.commit(); !committed) unwritable(command, committed.error());
}

void write_file(std::string_view command, const std::string& path, const std::function<void(std::ostream&)>& write) {
  // An empty path would yield no file here, and write_output would then send everything to
  // standard output.
  std::optional<AtomicFile> file = open_out(command, path);
  write_output(command, file, write);
}

void set_examples(CLI::App& cmd, std::string_view examples) {
  // Appends to the footer already set, after a blank line, so a second call adds another
  // "Example:" block instead of replacing the first.
  std::string footer = cmd.get_footer();
  if (!footer.empty()) footer += "\n\n";
  cmd.footer(footer + "Example:\n" + std::string(examples));
}

}  // namespace reef::cli
