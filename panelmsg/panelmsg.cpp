// panelmsg: shows a message, from a text file or from the command line,
// centred in a double-line box on a cleared screen.
//
// main hands its arguments to ShowMessage, which the fuzz target calls too.
#include "paneldrw.h"

#include "args.h"
#include "conio.h"
#include "files.h"
#include "prompt.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum : int16_t {
    MaxLines = 19,
    // Bytes held per line. A line that fits the box (74 cells) fits here
    // however many bytes its characters take, marks and all; a longer one
    // arrives in pieces, each read as a line of its own.
    LineBytes = 2048,
    // The line that says a file cannot be opened, its name and all.
    MessageBytes = 16384
};

// Tells that the file Name cannot be shown, on standard output; where that
// is a file or a pipe, the person is told on standard error too, with the
// system's reason (Error).
int16_t ReportUnopened(const char *Name, int Error)
{
    // The name is any bytes: on a terminal it is shown, never obeyed, and
    // read as UTF-8 or in the console's code page. The line goes in one
    // write; a name too long for it is cut, as no terminal shows it whole.
    static char Message[MessageBytes];
    static const char Start[] = "Unable to open file ";
    (void)strcpy(Message, Start);
    (void)strncat(Message, Name, sizeof Message - sizeof Start - 1);
    (void)PrintShown(strcat(Message, "\n"));
    if (!StdoutIsTheConsole()) {
        char Shown[256];
        ShownAsAscii(Name, Shown, sizeof Shown);
        const char *Parts[] = {"panelmsg: Unable to open file ", Shown, ": ", strerror(Error)};
        PrintReason(Parts, 4);
    }
    return 1;
}

// Shows Count lines, at most MaxLines, in the double-line box: 0 when it
// was drawn, 1 otherwise.
int16_t ShowLines(int16_t Count, const char *const *Lines)
{
    const char *Slot[MaxLines] = {};
    for (int16_t i = 0; i < Count && i < MaxLines; i++)
        Slot[i] = Lines[i];
    // One message, one encoding.
    ChooseTextForm(Slot, Count < MaxLines ? Count : static_cast<int16_t>(MaxLines));
    // The box routine takes its lines as a variable list, and C++ cannot
    // pass one of a length known only at run time: every slot goes, the
    // unused ones null and never read.
    boolean Shown =
        PromptBox(DublLn, Count, Slot[0], Slot[1], Slot[2], Slot[3], Slot[4], Slot[5], Slot[6], Slot[7], Slot[8],
                  Slot[9], Slot[10], Slot[11], Slot[12], Slot[13], Slot[14], Slot[15], Slot[16], Slot[17], Slot[18]);
    if (Shown == TRUE)
        return 0;
    // Why nothing was drawn: the first line too wide for the box, or else
    // an output that could not take it.
    int Error = errno;
    char Number[12], Width[12], Widest[12];
    for (int16_t i = 0; i < Count && i < MaxLines; i++) {
        int16_t Cells = CountCells(Slot[i]);
        if (Cells > WidestLine) {
            const char *Parts[] = {
                "panelmsg: line ",        NumberText(i + 1, Number),       " is ",
                NumberText(Cells, Width), " cells wide; a line may have ", NumberText(WidestLine, Widest)};
            PrintReason(Parts, 6);
            return 1;
        }
    }
    const char *Parts[] = {"panelmsg: the box could not be written: ", strerror(Error)};
    PrintReason(Parts, 2);
    return 1;
}

// Shows the keyword form's arguments, each line feed in one ending a line
// of its own (a CR LF pair is one break), as `"$(cat notes.txt)"` passes
// a file's lines: 0 when the box was drawn, 1 when the lines are more than
// MaxLines or it was not. The arguments are main's, cut where they break;
// the lines past MaxLines are only counted, for the reason.
int16_t ShowArguments(int Count, char **Args)
{
    const char *Lines[MaxLines] = {};
    int32_t NumLines = 0;
    for (int i = 0; i < Count; i++) {
        char *Start = Args[i];
        for (;;) {
            if (NumLines < MaxLines)
                Lines[NumLines] = Start;
            NumLines++;
            char *Break = strchr(Start, '\n');
            if (Break == nullptr)
                break;
            *Break = 0;
            if (Break > Start && Break[-1] == '\r')
                Break[-1] = 0;
            Start = Break + 1;
        }
    }
    if (NumLines > MaxLines) {
        char Number[12], Most[12];
        const char *Parts[] = {"panelmsg: ", NumberText(NumLines, Number), " lines given; a message may have ",
                               NumberText(MaxLines, Most)};
        PrintReason(Parts, 4);
        return 1;
    }
    return ShowLines(static_cast<int16_t>(NumLines), Lines);
}

// Shows the first lines of the file Name. Apart from main so that its line
// buffers take stack only when a file is shown.
int16_t ShowFile(const char *Name)
{
    TextFileType TextFile;
    if (OpenText(&TextFile, Name) != 0)
        return ReportUnopened(Name, errno);

    // The lines lie end to end, each with room for the longest a read takes,
    // so that a short message touches little memory.
    static char Text[MaxLines * LineBytes];
    const char *SBuf[MaxLines] = {};
    int32_t Used = 0;
    int16_t i = 0;
    while (i < MaxLines && ReadText(Text + Used, LineBytes, &TextFile)) {
        char *Stored = Text + Used;
        int16_t Length = static_cast<int16_t>(strlen(Stored));
        if (Length > 0 && Stored[Length - 1] == '\n')
            Stored[Length - 1] = 0;
        SBuf[i] = Stored;
        Used += Length + 1;
        i++;
    }
    // Nothing more is read from it but what a person typed after the
    // lines; closed here so that a caller running this many times in one
    // process does not run out of descriptors.
    SkipTypedRest(&TextFile);
    CloseText(&TextFile);
    // A directory, or anything else that opens but cannot be read at all,
    // is a file that could not be opened, not an empty message.
    if (i == 0 && TextFailed(&TextFile))
        return ReportUnopened(Name, TextFile.Error);
    return ShowLines(i, SBuf);
}

// The usage text, on standard output: 0, or -1 when it could not be written.
int PrintUsage(void)
{
    return PrintPlain("USAGE panelmsg (filename | \"con\") String [...]\n"
                      "\n"
                      "If the first argument is not \"con\" the argument is assumed to\n"
                      "be a filename.  Up to 19 lines of text will be read from the\n"
                      "file and centered in a dynamically sized double line box on\n"
                      "the screen.  If any line in the file is too long to fit within\n"
                      "the box on the screen the routine will not print.  \n"
                      "\n"
                      "If the first argument is \"con\" then the subsequent arguments\n"
                      "are printed in the box with the same constraints as before \n"
                      "except that you are restricted to what you can put on the \n"
                      "command line (128 characters total).\n");
}

// The help asked for, on standard output: the usage with the limits as
// they are. 0, or -1 when it could not be written.
int PrintHelp(void)
{
    return PrintPlain("USAGE panelmsg (filename | \"con\") String [...]\n"
                      "\n"
                      "If the first argument is not \"con\" the argument is assumed to\n"
                      "be a filename (\"-\" is standard input).  Up to 19 lines of text\n"
                      "will be read from the file and centered in a dynamically sized\n"
                      "double line box on the screen.  If any line is too long to fit\n"
                      "within the box (74 characters; a wide character takes two) the\n"
                      "routine will not print.\n"
                      "\n"
                      "If the first argument is \"con\" then the subsequent arguments\n"
                      "are printed in the box, one line each, with the same\n"
                      "constraints as before.\n"
                      "\n"
                      "Exit status: 0 when the box was drawn, 1 when it was not.\n");
}

int16_t ShowMessage(int argc, char *argv[])
{
    int16_t rc = 1;

    if (argc < 2) {
        (void)PrintUsage();
        return rc;
    }

    // Asked for, help and the version are an answer, not a failure.
    SwitchType Switch = argc == 2 ? FindSwitch(argv[1]) : NoSwitch;
    if (Switch == HelpSwitch)
        return PrintHelp() == 0 ? 0 : 1;
    if (Switch == VersionSwitch)
        return PrintPlain("panelmsg " PANELMSG_VERSION "\n") == 0 ? 0 : 1;

    if (IsWordInAnyCase(argv[1], "CON"))
        rc = ShowArguments(argc - 2, argv + 2);
    else
        rc = ShowFile(argv[1]);
    return rc;
}

// The fuzz target builds this file without main and calls ShowMessage once
// per input.
#ifndef PANELMSG_NO_MAIN
int main(int argc, char *argv[])
{
    int Status = ShowMessage(argc, argv);
    // Nothing here writes through stdio, and the console is flushed: the C
    // library's own ending (exit hooks, flushing stdio, the loader's
    // finalisers) has nothing left to do.
    (void)FlushConsole();
    _Exit(Status);
}
#endif
