// What every subcommand shares: its registration, its ends with an exit status, its help and its output file.
#include "tools/reef/commands.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

namespace reef::cli {
namespace {

// A static inside a function is built on first use. Registrations run while the static objects of
// other source files are being set up, in no fixed order between files, and a plain global might
// not exist yet by then.
std::vector<std::pair<int, CommandAdder>>& registry() {
  static std::vector<std::pair<int, CommandAdder>> adders;
  return adders;
}

}  // namespace

CommandRegistration::CommandRegistration(int order, CommandAdder adder) { registry().emplace_back(order, adder); }

void add_registered_commands(CLI::App& app) {
  auto& adders = registry();
  // Stable, so that commands with the same order number stay in the order in which they
  // registered.
  std::stable_sort(adders.begin(), adders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : adders) entry.second(app);
}

// Throwing instead of calling std::exit unwinds the stack, so the destructors of the running
// command still do their work.
void exit_with(int status) { throw CLI::RuntimeError(status); }

void usage_error(std::string_view command, std::string_view message) {
  std::cerr << "reef " << command << ": " << message << '\n';
  exit_with(kExitUsage);
}

void exit_problem(std::string_view message) {
  std::cerr << message << '\n';
  exit_with(kExitProblems);
}

void unwritable_out(std::string_view command, const std::string& out_path) {
  usage_error(command, "--out " + out_path + ": could not be written");
}

void write_output(std::string_view command, const std::string& out_path,
                  const std::function<void(std::ostream&)>& write) {
  if (out_path.empty()) return write(std::cout);
  std::ofstream file(out_path, std::ios::binary);
  write(file);
  // Closed before the test because buffered bytes may fail only when they are flushed. A file that
  // never opened is caught by the same test, as the writes to it just leave the stream failed.
  file.close();
  if (!file) unwritable_out(command, out_path);
}

void set_examples(CLI::App& cmd, std::string_view examples) {
  std::string footer = cmd.get_footer();
  if (!footer.empty()) footer += "\n\n";
  cmd.footer(footer + "Example:\n" + std::string(examples));
}

}  // namespace reef::cli
