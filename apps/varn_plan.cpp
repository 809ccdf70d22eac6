// SPDX-License-Identifier: GPL-3.0-or-later
// varn-plan: the whole tournament of a saved draw or hand-off file on paper, with its results
// when there are any, and FIDE's report file of them.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
#include "plan/utf8_text.h"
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
    "                    the current directory, otherwise VARN.PXR, otherwise the names of\n"
    "                    the results file (ERGEBNIS.PXR or --results FILE)\n"
    "  --system SYSTEM   rund (RUNDENSYSTEM, the default) or rutsch (RUTSCHSYSTEM)\n"
    "  --format FORMAT   text (the default, on standard output), html (TURNIERPLAN.html) or\n"
    "                    trf (the FIDE report file TURNIER.TRF)\n"
    "  --output FILE     write to FILE; - is standard output\n"
    "  --results FILE    the results to fill in; by default ERGEBNIS.PXR beside FILE, if any\n"
    "  --no-results      the plan to fill in by hand, whatever ERGEBNIS.PXR holds\n"
    "  --doppelrundig    without results: every pair meets twice, the colours reversed\n"
    "  --tauschen        with --doppelrundig: the first cycle's last two rounds swapped\n"
    "  --title TEXT      the tournament's name: the plan's first line, with --format trf\n"
    "                    its line 012 (there by default VARN Rundenturnier)\n"
    "  --menu            in the menu folder ~/VARN, write its plan to TURNIERPLAN.html and\n"
    "                    open it with xdg-open; when it cannot, open a page saying why\n"
    "  --help            show this text and end\n"
    "  --version         show the version and end\n"
    "Results fill in the plan when they fit the list: as many participants, the same system,\n"
    "the same names but for one corrected spelling (they decide the system, the cycles and\n"
    "the swap). Exit status: 0 done, 1 a missing or refused file or a failed write, 2 a\n"
    "wrong command line, 3 the schedule check failed.\n";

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
      const auto title = value();
      if (!title || title->empty()) return "--title needs a text";
      auto shown = plan::TrfTitle(*title);
      if (const auto* fault = std::get_if<plan::TitleFault>(&shown)) {
        return *fault == plan::TitleFault::kNotUtf8
                   ? "--title needs UTF-8 text"
                   : "--title needs a text to show, not only blanks or control characters";
      }
      options.title = std::move(std::get<std::string>(shown));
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
  if (options.menu && options.format_given && options.format != Format::kHtml) {
    return "--menu writes the HTML plan only";
  }
  if (options.menu) options.format = Format::kHtml;
  return options;
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Where the list of names comes from: a list file (a saved draw or a hand-off file), or, with
// neither in the folder, the results file, whose names, count and system are a list too (results
// entered, no draw made, no list saved).
struct ListSource {
  std::string path;
  bool results_file = false;
};

// FILE as given; else SAVEVARN.PXR, VARN.PXR, the results file (--results FILE or ERGEBNIS.PXR)
// in the current directory; nothing when there is none of them.
std::optional<ListSource> FindList(const Options& options) {
  if (options.input) return ListSource{*options.input, false};
  for (const char* name : {kSavedDrawFileName, kHandoffFileName}) {
    if (Exists(name)) return ListSource{name, false};
  }
  if (options.results) return ListSource{*options.results, true};
  if (Exists(formats::kResultsFileName)) return ListSource{formats::kResultsFileName, true};
  return std::nullopt;
}

// What a run ends with: its exit status and, unless it is 0, the line that says why.
struct Outcome {
  int status = 0;
  std::string why;
};

// Why `path` could not be opened with the desktop's program; nothing when it was.
std::optional<std::string> OpenWithDesktop(const std::string& path) {
  const ProcessResult opened = RunAndWait("xdg-open", {path}, true);
  if (opened.spawn_error != 0) {
    return std::string("xdg-open did not start: ") + std::strerror(opened.spawn_error);
  }
  if (!opened.exited || opened.exit_status != 0) return "xdg-open could not open " + path;
  return std::nullopt;
}

// Writes `bytes` to standard output whole; the errno of a failed write, 0 when all is written.
int WriteStandardOutput(std::string_view bytes) {
  errno = 0;
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) error = errno;
  if (std::fflush(stdout) != 0 && error == 0) error = errno;
  if (error == 0 && std::ferror(stdout)) error = EIO;
  return error;
}

std::string WriteFailure(int error) {
  return std::string("standard output: ") + std::strerror(error);
}

// The page `html` in a file of its own in $TMPDIR (else /tmp), readable by its owner only; its
// absolute path, or nothing when it could not be written whole. It stays for the browser to read.
std::optional<std::string> WriteTemporaryPage(const std::string& html) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/varn-plan-XXXXXX.html";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  if (!error) name = absolute.string();
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  const int fd = mkostemps(path.data(), 5, O_CLOEXEC);  // mode 0600
  if (fd < 0) return std::nullopt;
  std::size_t done = 0;
  while (done < html.size()) {
    const ssize_t wrote = write(fd, html.data() + done, html.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  const bool closed = close(fd) == 0;
  if (done != html.size() || !closed) {
    unlink(path.data());
    return std::nullopt;
  }
  return std::string(path.data());
}

// The menu entry has no terminal: `why` goes to a page opened in the browser, or, when none can
// be written or opened, to the desktop's notifications (notify-send, when it is there). Never
// to TURNIERPLAN.html, which keeps the last good plan.
void ShowFromMenu(const std::string& why) {
  if (const std::optional<std::string> page = WriteTemporaryPage(plan::NotShownHtml(why))) {
    if (!OpenWithDesktop(*page)) return;
    unlink(page->c_str());
  }
  // Notification servers may read the body as markup.
  RunAndWait("notify-send", {"VARN: no Turnierplan", plan::HtmlEscaped(plan::OneLineUtf8(why))},
             true);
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
  if (!Exists(beside.string())) return std::nullopt;
  return beside.string();
}

// The results file `path` as read, or the line that says why it cannot be.
std::variant<tournament::Results, std::string> ReadResultsFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadFilePrefix(path, formats::kResultsReadLimit + 1);
  if (!bytes) return path + ": missing or unreadable";
  auto read = formats::ReadResults(*bytes);
  if (const auto* fault = std::get_if<formats::ResultsFileFault>(&read)) {
    return path + ": " + FaultText(*fault);
  }
  return std::move(std::get<tournament::Results>(read));
}

// Why results that do not fit the list `names` in `system` are refused, after "the results ".
std::string Misfitting(const tournament::Fit& fit, const tournament::Results& results,
                       const std::vector<std::string>& names, int system) {
  switch (fit.misfit) {
    case tournament::Misfit::kEmptyList:
      return "have no list: it has no names";
    case tournament::Misfit::kCountOrSystem:
      return "belong to " + std::to_string(fit.stored_participants) + " participants in the " +
             SystemName(fit.stored_pairing_system) + ", the list has " +
             std::to_string(names.size()) + " in the " + SystemName(system);
    case tournament::Misfit::kNames:
      return "belong to another list (" + plan::NumberedName(results, fit.first_differing) + ")";
    case tournament::Misfit::kNone:
      break;
  }
  return "do not fit the list";
}

// `results` of `path` for the list `names`, or the line that says why they are refused.
std::variant<tournament::Results, std::string> FittingResults(tournament::Results results,
                                                              const std::string& path,
                                                              const std::vector<std::string>& names,
                                                              const Options& options) {
  // Neither list file holds the system: the results decide it unless --system says otherwise.
  const int system = options.system_given ? options.pairing_system : results.pairing_system;
  auto fitted = plan::ResultsForList(results, names, system);
  if (const auto* fit = std::get_if<tournament::Fit>(&fitted)) {
    return path + ": the results " + Misfitting(*fit, results, names, system);
  }
  results = std::move(std::get<tournament::Results>(fitted));
  if (options.double_round && !results.double_round) {
    return path + ": the results are of a single round robin, not --doppelrundig";
  }
  if (options.swap && !results.swap_last_two) {
    return path + ": the results keep the rounds in order, not --tauschen";
  }
  return results;
}

// The results for a report file without a results file: the empty tournament as set.
tournament::Results EmptyResults(const std::vector<std::string>& names, int pairing_system,
                                 const Options& options) {
  tournament::Results results = tournament::NewResults(names, pairing_system);
  if (options.double_round) tournament::SwitchDoubleRound(results);
  if (options.swap) tournament::SwitchSwap(results);
  return results;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

std::string FolderName() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string("the current directory") : folder.string();
}

Outcome Run(const Options& options) {
  if (options.menu) {
    const std::optional<std::string> folder = MenuFolder();
    std::string why;
    if (!folder) return {1, "no home directory for the menu folder"};
    if (!EnterFolder(*folder, why)) return {1, *folder + ": " + why};
  }
  const std::optional<ListSource> source = FindList(options);
  if (!source) {
    return {1, std::string("no ") + kSavedDrawFileName + ", " + kHandoffFileName + " or " +
                   formats::kResultsFileName + " in " + FolderName()};
  }
  const std::string& input = source->path;
  std::vector<std::string> names;
  int list_system = options.pairing_system;
  std::optional<std::string> results_path;
  std::optional<tournament::Results> results;
  if (source->results_file) {
    auto read = ReadResultsFile(input);
    if (const auto* why = std::get_if<std::string>(&read)) return {1, *why};
    tournament::Results& own = std::get<tournament::Results>(read);
    names = own.names;
    if (!options.system_given) list_system = own.pairing_system;
    if (!options.no_results) {
      results_path = input;
      results = std::move(own);
    }
  } else {
    const std::optional<std::string> bytes =
        ReadFilePrefix(input, formats::kSavedDrawReadLimit + 1);
    if (!bytes) return {1, input + ": missing or unreadable"};
    auto read = formats::ReadParticipants(*bytes);
    if (!read) return {1, input + ": " + plan::RefusalSentence(read.fault())};
    names = std::move(read->names);
    results_path = ResultsPath(options, input);
    if (results_path) {
      auto file = ReadResultsFile(*results_path);
      if (const auto* why = std::get_if<std::string>(&file)) return {1, *why};
      results = std::move(std::get<tournament::Results>(file));
    }
  }
  if (results) {
    auto fitting = FittingResults(std::move(*results), *results_path, names, options);
    if (const auto* why = std::get_if<std::string>(&fitting)) return {1, *why};
    results = std::move(std::get<tournament::Results>(fitting));
  }
  const tournament::PlaySettings settings{static_cast<int>(names.size()), list_system,
                                          options.double_round, options.swap};
  const std::optional<plan::ListPlan> list_plan =
      plan::PlanOfList(names, settings, results ? &*results : nullptr);
  if (!list_plan) return {1, input + ": no schedule for these participants"};
  if (const auto fault = plan::CheckPlayedSchedule(list_plan->schedule)) {
    return {3, "schedule check failed: " + *fault};
  }
  std::string plan;
  std::vector<int> cut_names;
  if (options.format == Format::kTrf) {
    plan::TrfReport report =
        plan::TrfOf(results ? *results : EmptyResults(names, list_system, options),
                    options.title.value_or(kTrfDefaultTitle));
    plan = std::move(report.bytes);
    cut_names = std::move(report.cut_names);
  } else {
    const std::string date = LocalDate();
    plan = options.format == Format::kHtml
               ? plan::PlanHtml(list_plan->schedule, date, list_plan->Shown(),
                                options.title.value_or(""))
               : plan::PlanText(list_plan->schedule, date, list_plan->Shown(),
                                options.title.value_or(""));
  }
  const std::string output =
      options.output.value_or(options.format == Format::kHtml  ? std::string(kPlanFileName)
                              : options.format == Format::kTrf ? std::string(kTrfFileName)
                                                               : std::string("-"));
  if (output != "-") {
    for (const std::optional<std::string>& read_file :
         {std::optional<std::string>(input), results_path}) {
      if (read_file && SameFile(*read_file, output)) {
        return {1, output + ": is a file read, not overwritten"};
      }
    }
  }
  if (output == "-") {
    if (const int error = WriteStandardOutput(plan)) return {1, WriteFailure(error)};
  } else if (!WriteFileReplacing(output, plan)) {
    return {1, output + ": not written"};
  }
  for (const int k : cut_names) {
    std::cerr << "varn-plan: " << output << ": the name of participant " << k << " is cut to "
              << kTrfNameColumns << " characters\n";
  }
  if (options.menu) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(output, error);
    if (auto why = OpenWithDesktop(error ? output : path.string())) return {1, std::move(*why)};
  }
  return {};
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
  if (options.help || options.version) {
    const std::string text =
        options.help ? std::string(varn::kUsage) : varn::VersionText("varn-plan");
    if (const int error = varn::WriteStandardOutput(text)) {
      std::cerr << "varn-plan: " << varn::WriteFailure(error) << "\n";
      return 1;
    }
    return 0;
  }
  const varn::Outcome outcome = varn::Run(options);
  if (outcome.status != 0) {
    std::cerr << "varn-plan: " << outcome.why << "\n";
    if (options.menu) varn::ShowFromMenu(outcome.why);
  }
  return outcome.status;
}
