// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/results_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "tournament/digits.h"
#include "tournament/results.h"
#include "tournament/tables.h"

namespace varn::formats {
namespace {

using tournament::Date;
using tournament::kNotWithdrawn;
using tournament::Result;
using tournament::Results;
using tournament::TieBreakPreset;

using Kind = ResultsFileFaultKind;

constexpr std::array<std::pair<Result, char>, 7> kCodes = {{
    {Result::kNone, '.'},
    {Result::kWhiteWins, '1'},
    {Result::kDraw, '='},
    {Result::kBlackWins, '0'},
    {Result::kWhiteForfeit, '+'},
    {Result::kBlackForfeit, '-'},
    {Result::kNeitherPlayed, 'x'},
}};

char CodeOf(Result result) {
  for (const auto& [value, code] : kCodes) {
    if (value == result) return code;
  }
  return '.';
}

std::optional<Result> ResultOf(std::string_view token) {
  if (token.size() != 1) return std::nullopt;
  for (const auto& [value, code] : kCodes) {
    if (code == token[0]) return value;
  }
  return std::nullopt;
}

std::string DateText(const std::optional<Date>& date) {
  if (!date) return "-";
  return tournament::ZeroPadded(date->year % 10000, 4) +
         tournament::ZeroPadded(date->month % 100, 2) + tournament::ZeroPadded(date->day % 100, 2);
}

// Long enough for every count and round of the file.
constexpr std::size_t kNumberDigits = 6;
std::optional<int> Number(std::string_view token) {
  return KeywordNumber(token, kNumberDigits);
}

struct DateToken {
  bool ok = false;
  std::optional<Date> date;
};

DateToken DateOf(std::string_view token) {
  if (token == "-") return {true, std::nullopt};
  if (token.size() != 8) return {};
  for (const char c : token) {
    if (c < '0' || c > '9') return {};
  }
  const auto digits = [token](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (token[i] - '0');
    return value;
  };
  const Date date{digits(0, 4), digits(4, 2), digits(6, 2)};
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > tournament::DaysInMonth(date.year, date.month)) {
    return {};
  }
  return {true, date};
}

// Reads the lines in order; every fault names the line it met.
class Reader : KeywordCursor<ResultsFileFault> {
 public:
  explicit Reader(std::string_view bytes) : KeywordCursor(SplitKeywordLines(bytes)) {}

  ResultsRead Read() {
    // Binary bytes or NULs without a line end are no results file.
    if (const auto none = WithoutLines(kResultsFirstLine, Kind::kNotResults)) return *none;
    Results record;
    if (!ReadAll(record)) return fault();
    return record;
  }

 private:
  // The next line as `keyword` and `count` numbers, each count and round of the file.
  std::optional<std::vector<int>> NumbersLine(std::string_view keyword, std::size_t count) {
    return KeywordCursor::NumbersLine(keyword, count, kNumberDigits);
  }

  // "WERTUNG 1" or "2", a preset; or the organiser's codes, "WERTUNG DE WIN SB KS ARO TPN". A
  // list equal to a preset's is that preset, as it is written.
  bool TieBreakLine(Results& record) {
    if (!PeekIs("WERTUNG")) return NumbersLine("WERTUNG", 1).has_value();
    const std::string_view line = *Next();
    const int at = LastLine();
    const auto fields = KeywordFields(line);
    if (!fields || fields->size() < 2) return Fail(Kind::kUnexpectedLine, at);
    if (fields->size() == 2 && KeywordNumber((*fields)[1], kNumberDigits)) {
      const int preset = *KeywordNumber((*fields)[1], kNumberDigits);
      if (preset != 1 && preset != 2) return Fail(Kind::kPreset, at);
      record.preset = static_cast<TieBreakPreset>(preset);
      return true;
    }
    // The codes as written, upper case and one blank apart: the other forms a typed list may
    // take are not the file's.
    for (std::size_t i = 1; i < fields->size(); ++i) {
      for (const char c : (*fields)[i]) {
        if ((c >= 'a' && c <= 'z') || c == ',') return Fail(Kind::kPreset, at);
      }
    }
    const tournament::ParsedTieBreaks parsed = tournament::ParseTieBreaks(line.substr(8));
    if (parsed.refusal || parsed.list.empty()) return Fail(Kind::kPreset, at);
    if (const auto preset = tournament::PresetOf(parsed.list)) {
      record.preset = *preset;
    } else {
      record.preset = TieBreakPreset::kDirectEncounterFirst;
      record.tie_breaks = parsed.list;
    }
    return true;
  }

  bool ReadAll(Results& record) {
    const auto first = Next();
    if (!first) return false;
    if (*first != kResultsFirstLine) return Fail(Kind::kNotResults, 1);

    const auto count = NumbersLine("TEILNEHMER", 1);
    if (!count) return false;
    const int n = (*count)[0];
    if (n < tournament::kResultsMinParticipants || n > tournament::kResultsMaxParticipants) {
      return Fail(Kind::kParticipantCount, LastLine());
    }
    const auto system = NumbersLine("SYSTEM", 1);
    if (!system) return false;
    if ((*system)[0] != 1 && (*system)[0] != 2) {
      return Fail(Kind::kPairingSystem, LastLine());
    }
    record.pairing_system = (*system)[0];
    if (PeekIs("DOPPELRUNDIG")) {
      const auto switches = NumbersLine("DOPPELRUNDIG", 2);
      if (!switches) return false;
      const int d = (*switches)[0];
      const int t = (*switches)[1];
      if (d > 1 || t > 1 || (t == 1 && d == 0)) return Fail(Kind::kSwitch, LastLine());
      record.double_round = d == 1;
      record.swap_last_two = t == 1;
    }
    if (!TieBreakLine(record)) return false;

    for (int k = 1; k <= n; ++k) {
      const auto line = Next();
      if (!line) return false;
      if (line->substr(0, 5) != "NAME ") return Fail(Kind::kUnexpectedLine, LastLine());
      const std::string_view name = line->substr(5);
      if (name.empty() || name.size() > kResultsMaxNameBytes) {
        return Fail(Kind::kBadName, LastLine());
      }
      record.names.emplace_back(name);
    }

    const int rounds = tournament::RoundsFor(n) * (record.double_round ? 2 : 1);
    const auto boards = static_cast<std::size_t>(n / 2);
    for (int r = 1; r <= rounds; ++r) {
      const auto line = Next();
      if (!line) return false;
      const int at = LastLine();
      const auto fields = KeywordFields(*line);
      if (!fields || fields->size() < 3 || (*fields)[0] != "RUNDE") {
        return Fail(Kind::kUnexpectedLine, at);
      }
      const auto number = Number((*fields)[1]);
      if (!number) return Fail(Kind::kBadNumber, at);
      if (*number != r) return Fail(Kind::kRoundNumber, at);
      const DateToken date = DateOf((*fields)[2]);
      if (!date.ok) return Fail(Kind::kBadDate, at);
      std::vector<Result> results;
      for (std::size_t i = 3; i < fields->size(); ++i) {
        const auto result = ResultOf((*fields)[i]);
        if (!result) return Fail(Kind::kUnknownResultCode, at);
        results.push_back(*result);
      }
      if (results.size() != boards) return Fail(Kind::kBoardCount, at);
      record.rounds.push_back(std::move(results));
      record.dates.push_back(date.date);
    }
    // A round line beyond the last round is a round that does not exist.
    if (PeekIs("RUNDE")) return Fail(Kind::kRoundNumber, LineNumber());

    record.withdrawn_after.assign(static_cast<std::size_t>(n), kNotWithdrawn);
    int last = 0;
    while (PeekIs("RUECKZUG")) {
      const auto withdrawal = NumbersLine("RUECKZUG", 2);
      if (!withdrawal) return false;
      const int k = (*withdrawal)[0];
      const int r = (*withdrawal)[1];
      if (k <= last || k > n || r > rounds) return Fail(Kind::kWithdrawal, LastLine());
      if (ResultAfter(record, k, r)) return Fail(Kind::kWithdrawal, LastLine());
      record.withdrawn_after[static_cast<std::size_t>(k - 1)] = r;
      last = k;
    }
    const auto end = Next();
    if (!end) return false;
    if (*end != "ENDE") return Fail(Kind::kUnexpectedLine, LastLine());
    return Ended();
  }

  // Whether participant k has a result in a round after round r: none may follow a withdrawal.
  static bool ResultAfter(const Results& record, int k, int r) {
    for (int round = r + 1; round <= static_cast<int>(record.rounds.size()); ++round) {
      const auto& results = record.rounds[static_cast<std::size_t>(round - 1)];
      const tournament::PlayedRound played = tournament::RoundAsPlayed(record, round);
      for (std::size_t b = 0; b < played.boards.size() && b < results.size(); ++b) {
        const tournament::Pairing& board = played.boards[b];
        if ((board.white == k || board.black == k) && results[b] != Result::kNone) return true;
      }
    }
    return false;
  }
};

}  // namespace

std::string FormatResults(const Results& record) {
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += "\r\n";
  };
  line(kResultsFirstLine);
  line("TEILNEHMER " + std::to_string(record.names.size()));
  line("SYSTEM " + std::to_string(record.pairing_system));
  line(std::string("DOPPELRUNDIG ") + (record.double_round ? "1" : "0") + " " +
       (record.swap_last_two ? "1" : "0"));
  // A list equal to a preset's is written as the preset, which every older reader takes.
  const bool own_list =
      !record.tie_breaks.empty() && !tournament::PresetOf(record.tie_breaks).has_value();
  if (own_list) {
    line("WERTUNG " + tournament::TieBreakListText(record.tie_breaks));
  } else {
    const auto preset = tournament::PresetOf(record.tie_breaks);
    line("WERTUNG " + std::to_string(static_cast<int>(preset ? *preset : record.preset)));
  }
  for (const std::string& name : record.names) line("NAME " + name);
  for (std::size_t r = 0; r < record.rounds.size(); ++r) {
    std::string text = "RUNDE " + std::to_string(r + 1) + " " +
                       DateText(r < record.dates.size() ? record.dates[r] : std::nullopt);
    for (const Result result : record.rounds[r]) {
      text += ' ';
      text += CodeOf(result);
    }
    line(text);
  }
  for (std::size_t k = 0; k < record.withdrawn_after.size(); ++k) {
    if (record.withdrawn_after[k] == kNotWithdrawn) continue;
    line("RUECKZUG " + std::to_string(k + 1) + " " + std::to_string(record.withdrawn_after[k]));
  }
  line("ENDE");
  return out;
}

ResultsRead ReadResults(std::string_view bytes) {
  if (bytes.size() > kResultsReadLimit) {
    return ResultsFileFault{Kind::kTooLarge, KeywordLineAt(bytes, kResultsReadLimit)};
  }
  return Reader(bytes).Read();
}

}  // namespace varn::formats
