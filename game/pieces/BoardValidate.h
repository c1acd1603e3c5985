#pragma once
// Checks that a board can be played:
// - the worm has at least two cells, and the segment sort (SegmentOrder.h) orders
//   them into a chain of side neighbours;
// - there is at most one Gate;
// - every non-empty cell lies in columns 1 to 20 and rows 1 to 43, so that the
//   rules never need a neighbour outside the board;
// - neither the worm nor any rock hangs unsupported when the level loads. Only the
//   check that follows a step makes a worm or a rock fall, so a worm that starts
//   in the air can never move (every direction is answered Fall) and the level is
//   stuck; a rock that starts in the air hangs there until the worm's first step.
//
// Each problem is one line "FILE:LINE:COLUMN: message" pointing at the cell in
// the board's file (see BoardText::Where).
#include <string>
#include <vector>

#include "game/pieces/BoardText.h"

// Appends every problem of `board` to `problems`; true when there is none.
bool ValidateBoard(const BoardText& board, std::vector<std::string>& problems);

// What makes a playable board pointless without making it wrong: no Gate (it
// cannot be won). One line "FILE: warning: message" each.
std::vector<std::string> BoardWarnings(const BoardText& board);
