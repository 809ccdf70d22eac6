#include "plan/text_format.h"

#include <algorithm>
#include <string>

#include "plan/words.h"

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

const std::string& NameOf(const Schedule& schedule, int k) {
  return schedule.names[static_cast<std::size_t>(k - 1)];
}

void AddRounds(std::string& out, const Schedule& schedule) {
  const std::size_t width = NameWidth(schedule, 7);
  for (const Round& round : schedule.rounds) {
    AddLine(out, "Runde " + std::to_string(round.number));
    AddLine(out,
            "Brett  " + Padded("Weiß", width) + "  " + Padded("Schwarz", width) + "  Ergebnis");
    for (std::size_t i = 0; i < round.boards.size(); ++i) {
      const Board& board = round.boards[i];
      AddLine(out, Number(static_cast<int>(i) + 1, 5) + "  " +
                       Padded(NameOf(schedule, board.first), width) + "  " +
                       Padded(NameOf(schedule, board.second), width) + "  ________");
    }
    if (round.bye != 0) AddLine(out, "spielfrei: " + NameOf(schedule, round.bye));
    out += '\n';
  }
}

void AddCrosstable(std::string& out, const Schedule& schedule) {
  const int n = schedule.Participants();
  const std::size_t width = NameWidth(schedule, 4);
  const std::vector<std::vector<int>> met = MeetingRounds(schedule);
  AddLine(out, "Kreuztabelle (in jedem Feld die Runde der Begegnung; Ergebnis eintragen)");
  std::string header = " Nr  " + Padded("Name", width) + " |";
  for (int b = 1; b <= n; ++b) header += Number(b, 3) + "  |";
  AddLine(out, header + " Punkte | Platz |");
  for (int a = 1; a <= n; ++a) {
    std::string line = Number(a, 3) + "  " + Padded(NameOf(schedule, a), width) + " |";
    for (int b = 1; b <= n; ++b) {
      line += a == b
                  ? "XXXXX|"
                  : "R" +
                        Padded(std::to_string(
                                   met[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]),
                               4) +
                        "|";
    }
    AddLine(out, line + "        |       |");
  }
  out += '\n';
}

void AddSlips(std::string& out, const Schedule& schedule) {
  const std::string cut = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - 8<";
  AddLine(out, "Spielerzettel");
  for (int k = 1; k <= schedule.Participants(); ++k) {
    AddLine(out, cut);
    AddLine(out, Number(k, 2) + "  " + NameOf(schedule, k) + "  (" +
                     SystemName(schedule.pairing_system) + ")");
    AddLine(out, "Runde  Brett  Farbe    Gegner");
    for (const Round& round : schedule.rounds) {
      const std::optional<Seat> seat = SeatOf(round, k);
      std::string line = Number(round.number, 5) + "  ";
      if (!seat || seat->board == 0) {
        line += "       spielfrei";
      } else {
        line += Number(seat->board, 5) + "  " + (seat->white ? "Weiß   " : "Schwarz") + "  " +
                Number(seat->opponent, 2) + " " + NameOf(schedule, seat->opponent);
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

std::string PlanText(const Schedule& cp437, std::string_view date) {
  const Schedule schedule = WithUtf8Names(cp437);
  const int n = schedule.Participants();
  std::string out;
  AddLine(out, "Turnierplan");
  AddLine(out, "===========");
  AddLine(out, std::string(SystemName(schedule.pairing_system)) + ", " + std::to_string(n) +
                   " Teilnehmer, " + std::to_string(schedule.rounds.size()) + " Runden, " +
                   std::string(date));
  out += '\n';
  AddLine(out, "Teilnehmer");
  for (int k = 1; k <= n; ++k) AddLine(out, Number(k, 4) + "  " + NameOf(schedule, k));
  out += '\n';
  AddRounds(out, schedule);
  AddLine(out, CheckedLine(schedule));
  out += '\n';
  AddCrosstable(out, schedule);
  AddSlips(out, schedule);
  return out;
}

}  // namespace varn::plan
