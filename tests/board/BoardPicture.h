#pragma once

// A board set up from a picture of its cells and read back into one, so each
// test shows its board at a glance.
//
// A picture is up to 8 rows, top row first, of up to 8 cells separated by
// spaces; missing rows and cells are empty. A cell is three characters:
//   value   '.' empty, '1' to '6', 'J' the joker
//   colour  '0' first half, '1' second, '2' lone, '3' blocker,
//           '4' newly infected, '5' infected, '6' bonus
//   angle   where the partner lies: '^' above, '>' right, 'v' below,
//           '<' left, '-' no partner
// and an empty cell is "..." or ".". So "42> 41<" is a lying (4, 4) piece.
//
// Marks read back one character a cell: '.' unmarked, 'c' checked, 'R' removed.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TGrid.h"

namespace board_picture {

using TRows = std::vector<std::string>;

inline int AngleOf(char c) {
  switch (c) {
    case '^':
      return 0;
    case '>':
      return 1;
    case 'v':
      return 2;
    case '<':
      return 3;
    case '-':
      return -1;
  }
  ADD_FAILURE() << "bad angle '" << c << "'";
  return -1;
}

inline char AngleChar(int angle) {
  static const char chars[] = "-^>v<";
  return angle >= -1 && angle <= 3 ? chars[angle + 1] : '?';
}

inline std::vector<std::string> CellsOf(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; in >> cell;) cells.push_back(cell == "." ? "..." : cell);
  return cells;
}

// Writes the picture into the board (every cell, marks and flags cleared) and
// sets _spacesFilled to match.
inline void SetBoard(TGrid& grid, const TRows& rows) {
  ASSERT_LE(rows.size(), 8u);
  grid._spacesFilled = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      grid._values[x][y] = grid._colors[x][y] = grid._angles[x][y] = 0;
      grid._marked[x][y] = grid._isNew[x][y] = 0;
    }
  }
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    const auto cells = CellsOf(rows[y]);
    ASSERT_LE(cells.size(), 8u) << "row " << y;
    for (int x = 0; x < static_cast<int>(cells.size()); ++x) {
      const std::string& c = cells[x];
      ASSERT_EQ(c.size(), 3u) << "cell (" << x << ", " << y << ")";
      if (c == "...") continue;
      grid._values[x][y] = c[0] == 'J' ? 7 : c[0] - '0';
      grid._colors[x][y] = c[1] - '0';
      grid._angles[x][y] = AngleOf(c[2]);
      grid._spacesFilled += 1;
    }
  }
}

// The picture of the board, eight full rows joined by newlines, so a failed
// comparison shows the rows that differ.
inline std::string Picture(const TGrid& grid) {
  std::string out;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (x > 0) out += ' ';
      const int v = grid._values[x][y];
      if (v == 0) {
        out += "...";
        continue;
      }
      out += v == 7 ? 'J' : static_cast<char>('0' + v);
      out += static_cast<char>('0' + grid._colors[x][y]);
      out += AngleChar(grid._angles[x][y]);
    }
    out += '\n';
  }
  return out;
}

// A partial picture brought to the form Picture gives.
inline std::string Board(const TRows& rows) {
  std::string out;
  for (int y = 0; y < 8; ++y) {
    const auto cells = y < static_cast<int>(rows.size()) ? CellsOf(rows[y]) : TRows{};
    for (int x = 0; x < 8; ++x) {
      if (x > 0) out += ' ';
      out += x < static_cast<int>(cells.size()) ? cells[x] : "...";
    }
    out += '\n';
  }
  return out;
}

inline std::string Marks(const TGrid& grid) {
  std::string out;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) out += ".cR?"[grid._marked[x][y] & 3];
    out += '\n';
  }
  return out;
}

// A partial picture of marks, one character a cell, brought to Marks' form.
inline std::string MarkRows(const TRows& rows) {
  std::string out;
  for (int y = 0; y < 8; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
    row.resize(8, '.');
    out += row + '\n';
  }
  return out;
}

inline std::vector<TIntPair> Queue(const TList<TIntPair>& list) {
  std::vector<TIntPair> cells;
  for (const TIntPair& p : list) cells.push_back(p);
  return cells;
}

}  // namespace board_picture

inline std::ostream& operator<<(std::ostream& os, const TIntPair& p) { return os << p.ToString(); }
