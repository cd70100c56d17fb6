// The console's own rules, apart from any program: where the screen goes on
// a console of another size, and which cursor move is sent.
#include "cases.h"
#include "place.h"
#include "move.h"
#include "term.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The cells of 80 by 25 a drawing may use on a console of each size: moved
// there, whole inside it, with a row free below for the cursor.
struct RoomCase {
    const char *Name;
    int16_t Cols, Rows;
    ExtentType Room;
};

NAME_CASES(RoomCase)

class Rooms : public testing::TestWithParam<RoomCase> {};

TEST_P(Rooms, CellsThatLandInsideWithARowBelow)
{
    const RoomCase &C = GetParam();
    PlacementType Place = PlaceScreen(C.Cols, C.Rows);
    ExtentType Room = PlacedRoom(&Place);
    EXPECT_EQ(Room.Left, C.Room.Left);
    EXPECT_EQ(Room.Top, C.Room.Top);
    EXPECT_EQ(Room.Right, C.Room.Right);
    EXPECT_EQ(Room.Bottom, C.Room.Bottom);
}

INSTANTIATE_TEST_SUITE_P(All, Rooms,
                         testing::Values(
                             // Row 24 stays free for the cursor: the tallest box (rows 1 to 23)
                             // fits on 80 by 24 and 80 by 25.
                             RoomCase{"At80x24", 80, 24, {1, 1, 80, 23}}, RoomCase{"At80x25", 80, 25, {1, 1, 80, 24}},
                             // 80 by 23 moves it up by one, so row 1 lands off the top.
                             RoomCase{"At80x23", 80, 23, {1, 2, 80, 23}},
                             // 80 by 26 moves by nothing either, and row 25 has a row below.
                             RoomCase{"At80x26", 80, 26, {1, 1, 80, 25}},
                             // 60 by 20 moves by -10 and -2: columns 11 to 70, rows 3 to 21.
                             RoomCase{"At60x20", 60, 20, {11, 3, 70, 21}},
                             // One column short: the widest box (columns 1 to 80) does not fit.
                             RoomCase{"At79x25", 79, 25, {1, 1, 79, 24}},
                             RoomCase{"UnknownSizeIs80x25", 0, 0, {1, 1, 80, 24}},
                             RoomCase{"At132x43", 132, 43, {1, 1, 80, 25}}, RoomCase{"At10x3", 10, 3, {36, 12, 45, 13}},
                             // One row: nothing fits, not even a row with a row below it.
                             RoomCase{"At40x1", 40, 1, {0, 0, 0, 0}}),
                         CaseName<RoomCase>);

TEST(PlaceScreen, OffsetsDivideTowardsZero)
{
    struct {
        int16_t Cols, Rows, ColOffset, RowOffset;
    } Cases[] = {{80, 25, 0, 0}, {80, 24, 0, 0}, {81, 26, 0, 0}, {132, 43, 26, 9}, {60, 20, -10, -2}, {79, 23, 0, -1}};
    for (const auto &C : Cases) {
        PlacementType Place = PlaceScreen(C.Cols, C.Rows);
        EXPECT_EQ(Place.ColOffset, C.ColOffset) << C.Cols << "x" << C.Rows;
        EXPECT_EQ(Place.RowOffset, C.RowOffset) << C.Cols << "x" << C.Rows;
    }
    PlacementType Small = PlaceScreen(40, 12);
    EXPECT_EQ(PlacedCursorRow(&Small, 24), 12) << "never below the last row";
    EXPECT_EQ(PlacedCursorRow(&Small, 1), 1) << "never above the first";
    EXPECT_EQ(PlacedCursorCol(&Small, 1), 1);
}

struct MoveCase {
    const char *Name;
    MoveType Move;
    const char *Bytes;
};

NAME_CASES(MoveCase)

class Moves : public testing::TestWithParam<MoveCase> {};

TEST_P(Moves, ShortestRobustSequence)
{
    const MoveCase &C = GetParam();
    char Out[MoveMax];
    int16_t Length = CursorMove(&C.Move, Out);
    EXPECT_EQ(std::string(Out, static_cast<size_t>(Length)), C.Bytes);
}

const int16_t U = PlaceUnknown;

INSTANTIATE_TEST_SUITE_P(All, Moves,
                         testing::Values(MoveCase{"AlreadyThere", {10, 5, 10, 5, false}, ""},
                                         MoveCase{"NothingKnownIsAbsolute", {U, U, 35, 10, true}, "\x1b[10;35H"},
                                         MoveCase{"ColumnOneLeavesOutTheColumn", {U, U, 1, 24, false}, "\x1b[24H"},
                                         MoveCase{"TopLeftLeavesOutBoth", {U, U, 1, 1, false}, "\x1b[H"},
                                         MoveCase{"ShortGapOnACleanScreenIsBlanks", {36, 12, 38, 12, true}, "  "},
                                         MoveCase{"ShortGapOverTextIsAMoveRight", {36, 12, 38, 12, false}, "\x1b[2C"},
                                         MoveCase{"LongGapIsAMoveRight", {36, 11, 45, 11, true}, "\x1b[9C"},
                                         MoveCase{"OneRowDownIsCrLf", {46, 10, 35, 11, true}, "\r\n\x1b[34C"},
                                         MoveCase{"CrLfAndBlanksToANearColumn", {46, 10, 3, 11, true}, "\r\n  "},
                                         MoveCase{"BackToColumnOneIsCr", {50, 7, 1, 7, false}, "\r"},
                                         MoveCase{"BackwardsIsAColumnMove", {50, 7, 20, 7, false}, "\x1b[20G"},
                                         // After a character terminals may disagree on, only the column set
                                         // absolutely, never a move right from where it might be.
                                         MoveCase{"UntrustedColumnIsSetAbsolutely", {U, 12, 42, 12, true}, "\x1b[42G"},
                                         MoveCase{"UntrustedColumnNextRowIsCrLf", {U, 12, 1, 13, true}, "\r\n"},
                                         MoveCase{"FarRowsAreAbsolute", {10, 3, 10, 20, true}, "\x1b[20;10H"},
                                         MoveCase{"WideConsoleNumbers", {U, U, 120, 40, false}, "\x1b[40;120H"}),
                         CaseName<MoveCase>);

// The harness tells a static program from its program headers, read in
// the file's own byte order: a big-endian one (s390x) is not taken for the
// other kind.
std::string ElfWith(bool Wide, bool Big, const std::vector<uint32_t> &Types)
{
    size_t Header = Wide ? 64 : 52, Entry = Wide ? 56 : 32;
    std::string Elf(Header + Types.size() * Entry, '\0');
    auto Put = [&](size_t At, uint64_t Value, size_t Bytes) {
        for (size_t i = 0; i < Bytes; i++)
            Elf[Big ? At + Bytes - 1 - i : At + i] = static_cast<char>(Value >> (8 * i) & 0xFF);
    };
    Elf.replace(0, 4,
                "\x7f"
                "ELF");
    Elf[4] = Wide ? 2 : 1;
    Elf[5] = Big ? 2 : 1;
    Put(Wide ? 32 : 28, Header, Wide ? 8 : 4); // e_phoff
    Put(Wide ? 54 : 42, Entry, 2);             // e_phentsize
    Put(Wide ? 56 : 44, Types.size(), 2);      // e_phnum
    for (size_t i = 0; i < Types.size(); i++)
        Put(Header + i * Entry, Types[i], 4);
    return Elf;
}

TEST(Harness, ProgramHeadersAreReadInTheFilesByteOrder)
{
    const uint32_t Load = 1, Interp = 3, Note = 4;
    for (bool Wide : {false, true})
        for (bool Big : {false, true}) {
            SCOPED_TRACE(std::string(Wide ? "64" : "32") + (Big ? " big" : " little"));
            EXPECT_TRUE(ElfIsStatic(ElfWith(Wide, Big, {Load, Note, Load})));
            EXPECT_FALSE(ElfIsStatic(ElfWith(Wide, Big, {Load, Interp, Load})));
        }
}

} // namespace
