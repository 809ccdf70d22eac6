// varn: the program in an SDL2 window. It takes no arguments.
#include <SDL.h>

#include <cstdio>

#include "main/program.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  // The window surface, not OpenGL: the page is blitted, never rendered.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A program that sits waiting for the organiser need not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "varn: needs a graphical display to open its window (%s)\n",
                 SDL_GetError());
    return 1;
  }
  int status = 1;
  try {
    varn::SdlPlatform platform;
    status = varn::RunVarn(platform);
  } catch (const varn::WindowFailure& failure) {
    std::fprintf(stderr, "varn: %s\n", failure.what());
    status = 1;
  }
  SDL_Quit();
  return status;
}
