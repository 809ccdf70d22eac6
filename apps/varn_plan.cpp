// SPDX-License-Identifier: GPL-3.0-or-later
// varn-plan: the whole tournament of a saved draw or hand-off file on paper, with its results
// when there are any, and FIDE's report file of them.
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
#include "formats/results_file.h"
#include "formats/saved_draw_record.h"
#include "plan/html_format.h"
#include "plan/list_plan.h"
#include "plan/results_plan.h"
#include "plan/text_format.h"
#include "plan/trf_format.h"
#include "plan/words.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "tournament/results.h"
#include "tournament/schedule.h"

namespace varn {
namespace {

using formats::kHandoffFileName;
using formats::kSavedDrawFileName;
using plan::kTrfDefaultTitle;
using plan::kTrfFileName;
using plan::kTrfNameColumns;
using plan::SystemName;
using tournament::kRoundSystem;
using tournament::kSlideSystem;

constexpr const char* kPlanFileName = "TURNIERPLAN.html";

constexpr std::string_view kUsage =
    "usage: varn-plan [--system rund|rutsch] [--format text|html|trf] [--output FILE]\n"
    "                 [--results FILE | --no-results] [--doppelrundig [--tauschen]]\n"
    "                 [--title TEXT] [--menu] [FILE]\n"
    "Writes the whole tournament schedule (the Turnierplan): every round with boards and\n"
    "colours, the crosstable and one slip per player; with results filled in and the Rangliste.\n"
    "  FILE              SAVEVARN.PXR (a saved draw) or VARN.PXR; by default SAVEVARN.PXR in\n"
    "                    the current directory, otherwise VARN.PXR\n"
    "  --system SYSTEM   rund (RUNDENSYSTEM, the default) or rutsch (RUTSCHSYSTEM)\n"
    "  --format FORMAT   text (the default, on standard output), html (TURNIERPLAN.html) or\n"
    "                    trf (the FIDE report file TURNIER.TRF)\n"
    "  --output FILE     write to FILE; - is standard output\n"
    "  --results FILE    the results to fill in; by default ERGEBNIS.PXR beside FILE, if any\n"
    "  --no-results      the plan to fill in by hand, whatever ERGEBNIS.PXR holds\n"
    "  --doppelrundig    without results: every pair meets twice, the colours reversed\n"
    "  --tauschen        with --doppelrundig: the first cycle's last two rounds swapped\n"
    "  --title TEXT      with --format trf: the tournament's name (VARN Rundenturnier)\n"
    "  --menu            in the menu folder ~/VARN, write its plan to TURNIERPLAN.html and\n"
    "                    open it with xdg-open\n"
    "  --help            show this text and end\n"
    "  --version         show the version and end\n"
    "Results fill in the plan when they fit the list: as many participants, the same system\n"
    "(they decide the system, the cycles and the swap). Exit status: 0 done, 1 a missing or\n"
    "refused file, 2 a wrong command line, 3 the schedule check failed.\n";

enum class Format { kText, kHtml, kTrf };

struct Options {
  int pairing_system = kRoundSystem;
  bool system_given = false;
  Format format = Format::kText;
  bool format_given = false;
  std::optional<std::string> output;
  std::optional<std::string> results;
  bool no_results = false;
  bool double_round = false;
  bool swap = false;
  std::optional<std::string> title;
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
      options.system_given = true;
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
      if (format != "text" && format != "html" && format != "trf") {
        return "--format needs text, html or trf";
      }
      options.format = format == "trf"    ? Format::kTrf
                       : format == "html" ? Format::kHtml
                                          : Format::kText;
      options.format_given = true;
    } else if (arg == "--results") {
      options.results = value();
      if (!options.results || options.results->empty()) return "--results needs a file";
    } else if (arg == "--no-results") {
      options.no_results = true;
    } else if (arg == "--doppelrundig") {
      options.double_round = true;
    } else if (arg == "--tauschen") {
      options.swap = true;
    } else if (arg == "--title") {
      options.title = value();
      if (!options.title) return "--title needs a text";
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
  if (options.results && options.no_results) return "--results or --no-results, not both";
  if (options.swap && !options.double_round) return "--tauschen needs --doppelrundig";
  if (options.title && options.format != Format::kTrf) return "--title belongs to --format trf";
  if (options.menu && options.format_given && options.format != Format::kHtml) {
    return "--menu writes the HTML plan only";
  }
  if (options.menu) options.format = Format::kHtml;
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

// Why the results file could not be read, as the rest of a message line.
std::string FaultText(const formats::ResultsFileFault& fault) {
  const char* why = "not a results file";
  switch (fault.kind) {
    case formats::ResultsFileFaultKind::kTooLarge:
      why = "too large";
      break;
    case formats::ResultsFileFaultKind::kNotResults:
      why = "not a results file";
      break;
    case formats::ResultsFileFaultKind::kMissingLine:
      why = "cut short";
      break;
    case formats::ResultsFileFaultKind::kUnexpectedLine:
      why = "an unexpected line";
      break;
    case formats::ResultsFileFaultKind::kBadNumber:
      why = "a bad number";
      break;
    case formats::ResultsFileFaultKind::kParticipantCount:
      why = "a participant count outside 3..15";
      break;
    case formats::ResultsFileFaultKind::kPairingSystem:
      why = "an unknown pairing system";
      break;
    case formats::ResultsFileFaultKind::kSwitch:
      why = "a bad DOPPELRUNDIG line";
      break;
    case formats::ResultsFileFaultKind::kPreset:
      why = "an unknown tie-break preset";
      break;
    case formats::ResultsFileFaultKind::kBadName:
      why = "a bad name";
      break;
    case formats::ResultsFileFaultKind::kRoundNumber:
      why = "a round out of order";
      break;
    case formats::ResultsFileFaultKind::kBadDate:
      why = "a bad date";
      break;
    case formats::ResultsFileFaultKind::kUnknownResultCode:
      why = "an unknown result code";
      break;
    case formats::ResultsFileFaultKind::kBoardCount:
      why = "not one result per board";
      break;
    case formats::ResultsFileFaultKind::kWithdrawal:
      why = "a bad withdrawal";
      break;
    case formats::ResultsFileFaultKind::kTrailingGarbage:
      why = "bytes after ENDE";
      break;
  }
  return std::string("not readable: line ") + std::to_string(fault.line) + ", " + why;
}

// The results file to read: the one named, else ERGEBNIS.PXR beside the list when it is there.
std::optional<std::string> ResultsPath(const Options& options, const std::string& input) {
  if (options.no_results) return std::nullopt;
  if (options.results) return options.results;
  const std::filesystem::path beside =
      std::filesystem::path(input).parent_path() / formats::kResultsFileName;
  std::error_code error;
  if (!std::filesystem::exists(beside, error)) return std::nullopt;
  return beside.string();
}

// The results of `path` for the list `names`, or the line that says why they are refused.
std::variant<tournament::Results, std::string> ReadFittingResults(
    const std::string& path, const std::vector<std::string>& names, const Options& options) {
  const std::optional<std::string> bytes = ReadFilePrefix(path, formats::kResultsReadLimit + 1);
  if (!bytes) return path + ": missing or unreadable";
  auto read = formats::ReadResults(*bytes);
  if (const auto* fault = std::get_if<formats::ResultsFileFault>(&read))
    return path + ": " + FaultText(*fault);
  tournament::Results& results = std::get<tournament::Results>(read);
  // Neither list file holds the system: the results decide it unless --system says otherwise.
  const int system = options.system_given ? options.pairing_system : results.pairing_system;
  auto fitted = plan::ResultsForList(std::move(results), names, system);
  if (const auto* fit = std::get_if<tournament::Fit>(&fitted)) {
    return path + ": the results belong to " + std::to_string(fit->stored_participants) +
           " participants in the " + SystemName(fit->stored_pairing_system) + ", the list has " +
           std::to_string(names.size()) + " in the " + SystemName(system);
  }
  results = std::move(std::get<tournament::Results>(fitted));
  if (options.double_round && !results.double_round) {
    return path + ": the results are of a single round robin, not --doppelrundig";
  }
  if (options.swap && !results.swap_last_two) {
    return path + ": the results keep the rounds in order, not --tauschen";
  }
  return std::move(results);
}

// The results for a report file without a results file: the empty tournament as set.
tournament::Results EmptyResults(const std::vector<std::string>& names, const Options& options) {
  tournament::Results results = tournament::NewResults(names, options.pairing_system);
  if (options.double_round) tournament::SwitchDoubleRound(results);
  if (options.swap) tournament::SwitchSwap(results);
  return results;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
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
  const std::vector<std::string>& names = read->names;
  const std::optional<std::string> results_path = ResultsPath(options, input);
  std::optional<tournament::Results> results;
  if (results_path) {
    auto fitting = ReadFittingResults(*results_path, names, options);
    if (const auto* why = std::get_if<std::string>(&fitting)) {
      std::cerr << "varn-plan: " << *why << "\n";
      return 1;
    }
    results = std::move(std::get<tournament::Results>(fitting));
  }
  const tournament::PlaySettings settings{static_cast<int>(names.size()), options.pairing_system,
                                          options.double_round, options.swap};
  const std::optional<plan::ListPlan> list_plan =
      plan::PlanOfList(names, settings, results ? &*results : nullptr);
  if (!list_plan) {
    std::cerr << "varn-plan: " << input << ": no schedule for these participants\n";
    return 1;
  }
  if (const auto fault = plan::CheckPlayedSchedule(list_plan->schedule)) {
    std::cerr << "varn-plan: schedule check failed: " << *fault << "\n";
    return 3;
  }
  std::string plan;
  std::vector<int> cut_names;
  if (options.format == Format::kTrf) {
    plan::TrfReport report = plan::TrfOf(results ? *results : EmptyResults(names, options),
                                         options.title.value_or(kTrfDefaultTitle));
    plan = std::move(report.bytes);
    cut_names = std::move(report.cut_names);
  } else {
    const std::string date = LocalDate();
    plan = options.format == Format::kHtml
               ? plan::PlanHtml(list_plan->schedule, date, list_plan->Shown())
               : plan::PlanText(list_plan->schedule, date, list_plan->Shown());
  }
  const std::string output =
      options.output.value_or(options.format == Format::kHtml  ? std::string(kPlanFileName)
                              : options.format == Format::kTrf ? std::string(kTrfFileName)
                                                               : std::string("-"));
  if (output != "-") {
    for (const std::optional<std::string>& read_file :
         {std::optional<std::string>(input), results_path}) {
      if (read_file && SameFile(*read_file, output)) {
        std::cerr << "varn-plan: " << output << ": is a file read, not overwritten\n";
        return 1;
      }
    }
  }
  if (output == "-") {
    std::cout << plan << std::flush;
    if (!std::cout) return 1;
  } else if (!WriteFileReplacing(output, plan)) {
    std::cerr << "varn-plan: " << output << ": not written\n";
    return 1;
  }
  for (const int k : cut_names) {
    std::cerr << "varn-plan: " << output << ": the name of participant " << k << " is cut to "
              << kTrfNameColumns << " characters\n";
  }
  if (options.menu) {
    std::error_code error;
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
    std::cout << varn::VersionText("varn-plan");
    return 0;
  }
  return varn::Run(options);
}
