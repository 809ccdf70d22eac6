#include "files/handoff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/lines.h"
#include "pairing/pairing_screen.h"
#include "screen/primitives.h"

namespace varn {
namespace {

// Writes the hand-off file whole; false when it could not be. Anything but a plain file of that
// name (a directory, a device, a pipe without a reader) is left alone and counts as a failed
// write. The old bytes are overwritten in place and the rest cut off afterwards: emptying the
// file first makes some file systems flush it on close, which costs more than the whole drawing.
bool WriteHandoffFile(const std::string& bytes) {
  const int fd = ::open(kHandoffFileName, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::string HandoffBytes(TournamentState& state) {
  std::string bytes = NumberLine({state.ParticipantCount, state.RoundCount, state.RightNameColumn,
                                  state.LeftNameColumn, state.CurrentRound});
  if (state.ByeSlot >= 1 && state.ByeSlot <= TournamentState::kSlots) {
    bytes += state.ParticipantTable[state.ByeSlot];
  }
  bytes += "\r\n";
  for (int k = 1; k <= TournamentState::kMaxParticipants; ++k) {
    state.NameFileBuffer[k] = state.ParticipantTable[k];
    bytes += state.NameFileBuffer[k];
    bytes += "\r\n";
  }
  return bytes;
}

void ShowDraw(TournamentState& state, Page& page) {
  BevelPanel(page, 220, 60, 616, 420, 0);
  const std::string bytes = HandoffBytes(state);
  // Without a fresh file the screen draws from the bytes it should have held, never from
  // whatever an earlier draw left there.
  const bool written = WriteHandoffFile(bytes);
  const auto run_screen = [&](int system) {
    if (written) {
      ShowPairings(page, system, bytes);
    } else {
      DrawPairings(page, system, bytes);
    }
  };
  if (state.PairingSystem == 1) run_screen(1);
  if (state.PairingSystem == 2) run_screen(2);
}

}  // namespace varn
