// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/help_screens.h"

#include <string_view>

#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace varn::screen {
namespace {

struct PageLine {
  int row;
  std::string_view text;
};

// Texts are code page 437 bytes: 0x84 is "ä", 0x94 "ö", 0x99 "Ö".
constexpr PageLine kHelpLines[] = {
    {22, "Systeme: Rundensystem, Rutschsystem"},
    {24, "Speichern und Laden der Auslosung"},
    {28, "Funktionen:"},
    {30, "Teilnehmer eingeben: mit der Maus"},
    {32, "Runden ausw\x84hlen: +/- Taste oder rechte Maustaste"},
    {34, "Auslosung: mit der Maus oder mit der Entertaste"},
    {36, "Speichern: mit Maus auf DATEI SPEICHERN klicken"},
    {38, "Auslosung l\x94schen: mit der Entf-Taste"},
    {40, "Laden: mit Maus auf DATEI LADEN klicken"},
    {42, "Alle Namen l\x94schen: mit der Maus auf NEU klicken"},
    {44, "Programmende: mit der Maus oder mit der ESC-Taste"},
};

constexpr PageLine kKeyLines[] = {
    {22, "F1 = HILFE"},
    {24, "ENTERTASTE = AUSLOSUNG"},
    {26, "1-9 = WAHL DER EINZELNEN RUNDEN VON 1-9"},
    {28, "+ UND - TASTE = WAHL DER RUNDEN VON 1-15"},
    {32, "ENTF-TASTE = ANZEIGE (DER AUSLOSUNG ECT.) L\x99SCHEN"},
    {34, "ESC-TASTE = PROGRAMMENDE"},
    {36, "PFEILTASTEN ODER MIT MAUS WAHL DER SYSTEME"},
};

constexpr int kBodyColumn = 29;

// The heading hides the letters V, A, R and N among others; they are drawn again in cyan.
void DrawHeading(Page& page) {
  constexpr std::string_view kHeading = "VELTROARNISKRUDOMIVALSTENNOBRATUK";
  constexpr int kRow = 10, kColumn = 37;
  BandedText(page, kHeading, kRow, kColumn, 15, 13, 5);
  for (int offset : {0, 6, 12, 25}) {
    BandedText(page, kHeading.substr(offset, 1), kRow, kColumn + offset, 15, 11, 3);
  }
}

template <std::size_t N>
void DrawBody(Page& page, const PageLine (&lines)[N]) {
  for (const PageLine& line : lines) BandedText(page, line.text, line.row, kBodyColumn, 15, 7, 8);
}

}  // namespace

void ShowHelpScreen(Page& page, TournamentState& state) {
  BlankPairingArea(page);
  state.HelpOverlayFlag = 0;
  DrawHeading(page);
  DrawBody(page, kHelpLines);
  state.HelpOverlayFlag = 10;
}

void ShowKeyFunctions(Page& page) {
  BlankPairingArea(page);
  DrawHeading(page);
  BandedText(page, "Tastenfunktionen:", 20, kBodyColumn, 15, 13, 5);
  DrawBody(page, kKeyLines);
}

}  // namespace varn::screen
