// varn-plan: the whole tournament of a saved draw or hand-off file on paper.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/lines.h"
#include "formats/participants_read.h"
#include "formats/saved_draw_record.h"
#include "plan/html_format.h"
#include "plan/text_format.h"
#include "plan/words.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "tournament/schedule.h"

namespace varn {
namespace {

using formats::kHandoffFileName;
using formats::kSavedDrawFileName;
using tournament::kRoundSystem;
using tournament::kSlideSystem;

constexpr const char* kPlanFileName = "TURNIERPLAN.html";

constexpr std::string_view kUsage =
    "usage: varn-plan [--system rund|rutsch] [--format text|html] [--output FILE] [--menu] "
    "[FILE]\n"
    "Writes the whole tournament schedule (the Turnierplan): every round with boards and\n"
    "colours, the crosstable and one slip per player.\n"
    "  FILE              SAVEVARN.PXR (a saved draw) or VARN.PXR; by default SAVEVARN.PXR in\n"
    "                    the current directory, otherwise VARN.PXR\n"
    "  --system SYSTEM   rund (RUNDENSYSTEM, the default) or rutsch (RUTSCHSYSTEM)\n"
    "  --format FORMAT   text (the default, on standard output) or html (TURNIERPLAN.html)\n"
    "  --output FILE     write to FILE; - is standard output\n"
    "  --menu            in the menu folder ~/VARN, write its plan to TURNIERPLAN.html and\n"
    "                    open it with xdg-open\n"
    "  --help            show this text and end\n"
    "  --version         show the version and end\n"
    "Exit status: 0 done, 1 a missing or refused file, 2 a wrong command line, 3 the\n"
    "schedule check failed.\n";

struct Options {
  int pairing_system = kRoundSystem;
  bool html = false;
  std::optional<std::string> output;
  std::optional<std::string> input;
  bool menu = false;
  bool help = false;
  bool version = false;
};

// The options, or the line that says what is wrong with them.
std::variant<Options, std::string> ParseArguments(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--menu") {
      options.menu = true;
    } else if (arg == "--system") {
      const auto system = value();
      if (system == "rund") {
        options.pairing_system = kRoundSystem;
      } else if (system == "rutsch") {
        options.pairing_system = kSlideSystem;
      } else {
        return "--system needs rund or rutsch";
      }
    } else if (arg == "--format") {
      const auto format = value();
      if (format != "text" && format != "html") return "--format needs text or html";
      options.html = format == "html";
    } else if (arg == "--output") {
      options.output = value();
      if (!options.output || options.output->empty()) return "--output needs a file";
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg;
    } else if (options.input) {
      return "one file only: " + *options.input + " or " + arg;
    } else {
      options.input = arg;
    }
  }
  if (options.menu && (options.input || options.output)) {
    return "--menu takes no FILE and no --output";
  }
  if (options.menu) options.html = true;
  return options;
}

std::string DefaultInput() {
  std::error_code error;
  return std::filesystem::exists(kSavedDrawFileName, error) ? kSavedDrawFileName : kHandoffFileName;
}

bool OpenWithDesktop(const std::string& path) {
  const ProcessResult opened = RunAndWait("xdg-open", {path}, true);
  if (opened.spawn_error != 0) {
    std::cerr << "varn-plan: xdg-open did not start: " << std::strerror(opened.spawn_error) << "\n";
    return false;
  }
  if (!opened.exited || opened.exit_status != 0) {
    std::cerr << "varn-plan: xdg-open could not open " << path << "\n";
    return false;
  }
  return true;
}

int Run(const Options& options) {
  if (options.menu) {
    const std::optional<std::string> folder = MenuFolder();
    std::string why;
    if (!folder) {
      std::cerr << "varn-plan: no home directory for the menu folder\n";
      return 1;
    }
    if (!EnterFolder(*folder, why)) {
      std::cerr << "varn-plan: " << *folder << ": " << why << "\n";
      return 1;
    }
  }
  const std::string input = options.input.value_or(DefaultInput());
  const std::optional<std::string> bytes = ReadFilePrefix(input, formats::kSavedDrawReadLimit + 1);
  if (!bytes) {
    std::cerr << "varn-plan: " << input << ": missing or unreadable\n";
    return 1;
  }
  const auto read = formats::ReadParticipants(*bytes);
  if (!read) {
    std::cerr << "varn-plan: " << input << ": " << plan::RefusalSentence(read.fault()) << "\n";
    return 1;
  }
  const std::optional<tournament::Schedule> schedule =
      tournament::MakeSchedule(read->names, options.pairing_system);
  if (!schedule) {
    std::cerr << "varn-plan: " << input << ": no schedule for these participants\n";
    return 1;
  }
  if (const auto fault = tournament::CheckSchedule(*schedule)) {
    std::cerr << "varn-plan: schedule check failed: " << plan::FaultSentence(*fault) << "\n";
    return 3;
  }
  const std::string date = LocalDate();
  const std::string plan =
      options.html ? plan::PlanHtml(*schedule, date) : plan::PlanText(*schedule, date);
  const std::string output =
      options.output.value_or(options.html ? std::string(kPlanFileName) : std::string("-"));
  if (output == "-") {
    std::cout << plan << std::flush;
    return std::cout ? 0 : 1;
  }
  std::error_code error;
  if (std::filesystem::equivalent(input, output, error)) {
    std::cerr << "varn-plan: " << output << ": is the file read, not overwritten\n";
    return 1;
  }
  if (!WriteFileReplacing(output, plan)) {
    std::cerr << "varn-plan: " << output << ": not written\n";
    return 1;
  }
  if (options.menu) {
    const std::filesystem::path path = std::filesystem::absolute(output, error);
    return OpenWithDesktop(error ? output : path.string()) ? 0 : 1;
  }
  return 0;
}

}  // namespace
}  // namespace varn

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = varn::ParseArguments(args);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    std::cerr << "varn-plan: " << *why << " (varn-plan --help)\n";
    return 2;
  }
  const auto& options = std::get<varn::Options>(parsed);
  if (options.help) {
    std::cout << varn::kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "varn-plan " << VARN_VERSION << "\n";
    return 0;
  }
  return varn::Run(options);
}
