// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/changed_area.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/web/dom_keys.h"

namespace varn {
namespace {

constexpr int kWidth = Page::kWidth;
constexpr int kHeight = Page::kHeight;

// clang-format off
// Resolves at the first input event (varn_wake) or after `ms` milliseconds.
EM_ASYNC_JS(void, varn_wait, (int ms), {
  await new Promise(resolve => {
    const timer = setTimeout(done, ms);
    function done() { clearTimeout(timer); Module.varnWake = null; Module.varnWakes++; resolve(); }
    Module.varnWake = done;
  });
});

EM_JS(void, varn_wake, (), {
  if (Module.varnWake) Module.varnWake();
});

// Of rows top .. top + rows - 1 of RGBA bytes (whole rows), the columns left .. left + width - 1
// onto the canvas.
EM_JS(void, varn_put_area, (const void* rgba, int top, int rows, int left, int width), {
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, rows * 640 * 4);
  Module.varnCanvas.getContext("2d").putImageData(new ImageData(bytes, 640, rows), 0, top, left, 0,
                                                  width, rows);
  Module.varnPresented();
});

// The canvas's place in the viewport, in CSS pixels: left, top, width, height.
EM_JS(void, varn_canvas_rect, (double* out), {
  const rect = Module.varnCanvas.getBoundingClientRect();
  HEAPF64.set([rect.left, rect.top, rect.width, rect.height], out >> 3);
});

EM_JS(void, varn_show_cursor, (int visible), {
  Module.varnCanvas.style.cursor = visible ? "default" : "none";
});

EM_JS(void, varn_toggle_full_screen, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().catch(() => {});
  }
});

// True once the folder has been read in from the browser's storage (or found unreadable).
EM_JS(int, varn_folder_read, (), {
  return Module.varnFolderRead ? 1 : 0;
});

// Resolves once the folder has been read in; the page reads it after the first frame, or now
// when it has not begun.
EM_ASYNC_JS(void, varn_wait_for_folder, (), {
  Module.varnFolderWaits++;
  await Module.varnFolderIn();
});

// True when the folder reached the browser's storage.
EM_ASYNC_JS(int, varn_store_folder, (), {
  return await Module.varnStoreFolder();
});

// Resolves to 1 once this tab holds the folder's lock and has read the stored folder in again,
// to 0 after `ms` milliseconds without it.
EM_ASYNC_JS(int, varn_lock_folder, (int ms), {
  return await Module.varnLockFolder(ms);
});

// Lets the next writer in; waits for nothing (it runs from a destructor).
EM_JS(void, varn_unlock_folder, (), {
  Module.varnUnlockFolder();
});

EM_JS(void, varn_report_status, (const char* first, int first_size, const char* second,
                                 int second_size), {
  const text = (at, size) => String.fromCharCode.apply(null, HEAPU8.subarray(at, at + size));
  Module.varnScreenStatus = [text(first, first_size), text(second, second_size)];
});
// clang-format on

class TabsLock final : public FolderLock {
 public:
  TabsLock() = default;
  TabsLock(const TabsLock&) = delete;
  TabsLock& operator=(const TabsLock&) = delete;
  ~TabsLock() override { varn_unlock_folder(); }
};

// The program draws its first pages while the folder is still being read in; its first file
// operation waits here until the folder is there.
void WaitForFolder() {
  static bool read = false;
  if (read) return;
  if (!varn_folder_read()) varn_wait_for_folder();
  read = true;
}

int Modifiers(const EmscriptenKeyboardEvent& event) {
  return (event.ctrlKey ? kDomCtrl : 0) | (event.altKey ? kDomAlt : 0) |
         (event.metaKey ? kDomMeta : 0) | (event.shiftKey ? kDomShift : 0);
}

EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* event, void* platform) {
  if (std::strcmp(event->key, "F11") == 0) {
    if (!event->repeat) varn_toggle_full_screen();
    return EM_TRUE;
  }
  return static_cast<WebPlatform*>(platform)->OnKey(event->key, Modifiers(*event));
}

EM_BOOL MouseMove(int, const EmscriptenMouseEvent* event, void* platform) {
  static_cast<WebPlatform*>(platform)->OnPointer(event->clientX, event->clientY);
  return EM_FALSE;
}

EM_BOOL MouseDown(int, const EmscriptenMouseEvent* event, void* platform) {
  auto* web = static_cast<WebPlatform*>(platform);
  web->OnPointer(event->clientX, event->clientY);
  web->OnButton(event->button, true);
  return EM_TRUE;  // no text selection, no focus change
}

EM_BOOL MouseUp(int, const EmscriptenMouseEvent* event, void* platform) {
  auto* web = static_cast<WebPlatform*>(platform);
  web->OnPointer(event->clientX, event->clientY);
  web->OnButton(event->button, false);
  return EM_FALSE;  // the page's buttons take their clicks as usual
}

int ButtonBit(int dom_button) {
  switch (dom_button) {
    case 0:
      return 1;
    case 1:
      return 4;
    case 2:
      return 2;
    default:
      return 0;
  }
}

// A position in CSS pixels along one axis of the canvas as a page pixel, clamped to the page.
int PagePixel(double offset, double size, int pixels) {
  if (size <= 0) return 0;
  return std::clamp(static_cast<int>(std::floor(offset * pixels / size)), 0, pixels - 1);
}

std::uint32_t Rgba(Rgb c) {
  // Canvas bytes are R, G, B, A in memory; wasm is little-endian.
  return c.r | (c.g << 8) | (c.b << 16) | 0xFF000000u;
}

}  // namespace

WebPlatform::WebPlatform()
    : shown_(new std::uint8_t[static_cast<std::size_t>(kWidth) * kHeight]),
      rgba_(new std::uint32_t[static_cast<std::size_t>(kWidth) * kHeight]) {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(window, this, true, KeyDown);
  emscripten_set_mousemove_callback(document, this, true, MouseMove);
  emscripten_set_mousedown_callback("#canvas", this, true, MouseDown);
  emscripten_set_mouseup_callback(document, this, true, MouseUp);
  // The browser's file system starts with umask 0777, which would make every new file unreadable
  // (a fresh file gets 0666 less the umask); the folder belongs to this page alone.
  ::umask(022);
  varn_show_cursor(pointer_visible_);
}

WebPlatform::~WebPlatform() {
  emscripten_html5_remove_all_event_listeners();
  varn_show_cursor(true);
}

void WebPlatform::SetGraphicsMode() {
  graphics_ = true;
  present_all_ = true;
}

void WebPlatform::Present() {
  if (!graphics_) return;
  const bool pixels_changed = page_.TakeChanged();
  if (page_.Palette() != shown_palette_) {
    shown_palette_ = page_.Palette();
    present_all_ = true;  // every pixel may have changed its colour
  } else if (!pixels_changed && !present_all_) {
    return;
  }
  const std::uint8_t* pixels = page_.Pixels();
  PageArea area{0, 0, kWidth, kHeight};
  if (!present_all_) {
    const std::optional<PageArea> changed = ChangedArea(pixels, shown_.get());
    if (!changed) return;
    area = *changed;
  }
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = Rgba(shown_palette_[i]);
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kWidth;
    for (int x = area.x; x < area.x + area.width; ++x)
      rgba_[row + x] = colours[pixels[row + x] & 15];
  }
  CopyArea(pixels, shown_.get(), area);
  const std::size_t from = static_cast<std::size_t>(area.y) * kWidth;
  varn_put_area(rgba_.get() + from, area.y, area.height, area.x, area.width);
  present_all_ = false;
}

void WebPlatform::InputArrived() {
  input_.NoteInput();
  varn_wake();
}

bool WebPlatform::OnKey(const char* key, int modifiers) {
  std::string translated = KeyForDomKey(key, modifiers);
  if (translated.empty()) return false;
  input_.PushKey(std::move(translated));
  InputArrived();
  return true;
}

void WebPlatform::OnPointer(long client_x, long client_y) {
  double rect[4];
  varn_canvas_rect(rect);
  input_.SetPointer(PagePixel(client_x - rect[0], rect[2], kWidth),
                    PagePixel(client_y - rect[1], rect[3], kHeight));
  InputArrived();
}

void WebPlatform::OnButton(int dom_button, bool down) {
  const int bit = ButtonBit(dom_button);
  if (bit == 0) return;
  if (down) {
    input_.Press(bit);
  } else {
    input_.Release(bit);
  }
  InputArrived();
}

std::string WebPlatform::ReadKey() {
  return input_.ReadKey();
}

void WebPlatform::Stop() {
  Present();
  // Keys the program is reading one per pass need no waiting for.
  if (!input_.TakeBusy()) varn_wait(MillisecondsToNextSecond());
}

PointerState WebPlatform::ReadPointer() {
  Stop();
  return input_.ReadPointer();
}

void WebPlatform::ShowPointer(bool visible) {
  if (visible == pointer_visible_) return;
  pointer_visible_ = visible;
  varn_show_cursor(visible);
}

void WebPlatform::SetPointerPosition(int x, int y) {
  input_.SetPointer(x, y);
}

std::string WebPlatform::TimeOfDay() {
  return LocalTimeOfDay();
}

CalendarDay WebPlatform::Today() {
  return LocalToday();
}

void WebPlatform::BrowserStorage::AwaitFolder() {
  WaitForFolder();
}

bool WebPlatform::BrowserStorage::StoreFolder() {
  return varn_store_folder() != 0;
}

LockOutcome WebPlatform::LockFolder() {
  // The folder as first read in comes before any lock, as before any other file operation.
  WaitForFolder();
  if (varn_lock_folder(static_cast<int>(kLockWait.count())) == 0) return LockFault::kBusy;
  return HeldLock(std::make_unique<TabsLock>());
}

void WebPlatform::ReportStatus(std::string_view first, std::string_view second) {
  varn_report_status(first.data(), static_cast<int>(first.size()), second.data(),
                     static_cast<int>(second.size()));
}

void WebPlatform::PauseTicks(int ticks) {
  // The browser's monotonic clock in milliseconds: std::chrono's clocks would bring the
  // system_error of a failing clock_gettime, and with it the C library's error texts.
  const double end = emscripten_get_now() + std::lround(std::max(ticks, 0) * 1000.0 / 18.2);
  for (;;) {
    Present();
    const double left = std::ceil(end - emscripten_get_now());
    if (left <= 0) break;
    varn_wait(static_cast<int>(left));
  }
}

}  // namespace varn
