// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A change of the results made on the session, whole or refused with its reason as the
// message; the edits not yet in the file and how they are made again on it; new results.
#include <string>
#include <vector>

#include "main/results_session.h"

namespace varn::results {

// Makes `command`'s change (other than kStartNew) on the session, done whole or refused with
// the refusal as the message. True when the results changed and are to be written; the change
// is then the last of `pending`.
bool ApplyEdit(ResultsSession& session, const Command& command, tournament::Date today);

// Whether the shown results hold changes that are not in the file.
bool Unsaved(const ResultsSession& session);

// `pending` made again on `base` in order, with the list's names when `names` fit it. An edit
// whose place holds neither its `before` nor its `after` value there any more, or that the
// model now refuses, is dropped; `dropped` names the last one dropped for the status line.
struct Replay {
  tournament::Results results;
  std::vector<PendingEdit> kept;  // the edits that are still to be written
  std::string dropped;
};
Replay ReplayEdits(const tournament::Results& base, const std::vector<PendingEdit>& pending,
                   const std::vector<std::string>& names);
// "j" after "n": takes the question back; false, with the reason as the message, when the list
// makes no tournament.
bool NewResultsAllowed(ResultsSession& session);
// Once the old results are kept: the list's empty results in their place, from round 1. They
// are to be written.
void BeginNewResults(ResultsSession& session);

}  // namespace varn::results
