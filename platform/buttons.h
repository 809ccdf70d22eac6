// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse button bits as the status reads see them. A press is reported by at least one status
// read even when its release comes first, so a quick click between two polls is never lost.

namespace varn {

class PointerButtons {
 public:
  void Press(int bit) {
    down_ |= bit;
    reported_ &= ~bit;
    pending_release_ &= ~bit;
  }
  void Release(int bit) {
    if ((down_ & bit) && !(reported_ & bit)) {
      pending_release_ |= bit;
    } else {
      down_ &= ~bit;
    }
  }
  // The bits a status read reports now; releases that waited for this report then take effect.
  int Read() {
    const int bits = down_;
    reported_ |= down_;
    down_ &= ~(pending_release_ & reported_);
    pending_release_ &= ~reported_;
    return bits;
  }

 private:
  int down_ = 0;
  int reported_ = 0;
  int pending_release_ = 0;
};

}  // namespace varn
