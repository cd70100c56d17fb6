// The example scripts, run as a user runs them, answering their questions.
#include "cases.h"
#include "term.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string Examples = std::string(SOURCE_DIR) + "/examples";

RunOptions OnPath()
{
    RunOptions Options;
    Options.Env = {"PATH=" + ProgramPath("") + ":/usr/bin:/bin"};
    return Options;
}

std::string CommandOutput(const std::string &Command)
{
    std::string Out;
    FILE *Pipe = popen(Command.c_str(), "r");
    if (Pipe == nullptr)
        return Out;
    char Buf[256];
    for (size_t Got; (Got = fread(Buf, 1, sizeof Buf, Pipe)) > 0;)
        Out.append(Buf, Got);
    pclose(Pipe);
    return Out;
}

// Waits for the question, then answers it.
void Answer(Term &T, const std::string &Question, const std::string &Key)
{
    ASSERT_TRUE(T.WaitForText(Question + "? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type(Key);
}

std::string FolderWithFiles()
{
    std::string Dir = ScratchDir() + "/old-reports";
    mkdir(Dir.c_str(), 0755);
    WriteFile(Dir + "/a.txt", "a");
    WriteFile(Dir + "/b.txt", "b");
    return Dir;
}

// The folder is emptied on a yes alone; the warning is whole before the
// question either way.
struct DeleteCase {
    const char *Name;
    std::string Key;
    std::string After; // the line the script writes after the answer
    bool Kept;
    std::string Ending; // typed after the folder's name
    int Status;
};
NAME_CASES(DeleteCase)

class ConfirmDelete : public testing::TestWithParam<DeleteCase> {};

TEST_P(ConfirmDelete, DeletesOnlyOnYes)
{
    const DeleteCase &C = GetParam();
    std::string Dir = FolderWithFiles();
    Term T;
    T.Start({Examples + "/confirm-delete.sh", Dir + C.Ending}, OnPath());
    Answer(T, "Delete them", C.Key);
    EXPECT_EQ(ExitStatus(T.Wait()), C.Status);
    EXPECT_NE(T.Screen().find("  " + Dir + "  "), std::string::npos) << "not the folder's full name:\n" << T.Screen();
    EXPECT_NE(T.Screen().find("2 entries, and there is no undo."), std::string::npos) << T.Screen();
    EXPECT_NE(T.Screen().find("Delete them? (Y/N): " + C.Key + "\n" + C.After), std::string::npos) << T.Screen();
    struct stat Info;
    EXPECT_EQ(stat((Dir + "/a.txt").c_str(), &Info) == 0, C.Kept);
    EXPECT_EQ(stat(Dir.c_str(), &Info), 0) << "the folder itself is kept";
}

INSTANTIATE_TEST_SUITE_P(All, ConfirmDelete,
                         testing::Values(DeleteCase{"NoKeepsTheFiles", "n", "Nothing was deleted.", true, "", 2},
                                         DeleteCase{"YesEmptiesTheFolder", "Y", "Deleted.", false, "", 0},
                                         DeleteCase{"ANameEndingInASlash", "y", "Deleted.", false, "/./", 0}),
                         CaseName<DeleteCase>);

// Hidden entries, read-only files and subfolders go too, and only what is
// gone is said to be: a file that cannot go (immutable, which not even
// root may delete) is named, with status 1.
TEST(ConfirmDeleteWhole, EverythingGoesOrWhatStaysIsSaid)
{
    std::string Dir = FolderWithFiles();
    ASSERT_EQ(system(("mkdir -p '" + Dir + "/sub/deeper' && chmod a-w '" + Dir + "/a.txt'").c_str()), 0);
    WriteFile(Dir + "/.hidden", "h");
    WriteFile(Dir + "/sub/deeper/x", "x");
    Term T;
    T.Start({Examples + "/confirm-delete.sh", Dir}, OnPath());
    Answer(T, "Delete them", "y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_NE(T.Screen().find("Deleted."), std::string::npos) << T.Screen();
    EXPECT_EQ(CommandOutput("ls -A '" + Dir + "'"), "");

    WriteFile(Dir + "/gone.txt", "g");
    WriteFile(Dir + "/stays.txt", "s");
    if (system(("chattr +i '" + Dir + "/stays.txt' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no immutable files here (chattr +i) to stand for one that cannot be deleted";
    Term Again;
    Again.Start({Examples + "/confirm-delete.sh", Dir}, OnPath());
    Answer(Again, "Delete them", "y");
    int Raw = Again.Wait();
    EXPECT_EQ(system(("chattr -i '" + Dir + "/stays.txt'").c_str()), 0);
    EXPECT_EQ(ExitStatus(Raw), 1);
    EXPECT_EQ(Again.Screen().find("Deleted."), std::string::npos) << Again.Screen();
    EXPECT_NE(Again.Screen().find("Not everything was deleted. Still in " + Dir + ":\nstays.txt"), std::string::npos)
        << Again.Screen();
}

// A name longer than a line of the box shows whole, broken after a slash.
TEST(ConfirmDeleteWhole, ALongNameIsShownOverTwoLines)
{
    std::string Parent = ScratchDir();
    std::string Name = "a folder with a long name";
    Name += std::string(83 - Parent.size() - 1 - Name.size(), 'x');
    ASSERT_EQ(mkdir((Parent + "/" + Name).c_str(), 0755), 0);
    Term T;
    T.Start({Examples + "/confirm-delete.sh", Parent + "/" + Name}, OnPath());
    Answer(T, "Delete them", "n");
    EXPECT_EQ(ExitStatus(T.Wait()), 2);
    EXPECT_NE(T.Screen().find("  " + Parent + "/  "), std::string::npos) << T.Screen();
    EXPECT_NE(T.Screen().find("  " + Name + "  "), std::string::npos) << T.Screen();
}

// A link to a folder empties the folder it leads to, under that folder's
// own name: the one the box shows.
TEST(ConfirmDeleteWhole, ALinkShowsAndEmptiesTheFolderItLeadsTo)
{
    std::string Dir = FolderWithFiles();
    std::string Link = ScratchDir() + "/link";
    ASSERT_EQ(symlink(Dir.c_str(), Link.c_str()), 0);
    Term T;
    T.Start({Examples + "/confirm-delete.sh", Link}, OnPath());
    Answer(T, "Delete them", "y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_NE(T.Screen().find("  " + Dir + "  "), std::string::npos) << T.Screen();
    EXPECT_EQ(CommandOutput("ls -A '" + Dir + "'"), "");
}

// What the script cannot show whole, or cannot do, it refuses: one line on
// standard error, status 3, nothing asked and nothing deleted, also when
// the folder it was run from has files.
struct RefusalCase {
    const char *Name;
    std::function<std::vector<std::string>(const std::string &Scratch)> Args;
    std::string Path; // the PATH it runs with; "" for the programs' own
    std::string Said; // {S} stands for the scratch folder given to Args
};
NAME_CASES(RefusalCase)

class ConfirmDeleteRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(ConfirmDeleteRefusals, SayWhyAndTouchNothing)
{
    const RefusalCase &C = GetParam();
    std::string Dir = FolderWithFiles();
    std::string Err = ScratchDir() + "/err";
    RunOptions Options = OnPath();
    if (!C.Path.empty())
        Options.Env = {"PATH=" + C.Path};
    Options.StderrPath = Err;
    Options.Dir = Dir;
    std::string Scratch = ScratchDir();
    std::vector<std::string> Argv = {Examples + "/confirm-delete.sh"};
    for (const std::string &Arg : C.Args(Scratch))
        Argv.push_back(Arg);
    std::string Said = C.Said;
    if (size_t At = Said.find("{S}"); At != std::string::npos)
        Said.replace(At, 3, Scratch);
    Term T;
    T.Start(Argv, Options);
    EXPECT_EQ(ExitStatus(T.Wait()), 3);
    EXPECT_EQ(T.Screen().find("(Y/N)"), std::string::npos) << T.Screen();
    EXPECT_EQ(ReadFile(Err), Said + "\n");
    EXPECT_EQ(CommandOutput("ls -A '" + Dir + "'"), "a.txt\nb.txt\n");
}

// A folder whose name takes more than the 15 lines the box has for it.
std::string DeepFolder(const std::string &Scratch)
{
    std::string Dir = Scratch + "/deep";
    for (int i = 0; i < 16; i++)
        Dir += "/" + std::string(72, static_cast<char>('a' + i));
    EXPECT_EQ(system(("mkdir -p '" + Dir + "'").c_str()), 0);
    return Dir;
}

INSTANTIATE_TEST_SUITE_P(
    All, ConfirmDeleteRefusals,
    testing::Values(RefusalCase{"NoArgument", [](const std::string &) { return std::vector<std::string>{}; }, "",
                                "usage: confirm-delete.sh FOLDER"},
                    RefusalCase{"AnEmptyArgument", [](const std::string &) { return std::vector<std::string>{""}; }, "",
                                "usage: confirm-delete.sh FOLDER"},
                    RefusalCase{"ABlankArgument", [](const std::string &) { return std::vector<std::string>{"  "}; },
                                "", "usage: confirm-delete.sh FOLDER"},
                    RefusalCase{"NotAFolder",
                                [](const std::string &S) { return std::vector<std::string>{S + "/none"}; }, "",
                                "not a folder: {S}/none; nothing deleted"},
                    RefusalCase{"WithoutPanelmsg", [](const std::string &S) { return std::vector<std::string>{S}; },
                                "/usr/bin:/bin", "panelmsg not found on PATH; nothing deleted"},
                    RefusalCase{"TheRootNotNamedSo", [](const std::string &) { return std::vector<std::string>{"//"}; },
                                "", "// is the root folder /; name it so to empty it; nothing deleted"},
                    RefusalCase{"ANameTooLongForTheBox",
                                [](const std::string &S) { return std::vector<std::string>{DeepFolder(S)}; }, "",
                                "the folder's name is too long to show in the box; nothing deleted"}),
    CaseName<RefusalCase>);

TEST(ConfirmDeleteSmall, OnASmallTerminalTheWarningIsWholeBeforeTheQuestion)
{
    // 40 by 12 holds no box this wide: the lines come alone, each whole.
    std::string Dir = FolderWithFiles();
    Term T(TermSize{40, 12});
    T.Start({Examples + "/confirm-delete.sh", Dir}, OnPath());
    ASSERT_TRUE(T.WaitForText("Delete them? (Y/N):")) << T.Screen();
    std::string Lines = "Everything in this folder will be delete\nd:\n\n";
    for (size_t At = 0; At < Dir.size(); At += 40)
        Lines += Dir.substr(At, 40) + "\n";
    Lines += "\n2 entries, and there is no undo.\nDelete them? (Y/N):";
    EXPECT_EQ(T.Screen().substr(0, Lines.size()), Lines);
    ASSERT_TRUE(T.WaitReading());
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 2);
    EXPECT_EQ(ReadFile(Dir + "/a.txt"), "a");
}

TEST(SetupFlow, AnswersLeadThroughEachStep)
{
    Term T;
    T.Start({Examples + "/setup-flow.sh"}, OnPath());
    Answer(T, "Go on", "y");
    Answer(T, "Is the printer switched on and connected", "y");
    Answer(T, "Print a test page", "n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    // The last box: four lines, the longest 20 cells, from column 28.
    EXPECT_EQ(T.Row(11), std::string(27, ' ') + "║     Setup is done.     ║");
    EXPECT_EQ(T.Row(13), std::string(27, ' ') + "║  Default printer: yes  ║");
    EXPECT_EQ(T.Row(14), std::string(27, ' ') + "║     Test page: no      ║");
    EXPECT_TRUE(T.CursorVisible()) << "the script ended with the cursor hidden";
}

TEST(SetupFlow, NoAtTheFirstQuestionCancels)
{
    Term T;
    T.Start({Examples + "/setup-flow.sh"}, OnPath());
    Answer(T, "Go on", "N");
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_NE(T.Screen().find("Go on? (Y/N): N\nSetup cancelled."), std::string::npos) << T.Screen();
}

TEST(OldMessage, CodePage437FileShowsAsItDidThere)
{
    Term T;
    T.Start({Examples + "/old-message.sh"}, OnPath());
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(10), "                    ║        ░▒▓ OFFICE NOTICE ▓▒░         ║");
    EXPECT_EQ(T.Row(12), "                    ║   Café closes at 16:00 on Friday.    ║");
    EXPECT_EQ(T.Row(13), "                    ║    Coffee costs £1.20, tea £0.90.    ║");
    EXPECT_EQ(T.Row(14), "                    ║  Grüße an alle Kollegen in München!  ║");
    EXPECT_TRUE(T.CursorVisible()) << "the script ended with the cursor hidden";
}

// Installed, the demo finds the programs on PATH; from the source tree, in
// the folder it is given.
TEST(Demo, AsksAndSaysWhichBranchTheScriptTook)
{
    for (bool Given : {true, false}) {
        Term T;
        std::vector<std::string> Argv = {Examples + "/demo.sh"};
        if (Given)
            Argv.push_back(ProgramPath(""));
        T.Start(Argv, OnPath());
        Answer(T, "Start the backup now", "y");
        EXPECT_EQ(ExitStatus(T.Wait()), 0);
        EXPECT_NE(T.Screen().find("Answer was yes: the script takes its yes branch."), std::string::npos) << T.Screen();
    }
}

// Ctrl-C at a question ends the script with the cursor given back, also
// under dash, which runs no EXIT trap when a signal ends it.
struct BrokenOffCase {
    const char *Name;
    std::vector<std::string> Argv;
    std::string Question;
};

NAME_CASES(BrokenOffCase)

class BrokenOff : public testing::TestWithParam<BrokenOffCase> {};

TEST_P(BrokenOff, CtrlCGivesTheCursorBack)
{
    const BrokenOffCase &C = GetParam();
    std::vector<std::string> Argv = {"/bin/sh"};
    for (const std::string &Arg : C.Argv)
        Argv.push_back(Arg == "DIR" ? FolderWithFiles() : Examples + "/" + Arg);
    Term T;
    T.Start(Argv, OnPath());
    ASSERT_TRUE(T.WaitForText(C.Question + "? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    // yesno shows the cursor while it waits, so what tells is the script's
    // own `tput cnorm`, whose bytes are more than that.
    size_t Asked = T.Raw.size();
    std::string Cnorm = CommandOutput("tput -T xterm cnorm");
    ASSERT_NE(Cnorm, "\x1b[?25h");
    T.Type("\x03");
    T.Wait();
    EXPECT_NE(T.Raw.find(Cnorm, Asked), std::string::npos) << "the script did not give the cursor back";
    EXPECT_TRUE(T.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(All, BrokenOff,
                         testing::Values(BrokenOffCase{"ConfirmDelete", {"confirm-delete.sh", "DIR"}, "Delete them"},
                                         BrokenOffCase{"SetupFlow", {"setup-flow.sh"}, "Go on"},
                                         BrokenOffCase{"Demo", {"demo.sh"}, "Start the backup now"}),
                         CaseName<BrokenOffCase>);

} // namespace
