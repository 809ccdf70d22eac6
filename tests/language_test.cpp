// SPDX-License-Identifier: GPL-3.0-or-later
// The language shown, end to end through varn-headless: German unless --lang or the script's
// `lang` line chooses English, the command line over the script; the environment (LANG,
// LC_ALL, LANGUAGE) changes no pixel and no word.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/test_support.h"

namespace varn {
namespace {

// A shot read back as a page: every pixel that is not black set, so that the glyphs read as text.
std::optional<Page> PageOfShot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (image.width != Page::kWidth || image.height != Page::kHeight ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Page page;
  for (int y = 0; y < Page::kHeight; ++y) {
    for (int x = 0; x < Page::kWidth; ++x) {
      const std::uint8_t* p = &rgb[3 * static_cast<std::size_t>(y * Page::kWidth + x)];
      page.SetPixel(x, y, p[0] || p[1] || p[2] ? 15 : 0);
    }
  }
  return page;
}

// The main screen, the key-functions page (F1) and the help page (the pointer on the title).
constexpr const char* kShots =
    "step\nshot main.png\nkey F1\nstep\nshot keys.png\nmouse 300 15\nstep\nshot help.png\n";

// Runs varn-headless with `environment` (a prefix for `env`) and `options` on `script` in the
// current directory; its exit status.
int RunHeadlessBinary(const std::string& environment, const std::string& options,
                      const std::string& script) {
  test::WriteFile("script.txt", script);
  const std::string command =
      "env " + environment + " " + VARN_HEADLESS + " " + options + " script.txt >out.txt 2>err.txt";
  return WEXITSTATUS(std::system(command.c_str()));
}

constexpr const char* kNoLocale = "-u LANG -u LC_ALL -u LANGUAGE -u LC_MESSAGES";
constexpr const char* kEnglishLocale =
    "LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en LC_MESSAGES=en_US.UTF-8";

TEST(Language, OptionAndScriptLineChooseWhatIsShown) {
  struct Case {
    const char* options;
    const char* line;  // before the first step
    bool english;
  };
  const Case cases[] = {
      {"", "", false},
      {"--lang de", "", false},
      {"--lang en", "", true},
      {"--lang=en", "", true},
      {"", "lang en\n", true},
      {"", "lang de\n", false},
      {"", "lang de\nlang en\n", true},
      {"--lang de", "lang en\n", false},
      {"--lang en", "lang de\n", true},
  };
  test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " | " + c.line);
    ASSERT_EQ(RunHeadlessBinary(kNoLocale, c.options, std::string(c.line) + kShots), 0)
        << test::ReadFile("err.txt");
    const std::optional<Page> main = PageOfShot("main.png");
    const std::optional<Page> keys = PageOfShot("keys.png");
    const std::optional<Page> help = PageOfShot("help.png");
    ASSERT_TRUE(main && keys && help);
    EXPECT_EQ(test::TextAt(*main, 2, 37, 7), "V A R N");
    EXPECT_EQ(test::TextAt(*main, 2, 25, 5), c.english ? "HELP " : "HILFE");
    EXPECT_EQ(test::TextAt(*main, 6, 38, 7), c.english ? "ROUND: " : "RUNDE: ");
    EXPECT_EQ(test::TextAt(*main, 56, 29, 9), c.english ? "PAIRINGS " : "AUSLOSUNG");
    EXPECT_EQ(test::TextAt(*main, 55, 41, 12), c.english ? "ROUND ROBIN " : "RUNDENSYSTEM");
    EXPECT_EQ(test::TextAt(*main, 58, 41, 12), c.english ? "SLIDE SYSTEM" : "RUTSCHSYSTEM");
    EXPECT_EQ(test::TextAt(*keys, 20, 29, 17),
              c.english ? "Key functions:   " : "Tastenfunktionen:");
    EXPECT_EQ(test::TextAt(*keys, 24, 29, 22),
              c.english ? "ENTER KEY = PAIRINGS  " : "ENTERTASTE = AUSLOSUNG");
    EXPECT_EQ(test::TextAt(*help, 22, 29, 35), c.english ? "Systems: round robin, slide system "
                                                         : "Systeme: Rundensystem, Rutschsystem");
  }
}

// The same script, with an English-speaking user's environment and without any: the same shots
// byte for byte, and the same answers on the terminal.
TEST(Language, TheEnvironmentChangesNothing) {
  test::ScratchDir dir;
  for (const char* options : {"", "--lang en"}) {
    SCOPED_TRACE(options);
    std::string shots[2][3];
    std::string help[2];
    const char* environments[2] = {kNoLocale, kEnglishLocale};
    for (int e = 0; e < 2; ++e) {
      ASSERT_EQ(RunHeadlessBinary(environments[e], options, kShots), 0)
          << test::ReadFile("err.txt");
      shots[e][0] = test::ReadFile("main.png");
      shots[e][1] = test::ReadFile("keys.png");
      shots[e][2] = test::ReadFile("help.png");
      ASSERT_EQ(RunHeadlessBinary(environments[e], std::string(options) + " --help", ""), 0);
      help[e] = test::ReadFile("out.txt");
    }
    for (int s = 0; s < 3; ++s) {
      EXPECT_FALSE(shots[0][s].empty());
      EXPECT_TRUE(shots[0][s] == shots[1][s]) << "shot " << s << " differs";
    }
    EXPECT_EQ(help[0], help[1]);
    EXPECT_EQ(help[0].rfind(*options ? "usage: varn-headless" : "Aufruf: varn-headless", 0), 0u)
        << help[0];
  }
  // A language the program does not speak is one usage line and status 2, whatever LANG says.
  EXPECT_EQ(RunHeadlessBinary(kEnglishLocale, "--lang fr", kShots), 2);
  EXPECT_EQ(test::ReadFile("err.txt"),
            "varn-headless: unbekannte Sprache 'fr' (de oder en) (varn-headless --help zeigt den "
            "Aufruf)\n");
  EXPECT_FALSE(std::filesystem::exists("VARN.PXR"));
}

// The bye is a word on the boards, and a keyword in the hand-off file that stays as it is.
TEST(Language, TheByeIsDrawnInTheLanguageAndFiledAsSpielfrei) {
  struct Case {
    const char* line;
    const char* board;    // the bye's board on the pairing screen
    const char* results;  // the rest round's line on F2
  };
  const Case cases[] = {
      {"", "- SPIELFREI ", "- SPIELFREI"},
      {"lang en\n", "- BYE       ", "- BYE      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::ScratchDir dir;
    std::string script = std::string(c.line) + "step\n";
    for (int k = 1; k <= 3; ++k) {
      script += "click 100 " + std::to_string(72 + 24 * (k - 1)) + "\ntype " +
                std::string(1, static_cast<char>('A' + k - 1)) + "\nkey Enter\nstep\n";
    }
    const auto draw = test::RunScript(script + "key Enter\nstep\n");
    EXPECT_EQ(test::TextAt(draw.page(), 10, 53, 12), c.board);
    const std::string handoff = test::ReadFile("VARN.PXR");
    EXPECT_EQ(handoff.substr(handoff.find("\r\n") + 2, 11), "SPIELFREI\r\n");
    // F2 with the same list: the board with the rest round.
    const auto results = test::RunScript(script + "key F2\nstep 2\n");
    EXPECT_EQ(test::TextAt(results.page(), 11 + 4 * 2, 35, 11), c.results);
  }
}

}  // namespace
}  // namespace varn
