// The box routines on their own, each run in a child on its own terminal.
#include "conio.h"
#include "paneldrw.h"
#include "screens.h"
#include "term.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// Runs Body in a child on a fresh terminal holding earlier output; the
// child's status is Body's boolean result, 99 when the console could not
// take what it drew.
Outcome Draw(const std::function<boolean()> &Body)
{
    Term T;
    T.Preload(Earlier);
    T.StartFunction([&] {
        boolean Result = Body();
        return FlushConsole() == 0 ? static_cast<int>(Result) : 99;
    });
    bool Ended = false;
    Outcome D = Finish(T, 10000, &Ended);
    EXPECT_TRUE(Ended);
    return D;
}

TEST(DrawBox, SingleLineStyleDrawsTheSameGeometryWithItsOwnGlyphs)
{
    Outcome D = Draw([] { return DrawBox(11, 5, SnglLn); });
    EXPECT_EQ(D.Status, TRUE);
    EXPECT_EQ(D.Screen, BoxScreen(35, 10, 11, 5, {}, "┌┐└┘─│"));
}

TEST(DrawBox, NarrowestFrameKeepsItsCorners)
{
    // Two corner bytes side by side happen to form valid UTF-8; they must
    // still be drawn as frame characters.
    Outcome Single = Draw([] { return DrawBox(2, 2, SnglLn); });
    EXPECT_EQ(Single.Screen, BoxScreen(40, 12, 2, 2, {}, "┌┐└┘─│"));
    Outcome Double = Draw([] { return DrawBox(2, 3, DublLn); });
    EXPECT_EQ(Double.Screen, BoxScreen(40, 11, 2, 3, {}));
}

TEST(DrawBox, LargestBoxAPromptBoxCanAskForSpansRowsOneToTwentyThree)
{
    Outcome D = Draw([] { return DrawBox(80, 23, DublLn); });
    EXPECT_EQ(D.Status, TRUE);
    EXPECT_EQ(D.Screen, BoxScreen(1, 1, 80, 23, {}));
}

TEST(DrawBox, RefusesWhatDoesNotFitAndLeavesTheScreen)
{
    for (auto Size : {std::pair<int16_t, int16_t>{81, 5}, {10, 26}, {1, 5}, {5, 1}, {0, 0}, {-3, 4}}) {
        Outcome D = Draw([&] { return DrawBox(Size.first, Size.second, DublLn); });
        EXPECT_EQ(D.Status, FALSE) << Size.first << "x" << Size.second;
        EXPECT_EQ(D.Screen, Untouched());
    }
}

struct CentredCase {
    std::string Text;
    int Col;                  // where it starts
    int CursorRow, CursorCol; // where the cursor is left
};

TEST(PrintCentered, CentresOnColumnFortyAndLeavesTheCursorAfterTheText)
{
    for (const CentredCase &C : std::vector<CentredCase>{{"ab", 40, 7, 42},
                                                         {"abc", 39, 7, 42},
                                                         {"x", 40, 7, 41},
                                                         {"日本", 39, 7, 43},
                                                         {std::string(80, 'z'), 1, 8, 1},
                                                         {"", 40, 7, 40}}) {
        Outcome D = Draw([&] {
            clrscr();
            return PrintCentered(7, C.Text.c_str());
        });
        EXPECT_EQ(D.Status, TRUE) << C.Text;
        std::string Row = C.Text.empty() ? "" : std::string(C.Col - 1, ' ') + C.Text;
        EXPECT_EQ(D.Screen, RowsScreen({{7, Row}})) << C.Text;
        EXPECT_EQ(D.CursorRow, C.CursorRow) << C.Text;
        EXPECT_EQ(D.CursorCol, C.CursorCol) << C.Text;
    }
}

TEST(PrintCentered, RefusesMoreThanEightyCellsAndWritesNothing)
{
    Outcome D = Draw([] {
        clrscr();
        gotoxy(3, 4);
        return PrintCentered(7, std::string(81, 'z').c_str());
    });
    EXPECT_EQ(D.Status, FALSE);
    EXPECT_EQ(D.Screen, std::string(25, '\n'));
    EXPECT_EQ(D.CursorRow, 4);
    EXPECT_EQ(D.CursorCol, 3);
}

TEST(PromptBox, UsesOnlyTheFirstNumLinesStrings)
{
    Outcome D = Draw([] { return PromptBox(DublLn, 1, "Hello", "not this one, far too long to be ignored"); });
    EXPECT_EQ(D.Status, TRUE);
    EXPECT_EQ(D.Screen, BoxScreen(35, 10, 11, 5, {{12, 38, "Hello"}}));
    EXPECT_EQ(D.CursorRow, 24);
    EXPECT_EQ(D.CursorCol, 1);
    EXPECT_FALSE(D.CursorVisible);
}

TEST(PromptBox, TooWideLeavesTheScreenButStillParksTheCursor)
{
    Outcome D = Draw([] { return PromptBox(SnglLn, 2, "fine", std::string(75, 'w').c_str()); });
    EXPECT_EQ(D.Status, FALSE);
    EXPECT_EQ(D.Screen, Untouched());
    EXPECT_EQ(D.CursorRow, 24);
    EXPECT_EQ(D.CursorCol, 1);
    EXPECT_FALSE(D.CursorVisible);
}

TEST(PromptBox, ZeroLinesGivesTheSmallestBox)
{
    Outcome D = Draw([] { return PromptBox(DublLn, 0); });
    EXPECT_EQ(D.Status, TRUE);
    EXPECT_EQ(D.Screen, BoxScreen(38, 11, 6, 4, {}));
}

TEST(Screen, TextPastColumnEightyWrapsAndTheBottomRowScrolls)
{
    Outcome D = Draw([] {
        clrscr();
        gotoxy(1, 1);
        cprintf("%s", "top");
        gotoxy(78, 25);
        cprintf("%s", "abcde"); // c fills column 80; d and e wrap onto a new row 25
        return TRUE;
    });
    EXPECT_EQ(D.Screen, RowsScreen({{24, std::string(77, ' ') + "abc"}, {25, "de"}})); // "top" scrolled off
    EXPECT_EQ(D.CursorRow, 25);
    EXPECT_EQ(D.CursorCol, 3);
}

TEST(Screen, APictureAfterOneSentShowsOnlyWhatItHolds)
{
    // The second picture draws on rows the first left blank: nothing of
    // the first may show through.
    Outcome D = Draw([] {
        if (!PromptBox(DublLn, 1, "Hello"))
            return FALSE;
        return DrawBox(80, 23, DublLn);
    });
    EXPECT_EQ(D.Status, TRUE);
    EXPECT_EQ(D.Screen, BoxScreen(1, 1, 80, 23, {}));
}

TEST(Screen, GotoxyOffTheScreenIsIgnored)
{
    Outcome D = Draw([] {
        clrscr();
        gotoxy(5, 6);
        gotoxy(81, 6);
        gotoxy(5, 0);
        gotoxy(0, 26);
        cprintf("%s", "here");
        return TRUE;
    });
    EXPECT_EQ(D.Screen, RowsScreen({{6, "    here"}}));
}

TEST(Screen, BlanksPutOverTextTakeItsPlace)
{
    // Within one picture a blank put where text stands blanks it, and one
    // put on half of a wide character blanks all of it; a blank on a blank
    // is what the box's inside is made of.
    Outcome D = Draw([] {
        clrscr();
        gotoxy(1, 2);
        cprintf("%s", "abcdef");
        gotoxy(2, 2);
        cprintf("%s", "  ");
        gotoxy(1, 3);
        cprintf("%s", "日本");
        gotoxy(2, 3);
        cprintf("%s", " ");
        gotoxy(1, 4);
        cprintf("%s", "   x");
        return TRUE;
    });
    EXPECT_EQ(D.Screen, RowsScreen({{2, "a  def"}, {3, "  本"}, {4, "   x"}}));
}

TEST(Screen, RowsReachedInAnyOrderKeepWhatWasPutThere)
{
    // A row is blanked the first time text reaches it, and the rows between
    // it and those reached before with it: never one that holds text.
    Outcome D = Draw([] {
        clrscr();
        gotoxy(1, 10);
        cprintf("%s", "ten");
        gotoxy(1, 4);
        cprintf("%s", "four\nfive");
        gotoxy(10, 5);
        cprintf("%s", "wide 日");
        gotoxy(9, 7);
        cprintf("%s", "seven");
        gotoxy(1, 12);
        cprintf("%s", "twelve\nthirteen");
        gotoxy(20, 13);
        cprintf("%s", "end");
        gotoxy(5, 10);
        cprintf("%s", "!");
        return TRUE;
    });
    EXPECT_EQ(D.Screen, RowsScreen({{4, "four"},
                                    {5, "    five wide 日"},
                                    {7, "        seven"},
                                    {10, "ten !"},
                                    {12, "twelve"},
                                    {13, "      thirteen     end"}}));
}

TEST(Screen, WideCharacterAtTheLastColumnWrapsWhole)
{
    Outcome D = Draw([] {
        clrscr();
        gotoxy(80, 3);
        cprintf("%s", "日");
        return TRUE;
    });
    EXPECT_EQ(D.Screen, RowsScreen({{4, "日"}}));
}

} // namespace
