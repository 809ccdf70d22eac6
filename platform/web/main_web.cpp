// varn.html: the program in the browser. main runs once per start; the page's restart button
// calls it again.
#include <emscripten.h>
#include <unistd.h>

#include "main/program.h"
#include "platform/web/web_platform.h"

// clang-format off
EM_JS(void, varn_ended, (), {
  Module.varnEnded();
});
// clang-format on

int main() {
  // The folder kept in the browser's storage, mounted and loaded before main.
  chdir("/varn");
  int status = 0;
  {
    varn::WebPlatform platform;
    status = varn::RunVarn(platform);
    platform.Present();
  }
  varn_ended();
  return status;
}
