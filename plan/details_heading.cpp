// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/details_heading.h"

#include <algorithm>
#include <optional>

#include "plan/utf8_text.h"
#include "tournament/digits.h"
#include "words/words.h"

namespace varn::plan {

using words::Word;

std::string DateText(const tournament::Date& date) {
  return tournament::DottedDate(date.day, date.month, date.year);
}

std::string PlanDates(const tournament::Results& results, std::string_view today) {
  std::optional<tournament::Date> first;
  std::optional<tournament::Date> last;
  for (const std::optional<tournament::Date>& date : results.dates) {
    if (!date) continue;
    if (!first) first = date;
    last = date;
  }
  if (!first) return std::string(today);
  if (*first == *last) return DateText(*first);
  return words::Format(Word::kPlanDateRange, {DateText(*first), DateText(*last)});
}

std::vector<HeadingLine> EventLines(const tournament::EventDetails& event, std::string_view dates) {
  std::vector<HeadingLine> lines;
  const auto add = [&lines](Word label, std::string value) {
    if (!value.empty()) lines.push_back({std::string(words::Text(label)), std::move(value)});
  };
  std::string place = event.place;
  if (!event.federation.empty()) {
    place += place.empty() ? event.federation : " (" + event.federation + ")";
  }
  add(Word::kPlanPlaceLabel, std::move(place));
  add(Word::kPlanDatesLabel, std::string(dates));
  add(Word::kPlanChiefArbiterLabel, event.chief_arbiter);
  add(Word::kPlanDeputyArbiterLabel, event.deputy_arbiter);
  add(Word::kPlanTimeControlLabel, event.time_control);
  return lines;
}

std::string PlanTitle(std::string_view title, const tournament::Details* details) {
  if (!title.empty()) return std::string(title);
  return details ? details->event.name : std::string();
}

std::vector<ParticipantCells> ParticipantRows(const tournament::Schedule& schedule,
                                              const tournament::Details& details) {
  std::vector<ParticipantCells> rows;
  for (std::size_t i = 0; i < schedule.names.size(); ++i) {
    ParticipantCells cells;
    cells.name = schedule.names[i];
    if (i < details.players.size()) {
      const tournament::PlayerDetails& player = details.players[i];
      cells.title = tournament::TitleText(player.title);
      if (!player.full_name.empty()) cells.name = OneLineUtf8(player.full_name);
      cells.federation = player.federation;
      if (player.elo) cells.elo = std::to_string(*player.elo);
      if (player.dwz) cells.dwz = std::to_string(*player.dwz);
      cells.club = OneLineUtf8(player.club);
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::vector<DetailColumn> ShownColumns(const std::vector<ParticipantCells>& rows) {
  const DetailColumn all[] = {
      {1, false, &ParticipantCells::title},      {2, false, &ParticipantCells::name},
      {3, false, &ParticipantCells::federation}, {4, true, &ParticipantCells::elo},
      {5, true, &ParticipantCells::dwz},         {6, false, &ParticipantCells::club},
  };
  std::vector<DetailColumn> shown;
  for (const DetailColumn& column : all) {
    const bool filled = std::any_of(rows.begin(), rows.end(), [&column](const auto& row) {
      return !(row.*column.cell).empty();
    });
    if (filled || column.cell == &ParticipantCells::name) shown.push_back(column);
  }
  return shown;
}

}  // namespace varn::plan
