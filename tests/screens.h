// Expected screens, drawn from explicit coordinates.
#ifndef TESTS_SCREENS_H
#define TESTS_SCREENS_H

#include "term.h"

#include <string>
#include <vector>

struct Placed {
    int Row;
    int Col;
    std::string Text; // UTF-8, one cell per character
};

// Kept apart from the programs' own reading of UTF-8, so that a fault there
// is seen here.
inline size_t Utf8Length(unsigned char Lead)
{
    return Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
}

// The rows of a screen of Size, one line per row with trailing blanks cut.
inline std::string RowsOf(const std::vector<std::vector<std::string>> &Cells)
{
    std::string Out;
    for (const auto &Line : Cells) {
        std::string Text;
        for (const auto &Cell : Line)
            Text += Cell;
        Text.erase(Text.find_last_not_of(' ') + 1);
        Out += Text + "\n";
    }
    return Out;
}

// A screen of Size (one line per row, trailing blanks cut) with a frame of
// Width by Height at (Col, Row) in the given corner and edge glyphs, and
// the texts written over it.
inline std::string BoxScreen(int Col, int Row, int Width, int Height, const std::vector<Placed> &Texts,
                             const char *Glyphs = "╔╗╚╝═║", TermSize Size = {})
{
    std::vector<std::string> Corner;
    for (const char *P = Glyphs; *P;) {
        size_t Len = Utf8Length(static_cast<unsigned char>(*P));
        Corner.emplace_back(P, Len);
        P += Len;
    }
    std::vector<std::vector<std::string>> Cells(Size.Rows, std::vector<std::string>(Size.Cols, " "));
    for (int x = 0; x < Width; x++) {
        Cells[Row - 1][Col - 1 + x] = Corner[4];
        Cells[Row + Height - 2][Col - 1 + x] = Corner[4];
    }
    for (int y = 1; y < Height - 1; y++) {
        Cells[Row - 1 + y][Col - 1] = Corner[5];
        Cells[Row - 1 + y][Col + Width - 2] = Corner[5];
    }
    Cells[Row - 1][Col - 1] = Corner[0];
    Cells[Row - 1][Col + Width - 2] = Corner[1];
    Cells[Row + Height - 2][Col - 1] = Corner[2];
    Cells[Row + Height - 2][Col + Width - 2] = Corner[3];
    for (const Placed &T : Texts) {
        int x = T.Col - 1;
        for (size_t i = 0; i < T.Text.size(); x++) {
            size_t Len = Utf8Length(static_cast<unsigned char>(T.Text[i]));
            Cells[T.Row - 1][x] = T.Text.substr(i, Len);
            i += Len;
        }
    }
    return RowsOf(Cells);
}

// The cells Text (UTF-8, one cell a character) takes.
inline int Utf8Cells(const std::string &Text)
{
    int Cells = 0;
    for (size_t i = 0; i < Text.size(); i += Utf8Length(static_cast<unsigned char>(Text[i])))
        Cells++;
    return Cells;
}

// The 80 by 25 screen of a one-line message Text (UTF-8, one cell a
// character): its box centred on column 40 and row 12, in Glyphs.
inline std::string OneLineBox(const std::string &Text, const char *Glyphs = "╔╗╚╝═║")
{
    int Cells = Utf8Cells(Text);
    int Width = Cells + 6;
    return BoxScreen(40 - (Width - 1) / 2, 10, Width, 5, {{12, 40 - (Cells - 1) / 2, Text}}, Glyphs);
}

// Row Row (from 1) of a screen as Term::Screen() gives it.
inline std::string RowOf(const std::string &Screen, int Row)
{
    size_t At = 0;
    for (int i = 1; i < Row && At != std::string::npos; i++)
        At = Screen.find('\n', At) + 1;
    return At == std::string::npos || At >= Screen.size() ? "" : Screen.substr(At, Screen.find('\n', At) - At);
}

// Texts moved by Cols columns and Rows rows.
inline std::vector<Placed> Moved(std::vector<Placed> Texts, int Cols, int Rows)
{
    for (Placed &T : Texts) {
        T.Col += Cols;
        T.Row += Rows;
    }
    return Texts;
}

// A screen of Size that was cleared and then given Lines (one cell per
// character), each followed by CR LF, as a terminal shows them: a line wider
// than the screen wraps, and text below the last row scrolls the rest up.
// As many lines as rows, or more, leave out the last CR LF, so that the last
// line stays in sight, the cursor after it.
struct FlowedScreen {
    std::string Screen;
    int CursorRow; // from 1
    int CursorCol;
};

inline FlowedScreen LinesScreen(const std::vector<std::string> &Lines, TermSize Size)
{
    std::vector<std::vector<std::string>> Cells(Size.Rows, std::vector<std::string>(Size.Cols, " "));
    int Row = 0, Col = 0;
    bool PendingWrap = false;
    auto Down = [&] {
        if (Row + 1 < Size.Rows) {
            Row++;
            return;
        }
        Cells.erase(Cells.begin());
        Cells.emplace_back(Size.Cols, " ");
    };
    for (size_t n = 0; n < Lines.size(); n++) {
        const std::string &Line = Lines[n];
        for (size_t i = 0; i < Line.size();) {
            size_t Len = Utf8Length(static_cast<unsigned char>(Line[i]));
            if (PendingWrap) {
                Col = 0;
                Down();
                PendingWrap = false;
            }
            Cells[Row][Col] = Line.substr(i, Len);
            i += Len;
            if (Col == Size.Cols - 1)
                PendingWrap = true;
            else
                Col++;
        }
        Col = 0;
        PendingWrap = false;
        Down();
    }
    return {RowsOf(Cells), Row + 1, 1};
}

// A screen of Rows rows holding only the given rows (from 1), as
// Term::Screen() gives it.
inline std::string RowsScreen(const std::vector<std::pair<int, std::string>> &Rows, int ScreenRows = 25)
{
    std::vector<std::string> Lines(ScreenRows, "");
    for (const auto &Row : Rows)
        Lines[Row.first - 1] = Row.second;
    std::string Out;
    for (const std::string &Line : Lines)
        Out += Line + "\n";
    return Out;
}

#endif
