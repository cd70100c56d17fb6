// Expected screens, drawn from explicit coordinates.
#ifndef TESTS_SCREENS_H
#define TESTS_SCREENS_H

#include <string>
#include <vector>

struct Placed {
    int Row;
    int Col;
    std::string Text; // UTF-8, one cell per character
};

inline size_t Utf8Length(unsigned char Lead)
{
    return Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
}

// A 25-row screen (one line per row, trailing blanks cut) with a frame of
// Width by Height at (Col, Row) in the given corner and edge glyphs, and
// the texts written over it.
inline std::string BoxScreen(int Col, int Row, int Width, int Height, const std::vector<Placed> &Texts,
                             const char *Glyphs = "╔╗╚╝═║")
{
    std::vector<std::string> Corner;
    for (const char *P = Glyphs; *P;) {
        size_t Len = Utf8Length(static_cast<unsigned char>(*P));
        Corner.emplace_back(P, Len);
        P += Len;
    }
    std::vector<std::vector<std::string>> Cells(25, std::vector<std::string>(80, " "));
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

// A 25-row screen holding only the given rows (from 1), as Term::Screen()
// gives it.
inline std::string RowsScreen(const std::vector<std::pair<int, std::string>> &Rows)
{
    std::vector<std::string> Lines(25, "");
    for (const auto &Row : Rows)
        Lines[Row.first - 1] = Row.second;
    std::string Out;
    for (const std::string &Line : Lines)
        Out += Line + "\n";
    return Out;
}

#endif
