// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser backend: the page on a <canvas>, input from the page's DOM events, built with
// Emscripten. The page's element ids and its JS side are in shell.html.
//
// The program polls; the browser must get its turn. At every stop for input this backend
// presents the page if it changed and, when no input is waiting, yields to the browser (Asyncify)
// until an input event arrives or the clock's second changes. Input events are taken by the
// browser's handlers meanwhile and queued here; a handler ends the wait at once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input_queue.h"
#include "platform/platform.h"
#include "platform/web/web_lookup.h"

namespace varn {

class WebPlatform : public Platform {
 public:
  // Registers the input handlers; the destructor removes them.
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  Page& GetPage() override { return page_; }
  void SetGraphicsMode() override;
  std::string ReadKey() override;
  void WaitForKey() override { Stop(); }
  PointerState ReadPointer() override;
  void ShowPointer(bool visible) override;
  // The browser cannot move the pointer: the program's position holds until the next move.
  void SetPointerPosition(int x, int y) override;
  std::string TimeOfDay() override;
  CalendarDay Today() override;
  void PauseTicks(int ticks) override;
  // The lock the page's tabs share (shell.html): one tab writes the folder at a time. Once it
  // is held the stored folder is read in again, so that the change starts from what another
  // tab stored, and the store after it deletes none of that. Waits at most kLockWait for it.
  LockOutcome LockFolder() override;
  // The folder lives in the browser's file system and is kept in its storage: every write of
  // the program ends by storing it, and every file operation first waits until it is read in.
  FolderStorage* Storage() override { return &storage_; }
  // Kept on the page (Module.varnScreenStatus) as code page 437 text, one character a byte.
  void ReportStatus(std::string_view first, std::string_view second) override;
  // The lists chosen in the page's file menu; they outlive a restart of the program.
  RatingLookup* Lookup() override { return &WebLookup::Page(); }

  // Brings the canvas up to date with the page; cheap when nothing changed. At the end of the
  // program the last page stays on the canvas.
  void Present();

  // From the event handlers. OnKey is true when the key was the program's, so that the browser
  // does nothing more with it.
  bool OnKey(const char* key, int modifiers);
  void OnPointer(long client_x, long client_y);
  void OnButton(int dom_button, bool down);

 private:
  void Stop();
  void InputArrived();

  Page page_;
  bool graphics_ = false;
  // The pixels as last presented and the canvas's pixels (RGBA in memory order). Left
  // uninitialised: the first Present writes both whole (present_all_), and zeroing 1.5 MB in
  // the wasm's first, unoptimised run costs the first frame about a millisecond.
  std::unique_ptr<std::uint8_t[]> shown_;
  std::unique_ptr<std::uint32_t[]> rgba_;
  std::array<Rgb, 16> shown_palette_{};
  bool present_all_ = true;

  InputQueue input_;
  bool pointer_visible_ = false;  // hidden, as after a mouse driver reset

  class BrowserStorage final : public FolderStorage {
   public:
    void AwaitFolder() override;
    bool StoreFolder() override;
  };
  BrowserStorage storage_;
};

}  // namespace varn
