// varn-plan: the whole tournament of a saved draw or hand-off file on paper.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/lines.h"
#include "formats/saved_draw_record.h"
#include "plan/html_format.h"
#include "plan/plan_input.h"
#include "plan/schedule.h"
#include "plan/text_format.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"

extern char** environ;

namespace varn {
namespace {

constexpr const char* kPlanFileName = "TURNIERPLAN.html";

constexpr std::string_view kUsage =
    "Aufruf: varn-plan [--system rund|rutsch] [--format text|html] [--output DATEI] [--menu] "
    "[DATEI]\n"
    "\n"
    "Schreibt den ganzen Turnierplan: alle Runden mit Brett und Farben, die Kreuztabelle und\n"
    "einen Zettel je Teilnehmer.\n"
    "\n"
    "  DATEI             SAVEVARN.PXR (gespeicherter Stand) oder VARN.PXR; ohne Angabe\n"
    "                    SAVEVARN.PXR im aktuellen Verzeichnis, sonst VARN.PXR\n"
    "  --system SYSTEM   rund (RUNDENSYSTEM, Vorgabe) oder rutsch (RUTSCHSYSTEM)\n"
    "  --format FORMAT   text (Vorgabe, auf die Standardausgabe) oder html (TURNIERPLAN.html)\n"
    "  --output DATEI    in DATEI schreiben; - ist die Standardausgabe\n"
    "  --menu            im Menüordner ~/VARN dessen Stand als TURNIERPLAN.html schreiben und\n"
    "                    mit xdg-open öffnen\n"
    "  --help            diese Hilfe\n"
    "  --version         die Version\n"
    "\n"
    "Rückgabe: 0 gut, 1 Datei fehlt oder wird abgelehnt, 2 falscher Aufruf, 3 Prüfung\n"
    "fehlgeschlagen.\n";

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
        return "--system braucht rund oder rutsch";
      }
    } else if (arg == "--format") {
      const auto format = value();
      if (format != "text" && format != "html") return "--format braucht text oder html";
      options.html = format == "html";
    } else if (arg == "--output") {
      options.output = value();
      if (!options.output || options.output->empty()) return "--output braucht eine Datei";
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unbekannte Option " + arg;
    } else if (options.input) {
      return "nur eine Datei: " + *options.input + " oder " + arg;
    } else {
      options.input = arg;
    }
  }
  if (options.menu && (options.input || options.output)) {
    return "--menu nimmt keine Datei und kein --output";
  }
  if (options.menu) options.html = true;
  return options;
}

std::string DefaultInput() {
  std::error_code error;
  return std::filesystem::exists(kSavedDrawFileName, error) ? kSavedDrawFileName : kHandoffFileName;
}

bool OpenWithDesktop(const std::string& path) {
  const char* program = "xdg-open";
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (spawned != 0) {
    std::cerr << "varn-plan: xdg-open nicht gestartet: " << std::strerror(spawned) << "\n";
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "varn-plan: xdg-open konnte " << path << " nicht öffnen\n";
    return false;
  }
  return true;
}

int Run(const Options& options) {
  if (options.menu) {
    const std::optional<std::string> folder = MenuFolder();
    std::string why;
    if (!folder) {
      std::cerr << "varn-plan: kein Heimatverzeichnis für den Menüordner\n";
      return 1;
    }
    if (!EnterFolder(*folder, why)) {
      std::cerr << "varn-plan: " << *folder << ": " << why << "\n";
      return 1;
    }
  }
  const std::string input = options.input.value_or(DefaultInput());
  const std::optional<std::string> bytes = ReadFilePrefix(input, kSavedDrawReadLimit + 1);
  if (!bytes) {
    std::cerr << "varn-plan: " << input << ": nicht lesbar oder nicht vorhanden\n";
    return 1;
  }
  const auto read = ReadPlanInput(*bytes);
  if (const auto* why = std::get_if<std::string>(&read)) {
    std::cerr << "varn-plan: " << input << ": " << *why << "\n";
    return 1;
  }
  const std::optional<Schedule> schedule =
      MakeSchedule(std::get<PlanInput>(read).names, options.pairing_system);
  if (!schedule) {
    std::cerr << "varn-plan: " << input << ": kein Turnierplan für diese Teilnehmer\n";
    return 1;
  }
  if (const auto fault = CheckSchedule(*schedule)) {
    std::cerr << "varn-plan: Prüfung fehlgeschlagen: " << *fault << "\n";
    return 3;
  }
  const std::string date = LocalDate();
  const std::string plan = options.html ? PlanHtml(*schedule, date) : PlanText(*schedule, date);
  const std::string output =
      options.output.value_or(options.html ? std::string(kPlanFileName) : std::string("-"));
  if (output == "-") {
    std::cout << plan << std::flush;
    return std::cout ? 0 : 1;
  }
  std::error_code error;
  if (std::filesystem::equivalent(input, output, error)) {
    std::cerr << "varn-plan: " << output << ": ist die gelesene Datei, nicht überschrieben\n";
    return 1;
  }
  if (!WriteFileReplacing(output, plan)) {
    std::cerr << "varn-plan: " << output << ": nicht geschrieben\n";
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
