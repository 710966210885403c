#pragma once
// All of the lesson's data, in one record that lives for the whole run. The routines of the
// lesson take no parameters and return nothing: a caller sets the fields a routine reads, and
// a routine leaves its results in fields for the routines after it.
//
// Lengths are pixels on the screen, one pixel standing for one millimetre of paper. Every
// number is single precision, as the lesson's arithmetic is defined in it.

#include <string>

namespace demo {

struct SheetState {
  float W = 0;    // width of the current sheet: 420, 297, 210, 148.5
  float H = 0;    // height of the current sheet: 297, 210, 148.5, 105
  float YK = 0;   // y of the sheet's top edge; the bottom edge stays at 377
  std::string A;  // last key read or line entered (code page 932)
  float C = 0;    // colour index for the outline and quadrilateral routines
  float N = 0;   // left-half offset while halving; left edge x while sliding; scale while enlarging
  float NN = 0;  // step counter of the halving slide and of the blink
  float I = 0;   // thickness counter: each outline is drawn as copies shifted by I
  float T = 0;   // pacing counter
  float R = 0;   // turning angle, degrees
  float R1 = 0, R2 = 0, R3 = 0;  // angle of corners 1-3 seen from the pivot, radians
  float L1 = 0, L2 = 0, L3 = 0;  // distance from the pivot to corners 1-3
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;  // moving quadrilateral
  float XX = 0, YY = 0;  // right edge x and top edge y of the turned half, before enlarging
};

}  // namespace demo
