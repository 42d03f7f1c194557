// Golden screens: the text and colour of every cell of a grid, and the cursor,
// kept in a small file under tests/golden/ and compared whole.
//
// After an intended change of a screen, write the files anew and review the
// difference before committing it:
//     TANVERON_UPDATE_GOLDEN=1 ctest --test-dir build -R <test>
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/term/cell_grid.h"

namespace tv::test {

// The file's form of a grid: its 25 rows of glyphs (24 on a screen of 24), then
// as many rows of colours (two hex digits a cell, background then foreground,
// as the PC's attribute byte), then the cursor.
std::string GoldenText(const CellGrid& grid);

// Compares the grid with tests/golden/<name>.screen; with TANVERON_UPDATE_GOLDEN
// set, writes the file instead. A failure shows the rows that differ.
::testing::AssertionResult MatchesGolden(const CellGrid& grid, const std::string& name);

// The grid of a screen shorter than 25 rows against the golden screen of that
// name less its last rows: a screen that looks on 24 rows as on 25 less the
// status row. The cursor is compared too. A grid of 25 rows is compared whole
// (MatchesGolden).
::testing::AssertionResult MatchesGoldenTop(const CellGrid& grid, const std::string& name);

}  // namespace tv::test
