// SPDX-License-Identifier: GPL-3.0-or-later
// page_words: prints the page's own texts (words/page_script.inc) in both languages as one JSON
// object, each name to {"de": German, "en": English}, in the catalogue's order. Built for the
// build host and run at build time: pack_wasm.py writes its output into varn.html, and the
// browser test checks the page against it.
#include <cstdio>
#include <string>
#include <string_view>

#include "words/words.h"

namespace {

using varn::words::Language;
using varn::words::Word;

struct PageWord {
  std::string_view name;
  Word word;
};

constexpr PageWord kPageWords[] = {
#define VARN_WORD(name, german, english) {#name, Word::name},
#include "words/page_script.inc"
#undef VARN_WORD
};

// A JSON string of UTF-8 text.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

int main() {
  std::string out = "{";
  const char* comma = "\n";
  for (const PageWord& entry : kPageWords) {
    out += comma;
    out += "  " + Quoted(entry.name) +
           ": {\"de\": " + Quoted(varn::words::Text(entry.word, Language::kGerman)) +
           ", \"en\": " + Quoted(varn::words::Text(entry.word, Language::kEnglish)) + "}";
    comma = ",\n";
  }
  out += "\n}\n";
  return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
