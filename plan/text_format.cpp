// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/text_format.h"

#include <algorithm>
#include <string>

#include "formats/cp437.h"
#include "plan/fitted_name.h"
#include "plan/utf8_text.h"
#include "plan/words.h"
#include "words/tie_breaks.h"

namespace varn::plan {
namespace {

using tournament::Board;
using tournament::MeetingRounds;
using tournament::Round;
using tournament::Schedule;
using tournament::Seat;
using tournament::SeatOf;

std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text);
  const std::size_t have = TextWidth(text);
  if (have < width) out.append(width - have, ' ');
  return out;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Number(int value, std::size_t width) {
  return RightAligned(std::to_string(value), width);
}

// Trailing blanks of padded last columns are dropped, so lines end in text.
void AddLine(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

std::size_t NameWidth(const Schedule& schedule, std::size_t least) {
  std::size_t width = least;
  for (const std::string& name : schedule.names) width = std::max(width, TextWidth(name));
  return width;
}

std::size_t Index(int k) {
  return static_cast<std::size_t>(k);
}

const std::string& NameOf(const Schedule& schedule, int k) {
  return schedule.names[static_cast<std::size_t>(k - 1)];
}

// The result column of a board: the result as shown, or the line to write it on.
std::string BoardResult(const PlanResults* results, int round, const Board& board) {
  const tournament::GameView* game = results ? results->GameOf(round, board.first) : nullptr;
  const std::string text = game ? BoardResultText(game->shown) : "";
  return text.empty() ? "________" : text;
}

void AddRounds(std::string& out, const Schedule& schedule, const PlanResults* results) {
  const std::size_t width = NameWidth(schedule, 7);
  const std::size_t cycle = schedule.rounds.size() / 2;
  for (const Round& round : schedule.rounds) {
    if (schedule.double_round && static_cast<std::size_t>(round.number) == cycle + 1) {
      AddLine(out, "Zweiter Durchgang: die Paarungen noch einmal, mit getauschten Farben");
      out += '\n';
    }
    AddLine(out, RoundHeading(round));
    AddLine(out,
            "Brett  " + Padded("Weiß", width) + "  " + Padded("Schwarz", width) + "  Ergebnis");
    for (std::size_t i = 0; i < round.boards.size(); ++i) {
      const Board& board = round.boards[i];
      AddLine(out, Number(static_cast<int>(i) + 1, 5) + "  " +
                       Padded(NameOf(schedule, board.first), width) + "  " +
                       Padded(NameOf(schedule, board.second), width) + "  " +
                       BoardResult(results, round.number, board));
    }
    if (round.bye != 0) AddLine(out, "spielfrei: " + NameOf(schedule, round.bye));
    out += '\n';
  }
}

// A crosstable cell of five columns: the rounds of the meetings to fill in, or the results.
std::string CrossCell(const Schedule& schedule, const PlanResults* results, const Meetings& rounds,
                      int a, int b) {
  if (results) {
    const std::vector<tournament::Mark> marks =
        tournament::CrosstableCell(results->Standings(), a, b);
    std::string cell = marks.size() == 1 ? "  " : " ";
    for (const tournament::Mark mark : marks) cell += MarkUtf8(mark) + " ";
    return Padded(cell, 5);
  }
  if (!schedule.double_round) return "R" + Padded(std::to_string(rounds[0]), 4);
  return Padded(std::to_string(rounds[0]) + "/" + std::to_string(rounds[1]), 5);
}

void AddCrosstable(std::string& out, const Schedule& schedule, const PlanResults* results) {
  const int n = schedule.Participants();
  const std::size_t width = NameWidth(schedule, 4);
  const auto meetings = MeetingsOf(schedule);
  if (results) {
    AddLine(out, "Kreuztabelle, " + StandText(results->Standings()));
  } else if (schedule.double_round) {
    AddLine(out,
            "Kreuztabelle (in jedem Feld die Runden der beiden Begegnungen; Ergebnisse "
            "eintragen)");
  } else {
    AddLine(out, "Kreuztabelle (in jedem Feld die Runde der Begegnung; Ergebnis eintragen)");
  }
  std::string header = " Nr  " + Padded("Name", width) + " |";
  for (int b = 1; b <= n; ++b) header += Number(b, 3) + "  |";
  AddLine(out, header + " Punkte | Platz |");
  for (int a = 1; a <= n; ++a) {
    const bool withdrawn = results && IsWithdrawn(results->Row(a));
    std::string line =
        Number(a, 3) + (withdrawn ? " *" : "  ") + Padded(NameOf(schedule, a), width) + " |";
    for (int b = 1; b <= n; ++b) {
      line += a == b ? "XXXXX|"
                     : CrossCell(schedule, results, meetings[Index(a)][Index(b)], a, b) + "|";
    }
    if (results) {
      const tournament::Standing& row = results->Row(a);
      line += RightAligned(PointsText(row), 7) + " |" + RightAligned(PlaceText(row), 6) + " |";
    } else {
      line += "        |       |";
    }
    AddLine(out, line);
  }
  if (results) {
    const std::string footnote = WithdrawalFootnote(results->Standings());
    if (!footnote.empty()) AddLine(out, footnote);
  }
  out += '\n';
}

void AddRanking(std::string& out, const Schedule& schedule, const PlanResults& results) {
  const tournament::Standings& standings = results.Standings();
  const std::size_t width = NameWidth(schedule, 4);
  AddLine(out, "Rangliste, " + StandText(standings));
  std::string header = "Platz  Nr  " + Padded("Name", width) + "  Punkte";
  for (const tournament::TieBreak tie_break : standings.tie_breaks) {
    header += "  " + RightAligned(std::string(words::Text(words::TieBreakHeading(tie_break))), 5);
  }
  AddLine(out, header);
  for (const int k : standings.order) {
    const tournament::Standing& row = results.Row(k);
    std::string line = RightAligned(PlaceText(row), 5) + "  " + Number(k, 2) + "  " +
                       Padded(NameOf(schedule, k), width) + "  " + RightAligned(PointsText(row), 6);
    for (const tournament::TieBreak tie_break : standings.tie_breaks) {
      line += "  " + RightAligned(TieBreakText(row, tie_break), 5);
    }
    const std::string remark = RemarkText(row);
    if (!remark.empty()) line += "  " + remark;
    AddLine(out, line);
  }
  AddLine(out, TieBreakLine(standings));
  AddLine(out, TieBreakLegend());
  out += '\n';
}

std::string SlipHeading(const Schedule& schedule, const PlanResults* results, int k) {
  std::string line =
      Number(k, 2) + "  " + NameOf(schedule, k) + "  (" + SystemName(schedule.pairing_system) + ")";
  if (!results) return line;
  const tournament::Standing& row = results->Row(k);
  line += "  " + PointsPhrase(row);
  line += row.ranked ? ", Platz " + PlaceText(row) : ", nicht gewertet";
  return line;
}

// The opponent as the rest of a slip's line leaves room for: `columns` characters.
std::string SlipOpponent(const Schedule& cp437, int opponent, std::size_t columns) {
  // One character per byte in code page 437.
  const TextWidthOf characters = [](std::string_view name) {
    return static_cast<int>(name.size());
  };
  return formats::Cp437ToUtf8(
      FittedName(NameOf(cp437, opponent), static_cast<int>(columns), characters));
}

void AddSlips(std::string& out, const Schedule& cp437, const Schedule& schedule,
              const PlanResults* results) {
  std::string cut;
  while (cut.size() + 2 < kSlipTextWidth) cut += "- ";
  cut += "8<";
  AddLine(out, "Spielerzettel");
  for (int k = 1; k <= schedule.Participants(); ++k) {
    AddLine(out, cut);
    AddLine(out, SlipHeading(schedule, results, k));
    AddLine(out,
            results ? "Runde  Brett  Farbe    Ergebnis  Gegner" : "Runde  Brett  Farbe    Gegner");
    for (const Round& round : schedule.rounds) {
      const std::optional<Seat> seat = SeatOf(round, k);
      std::string line = Number(round.number, 5) + "  ";
      if (!seat || seat->board == 0) {
        line += "       spielfrei";
      } else {
        line += Number(seat->board, 5) + "  " + (seat->white ? "Weiß   " : "Schwarz") + "  ";
        if (results) {
          const tournament::GameView* game = results->GameOf(round.number, k);
          line += Padded(game ? MarkUtf8(tournament::MarkOf(*game, k)) : "", 8) + "  ";
        }
        line += Number(seat->opponent, 2) + " ";
        line += SlipOpponent(cp437, seat->opponent, kSlipTextWidth - TextWidth(line));
      }
      AddLine(out, line);
    }
  }
  AddLine(out, cut);
}

}  // namespace

std::size_t TextWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string PlanText(const Schedule& cp437, std::string_view date, const PlanResults* results,
                     std::string_view title) {
  const Schedule schedule = WithUtf8Names(cp437);
  const int n = schedule.Participants();
  std::string out;
  if (!title.empty()) AddLine(out, OneLineUtf8(title));
  AddLine(out, "Turnierplan");
  AddLine(out, "===========");
  AddLine(out, std::string(SystemName(schedule.pairing_system)) +
                   (schedule.double_round ? " doppelrundig" : "") + ", " + std::to_string(n) +
                   " Teilnehmer, " + std::to_string(schedule.rounds.size()) + " Runden, " +
                   std::string(date));
  out += '\n';
  AddLine(out, "Teilnehmer");
  for (int k = 1; k <= n; ++k) AddLine(out, Number(k, 4) + "  " + NameOf(schedule, k));
  out += '\n';
  AddRounds(out, schedule, results);
  AddLine(out, CheckedPlayedLine(schedule));
  out += '\n';
  AddCrosstable(out, schedule, results);
  if (results) AddRanking(out, schedule, *results);
  AddSlips(out, cp437, schedule, results);
  return out;
}

}  // namespace varn::plan
