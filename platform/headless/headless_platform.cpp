#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/headless/png.h"
#include "platform/keys.h"

namespace varn {

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptCommand> script) : script_(std::move(script)) {
  RunToStep();
}

bool HeadlessPlatform::RunToStep() {
  while (next_ < script_.size()) {
    const ScriptCommand& c = script_[next_++];
    if (c.kind == ScriptCommand::Kind::kStep) {
      skip_stops_ = c.a - 1;
      return true;
    }
    Execute(c);
  }
  return false;
}

void HeadlessPlatform::Execute(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::kKey:
      if (keys_.size() < kKeyBufferSize) keys_.push_back(c.text);
      break;
    case Kind::kMouse:
      pointer_.x = c.a;
      pointer_.y = c.b;
      break;
    case Kind::kPress:
      buttons_.Press(c.a);
      break;
    case Kind::kRelease:
      buttons_.Release(c.a);
      break;
    case Kind::kClock:
      clock_ = c.text;
      break;
    case Kind::kDate:
      today_ = {c.a, c.b, c.c};
      break;
    case Kind::kShot:
      if (!WritePagePng(page_, c.text)) shots_ok_ = false;
      break;
    case Kind::kStep:
      break;
  }
}

void HeadlessPlatform::Stop() {
  ++stops_;
  if (skip_stops_ > 0) {
    --skip_stops_;
    return;
  }
  if (!RunToStep()) EndProgram();
}

std::string HeadlessPlatform::ReadKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

PointerState HeadlessPlatform::ReadPointer() {
  Stop();
  PointerState state = pointer_;
  state.buttons = buttons_.Read();
  return state;
}

void HeadlessPlatform::SetPointerPosition(int x, int y) {
  pointer_.x = std::clamp(x, 0, Page::kWidth - 1);
  pointer_.y = std::clamp(y, 0, Page::kHeight - 1);
}

}  // namespace varn
