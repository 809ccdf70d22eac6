// SPDX-License-Identifier: GPL-3.0-or-later
#include "tournament/details.h"

#include <array>
#include <utility>

#include "tournament/digits.h"
#include "tournament/results_record.h"

namespace varn::tournament {
namespace {

constexpr std::array<std::pair<Title, std::string_view>, 8> kTitles = {{
    {Title::kGM, "GM"},
    {Title::kIM, "IM"},
    {Title::kFM, "FM"},
    {Title::kCM, "CM"},
    {Title::kWGM, "WGM"},
    {Title::kWIM, "WIM"},
    {Title::kWFM, "WFM"},
    {Title::kWCM, "WCM"},
}};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

// The number of characters of well-formed UTF-8 without control characters (C0, DEL, C1):
// nothing for anything else, so no value can carry a line end or an escape into a file or
// onto the page.
std::optional<std::size_t> TextChars(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return std::nullopt;
    }
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return std::nullopt;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return std::nullopt;
    }
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return std::nullopt;
    i += length;
  }
  return chars;
}

// The first `max_chars` characters of UTF-8 text (a sequence is never split).
std::string CutToChars(std::string_view text, std::size_t max_chars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u) continue;
    if (chars++ == max_chars) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::optional<FieldFault> SetText(std::string& field, std::string_view text,
                                  std::size_t max_chars) {
  const auto chars = TextChars(text);
  if (!chars) return FieldFault::kText;
  if (*chars > max_chars) return FieldFault::kTooLong;
  field = text;
  return std::nullopt;
}

// Whether `text` is 1..max_digits decimal digits.
bool AllDigits(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of decimal digits, at most `max_digits` (up to 9, so it fits); leading zeros
// allowed as typed.
std::optional<int> Digits(std::string_view text, std::size_t max_digits) {
  static_assert(sizeof(int) >= 4);
  if (max_digits > 9 || !AllDigits(text, max_digits)) return std::nullopt;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

std::optional<FieldFault> SetNumber(std::optional<int>& field, std::string_view text, int low,
                                    int high, FieldFault fault) {
  if (text.empty()) {
    field.reset();
    return std::nullopt;
  }
  const auto value = Digits(text, 6);
  if (!value || *value < low || *value > high) return fault;
  field = *value;
  return std::nullopt;
}

// "YYYY" or "YYYY/MM/DD" (two digits each for month and day), from the year 1900 up to `today`:
// a year alone up to today's year, a whole day up to today itself.
std::optional<BirthDate> DateOf(std::string_view text, const Date& today) {
  if (text.size() != 4 && text.size() != 10) return std::nullopt;
  const auto year = Digits(text.substr(0, 4), 4);
  if (!year || *year < kFirstBirthYear || *year > today.year) return std::nullopt;
  if (text.size() == 4) return BirthDate{*year, 0, 0};
  if (text[4] != '/' || text[7] != '/') return std::nullopt;
  const auto month = Digits(text.substr(5, 2), 2);
  const auto day = Digits(text.substr(8, 2), 2);
  if (!month || !day || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  const auto key = [](int y, int m, int d) { return (y * 100 + m) * 100 + d; };
  if (key(*year, *month, *day) > key(today.year, today.month, today.day)) return std::nullopt;
  return BirthDate{*year, *month, *day};
}

std::string NumberText(const std::optional<int>& value) {
  return value ? std::to_string(*value) : std::string();
}

std::string_view EvaluationText(Evaluation evaluation) {
  switch (evaluation) {
    case Evaluation::kYes:
      return "j";
    case Evaluation::kNo:
      return "n";
    case Evaluation::kAuto:
      break;
  }
  return "";
}

std::optional<FieldFault> SetEvaluation(Evaluation& field, std::string_view text) {
  const std::string upper = UpperAscii(text);
  if (upper.empty()) {
    field = Evaluation::kAuto;
  } else if (upper == "J" || upper == "Y") {
    field = Evaluation::kYes;
  } else if (upper == "N") {
    field = Evaluation::kNo;
  } else {
    return FieldFault::kEvaluation;
  }
  return std::nullopt;
}

std::optional<FieldFault> SetRatingKind(RatingKind& field, std::string_view text) {
  const std::string upper = UpperAscii(text);
  if (upper.empty() || upper == "STANDARD") {
    field = RatingKind::kStandard;
  } else if (upper == "SCHNELLSCHACH" || upper == "RAPID") {
    field = RatingKind::kRapid;
  } else if (upper == "BLITZ") {
    field = RatingKind::kBlitz;
  } else {
    return FieldFault::kRatingKind;
  }
  return std::nullopt;
}

std::optional<FieldFault> SetTieBreaks(std::vector<TieBreak>& field, std::string_view text) {
  ParsedTieBreaks parsed = ParseTieBreaks(text);
  if (parsed.refusal) return FieldFault::kTieBreaks;
  field = std::move(parsed.list);
  return std::nullopt;
}

std::optional<FieldFault> SetFederation(std::string& field, std::string_view text) {
  if (text.empty()) {
    field.clear();
    return std::nullopt;
  }
  const std::string upper = UpperAscii(text);
  if (upper.size() != 3) return FieldFault::kFederation;
  for (const char c : upper) {
    if (c < 'A' || c > 'Z') return FieldFault::kFederation;
  }
  field = upper;
  return std::nullopt;
}

}  // namespace

Details NewDetails(std::vector<std::string> names_cp437, int pairing_system) {
  Details details;
  details.players.resize(names_cp437.size());
  details.names = std::move(names_cp437);
  details.pairing_system = pairing_system;
  return details;
}

std::string_view RatingKindText(RatingKind kind) {
  switch (kind) {
    case RatingKind::kRapid:
      return "Schnellschach";
    case RatingKind::kBlitz:
      return "Blitz";
    case RatingKind::kStandard:
      break;
  }
  return "Standard";
}

std::string_view TitleText(Title title) {
  for (const auto& [value, text] : kTitles) {
    if (value == title) return text;
  }
  return "";
}

std::string FieldText(const PlayerDetails& player, PlayerField field) {
  switch (field) {
    case PlayerField::kFullName:
      return player.full_name;
    case PlayerField::kTitle:
      return std::string(TitleText(player.title));
    case PlayerField::kFideId:
      return player.fide_id;
    case PlayerField::kElo:
      return NumberText(player.elo);
    case PlayerField::kK:
      return NumberText(player.k_factor);
    case PlayerField::kDwz:
      return NumberText(player.dwz);
    case PlayerField::kIndex:
      return NumberText(player.dwz_index);
    case PlayerField::kFederation:
      return player.federation;
    case PlayerField::kBirth: {
      if (!player.birth) return "";
      const BirthDate& date = *player.birth;
      std::string text = ZeroPadded(date.year % 10000, 4);
      if (date.month != 0) {
        text += "/" + ZeroPadded(date.month % 100, 2) + "/" + ZeroPadded(date.day % 100, 2);
      }
      return text;
    }
    case PlayerField::kSex:
      return player.sex == Sex::kMale ? "m" : player.sex == Sex::kFemale ? "w" : "";
    case PlayerField::kClub:
      return player.club;
  }
  return "";
}

std::string FieldText(const EventDetails& event, EventField field) {
  switch (field) {
    case EventField::kName:
      return event.name;
    case EventField::kPlace:
      return event.place;
    case EventField::kFederation:
      return event.federation;
    case EventField::kChiefArbiter:
      return event.chief_arbiter;
    case EventField::kDeputyArbiter:
      return event.deputy_arbiter;
    case EventField::kTimeControl:
      return event.time_control;
    case EventField::kEvaluateElo:
      return std::string(EvaluationText(event.elo));
    case EventField::kEvaluateDwz:
      return std::string(EvaluationText(event.dwz));
    case EventField::kRatingKind:
      return std::string(RatingKindText(event.rating_kind));
    case EventField::kUnratedElo:
      return NumberText(event.unrated_elo);
    case EventField::kTieBreaks:
      return TieBreakListText(event.tie_breaks);
  }
  return "";
}

std::optional<FieldFault> SetField(PlayerDetails& player, PlayerField field,
                                   std::string_view text_utf8, const Date& today) {
  const std::string_view text = Trimmed(text_utf8);
  switch (field) {
    case PlayerField::kFullName:
      return SetText(player.full_name, text, kFullNameMaxChars);
    case PlayerField::kTitle: {
      if (text.empty()) {
        player.title = Title::kNone;
        return std::nullopt;
      }
      const std::string upper = UpperAscii(text);
      for (const auto& [value, name] : kTitles) {
        if (name == upper) {
          player.title = value;
          return std::nullopt;
        }
      }
      return FieldFault::kTitle;
    }
    case PlayerField::kFideId:
      if (!text.empty() && !AllDigits(text, 10)) return FieldFault::kFideId;
      player.fide_id = text;
      return std::nullopt;
    case PlayerField::kElo:
      return SetNumber(player.elo, text, 1400, 3500, FieldFault::kElo);
    case PlayerField::kK: {
      std::optional<int> k = player.k_factor;
      if (const auto fault = SetNumber(k, text, 10, 40, FieldFault::kK)) return fault;
      if (k && *k != 10 && *k != 20 && *k != 40) return FieldFault::kK;
      player.k_factor = k;
      return std::nullopt;
    }
    case PlayerField::kDwz:
      return SetNumber(player.dwz, text, 100, 3500, FieldFault::kDwz);
    case PlayerField::kIndex:
      return SetNumber(player.dwz_index, text, 1, 999, FieldFault::kIndex);
    case PlayerField::kFederation:
      return SetFederation(player.federation, text);
    case PlayerField::kBirth: {
      if (text.empty()) {
        player.birth.reset();
        return std::nullopt;
      }
      const auto date = DateOf(text, today);
      if (!date) return FieldFault::kDate;
      player.birth = *date;
      return std::nullopt;
    }
    case PlayerField::kSex: {
      const std::string upper = UpperAscii(text);
      if (upper.empty()) {
        player.sex = Sex::kNone;
      } else if (upper == "M") {
        player.sex = Sex::kMale;
      } else if (upper == "W") {
        player.sex = Sex::kFemale;
      } else {
        return FieldFault::kSex;
      }
      return std::nullopt;
    }
    case PlayerField::kClub:
      return SetText(player.club, text, kClubMaxChars);
  }
  return std::nullopt;
}

std::optional<FieldFault> SetField(EventDetails& event, EventField field,
                                   std::string_view text_utf8) {
  const std::string_view text = Trimmed(text_utf8);
  switch (field) {
    case EventField::kName:
      return SetText(event.name, text, kEventTextMaxChars);
    case EventField::kPlace:
      return SetText(event.place, text, kEventTextMaxChars);
    case EventField::kFederation:
      return SetFederation(event.federation, text);
    case EventField::kChiefArbiter:
      return SetText(event.chief_arbiter, text, kEventTextMaxChars);
    case EventField::kDeputyArbiter:
      return SetText(event.deputy_arbiter, text, kEventTextMaxChars);
    case EventField::kTimeControl:
      return SetText(event.time_control, text, kEventTextMaxChars);
    case EventField::kEvaluateElo:
      return SetEvaluation(event.elo, text);
    case EventField::kEvaluateDwz:
      return SetEvaluation(event.dwz, text);
    case EventField::kRatingKind:
      return SetRatingKind(event.rating_kind, text);
    case EventField::kUnratedElo:
      return SetNumber(event.unrated_elo, text, kLeastUnratedElo, kMostUnratedElo,
                       FieldFault::kUnratedElo);
    case EventField::kTieBreaks:
      return SetTieBreaks(event.tie_breaks, text);
  }
  return std::nullopt;
}

namespace {

// An entry's field as typed: a name or club longer than its field cut to it (a list spells
// some longer), every other value as the list gives it.
std::string ListFieldText(const ListEntry& entry, PlayerField field) {
  std::string text = FieldText(entry.player, field);
  if (field == PlayerField::kFullName || field == PlayerField::kClub) {
    text = CutToChars(text, field == PlayerField::kFullName ? kFullNameMaxChars : kClubMaxChars);
  }
  return text;
}

}  // namespace

unsigned RefusedListFields(const ListEntry& entry, const Date& today) {
  unsigned refused = 0;
  for (int f = 0; f < kPlayerFieldCount; ++f) {
    if ((entry.present & (1u << f)) == 0) continue;
    const auto field = static_cast<PlayerField>(f);
    PlayerDetails scratch;
    if (SetField(scratch, field, ListFieldText(entry, field), today)) refused |= 1u << f;
  }
  return refused;
}

unsigned TakeListEntry(PlayerDetails& player, const ListEntry& entry, const Date& today) {
  // Each field through the rules of typing, so that the record holds only what could be typed
  // on the same day: a value the rules refuse (a rating below the field's floor, a birth year
  // still to come) leaves the field as it was.
  unsigned left_out = 0;
  for (int f = 0; f < kPlayerFieldCount; ++f) {
    if ((entry.present & (1u << f)) == 0) continue;
    const auto field = static_cast<PlayerField>(f);
    PlayerDetails taken = player;
    if (SetField(taken, field, ListFieldText(entry, field), today)) {
      left_out |= 1u << f;
    } else {
      player = std::move(taken);
    }
  }
  return left_out;
}

ListEntry EntryOfKind(const ListEntry& entry, RatingKind kind) {
  // The standard rating is the entry's own Elo and K, whatever else the list gives.
  if (kind == RatingKind::kStandard) return entry;
  const auto k = static_cast<std::size_t>(kind);
  const unsigned rating_fields = (1u << static_cast<unsigned>(PlayerField::kElo)) |
                                 (1u << static_cast<unsigned>(PlayerField::kK));
  ListEntry taken = entry;
  taken.present &= ~rating_fields;
  if ((entry.kinds_given & (1u << k)) == 0) return taken;
  taken.player.elo = entry.kinds[k].elo;
  taken.player.k_factor = entry.kinds[k].k_factor;
  taken.present |= 1u << static_cast<unsigned>(PlayerField::kElo);
  if (taken.player.k_factor) taken.present |= 1u << static_cast<unsigned>(PlayerField::kK);
  return taken;
}

}  // namespace varn::tournament
