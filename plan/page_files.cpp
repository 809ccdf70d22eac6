// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/page_files.h"

#include <optional>
#include <utility>
#include <variant>

#include "formats/results_file.h"
#include "formats/saved_draw_record.h"
#include "plan/html_format.h"
#include "plan/list_plan.h"
#include "plan/trf_format.h"
#include "plan/words.h"

namespace varn::plan {
namespace {

constexpr std::string_view kResultsFirstLine = "VARN ERGEBNISSE";

// Why the stored results cannot be used, as the end of a sentence; empty when they can or when
// there is no file.
std::string Unreadable(const StoredResults& stored) {
  if (std::holds_alternative<ResultsFileUnreadable>(stored)) {
    return "ERGEBNIS.PXR lässt sich nicht öffnen";
  }
  if (const auto* fault = std::get_if<formats::ResultsFileFault>(&stored)) {
    if (fault->kind == formats::ResultsFileFaultKind::kTooLarge) return "ERGEBNIS.PXR ist zu groß";
    return "ERGEBNIS.PXR ist nicht lesbar (Zeile " + std::to_string(fault->line) + ")";
  }
  return {};
}

std::string Participants(int n) {
  return std::to_string(n) + (n == 1 ? " Teilnehmer" : " Teilnehmern");
}

// Whose the stored results are when they do not fit the list, as the end of a sentence.
std::string Misfitting(const tournament::Fit& fit, const tournament::Results& results) {
  switch (fit.misfit) {
    case tournament::Misfit::kEmptyList:
      return "die Liste ist leer, DATEI LADEN bringt sie zurück";
    case tournament::Misfit::kCountOrSystem:
      return "sie gehören zu " + Participants(fit.stored_participants) + " im " +
             SystemName(fit.stored_pairing_system);
    case tournament::Misfit::kNames:
      return "sie gehören zu einer anderen Liste (" + NumberedName(results, fit.first_differing) +
             ")";
    case tournament::Misfit::kNone:
      break;
  }
  return {};
}

}  // namespace

PagePlan PlanForPage(const std::vector<std::string>& names_cp437, int pairing_system,
                     const StoredResults& stored, std::string_view date) {
  PagePlan page;
  std::optional<tournament::Results> fitted;
  if (const auto* results = std::get_if<tournament::Results>(&stored)) {
    auto fit = ResultsForList(*results, names_cp437, pairing_system);
    if (auto* fitting = std::get_if<tournament::Results>(&fit)) {
      fitted = std::move(*fitting);
    } else {
      page.note =
          "Turnierplan ohne Ergebnisse: " + Misfitting(std::get<tournament::Fit>(fit), *results) +
          ".";
    }
  } else if (const std::string why = Unreadable(stored); !why.empty()) {
    page.note = "Turnierplan ohne Ergebnisse: " + why + ".";
  }
  const tournament::PlaySettings settings{static_cast<int>(names_cp437.size()), pairing_system,
                                          false, false};
  const std::optional<ListPlan> plan =
      PlanOfList(names_cp437, settings, fitted ? &*fitted : nullptr);
  if (!plan || CheckPlayedSchedule(plan->schedule)) return {};
  page.html = PlanHtml(plan->schedule, date, plan->Shown());
  return page;
}

PageReport TrfForPage(const std::vector<std::string>& names_cp437, int pairing_system,
                      const StoredResults& stored) {
  if (const std::string why = Unreadable(stored); !why.empty()) {
    return {{}, "Kein TURNIER.TRF: " + why + "."};
  }
  const auto* results = std::get_if<tournament::Results>(&stored);
  if (!results || !HasAnyResult(*results)) {
    return {{}, "Kein TURNIER.TRF: noch keine Ergebnisse eingetragen."};
  }
  // Results that do not fit the list (another count or system, other names, no list at all) are
  // still these results: their report, with their own names.
  auto fit = ResultsForList(*results, names_cp437, pairing_system);
  const auto* fitting = std::get_if<tournament::Results>(&fit);
  return {TrfOf(fitting ? *fitting : *results, kTrfDefaultTitle).bytes, {}};
}

ChosenFile ChosenFileOf(std::string_view bytes) {
  // A results file may begin with a UTF-8 byte order mark, which the reader skips.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string_view first_line = bytes;
  if (first_line.starts_with(kByteOrderMark)) first_line.remove_prefix(kByteOrderMark.size());
  if (!first_line.starts_with(kResultsFirstLine)) {
    if (bytes.size() > formats::kSavedDrawReadLimit) {
      return {{}, "Nicht übernommen: die Datei ist zu groß für SAVEVARN.PXR."};
    }
    // Taken only when DATEI LADEN would load it: anything else would replace a saved list.
    const auto record = formats::ParseSavedDraw(formats::SavedDrawReadable(bytes));
    if (record) return {formats::kSavedDrawFileName, {}};
    using Kind = formats::ReadFault::Kind;
    const formats::ReadFault& fault = record.fault();
    const std::string line = "Zeile " + std::to_string(fault.line);
    std::string why;
    switch (fault.kind) {
      case Kind::kLongLine:
        why = line + " zu lang";
        break;
      case Kind::kCount:
      case Kind::kTooFew:
      case Kind::kTooMany:
        why = line + ": " + std::to_string(fault.count) + " Teilnehmer";
        break;
      case Kind::kColumn:
        why = line + ": Namensspalte " + std::to_string(fault.count);
        break;
      case Kind::kMissingNames:
        why = "Ende nach " + std::to_string(fault.count) + " von " + std::to_string(fault.wanted) +
              " Namen";
        break;
      case Kind::kNumberLine:
        why = line + ": nicht die fünf Zahlen einer gespeicherten Liste";
        break;
    }
    return {{},
            "Nicht übernommen: die Datei ist weder SAVEVARN.PXR noch ERGEBNIS.PXR (" + why + ")."};
  }
  const auto read = formats::ReadResults(bytes);
  if (const auto* fault = std::get_if<formats::ResultsFileFault>(&read)) {
    const std::string why = fault->kind == formats::ResultsFileFaultKind::kTooLarge
                                ? "zu groß"
                                : "nicht lesbar (Zeile " + std::to_string(fault->line) + ")";
    return {{}, "Nicht übernommen: diese Ergebnisdatei ist " + why + "."};
  }
  return {formats::kResultsFileName, {}};
}

}  // namespace varn::plan
