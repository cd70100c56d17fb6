// yesno: asks a question, takes only Y or N, and answers through the exit
// status: 0 for yes, 1 for no.
#include "args.h"
#include "keybd.h"
#include "prompt.h"

namespace {

bool IsAnswer(int Key)
{
    return Key == 'y' || Key == 'Y' || Key == 'n' || Key == 'N';
}

// A person at the keyboard: the first Y or N pressed while the question
// waits. What is left of a paste goes nowhere, not to the shell after us.
int ReadKeyAnswer(void)
{
    int Key;
    do {
        DiscardTypeAhead();
        Key = getch();
    } while (!IsAnswer(Key) && Key != KeyEnd);
    DrainKeys();
    return Key;
}

bool IsBlank(int Byte)
{
    return Byte == ' ' || Byte == '\t' || Byte == '\r';
}

// A pipe or a file: one whole line, read up to its newline and no further,
// so that the next command gets the rest. It answers when it is y, yes, n or
// no in any case, with blanks around; its first letter is the answer. Any
// other line, a loop's file name among them, is no answer (KeyEnd).
int ReadLineAnswer(void)
{
    char Word[5];  // the line after its leading blanks, as far as an answer goes, and a NUL
    int Length = 0; // up to the last byte that is not a blank
    int Seen = 0;   // bytes after the leading blanks
    bool NoAnswer = false; // too long, or a NUL, which no answer holds
    int Byte;
    while ((Byte = getch()) != KeyEnd && Byte != '\n') {
        if (IsBlank(Byte) && Seen == 0)
            continue;
        if (Byte == 0)
            NoAnswer = true;
        if (Seen < static_cast<int>(sizeof Word) - 1)
            Word[Seen] = static_cast<char>(Byte);
        else if (!IsBlank(Byte))
            NoAnswer = true;
        Seen++;
        if (!IsBlank(Byte))
            Length = Seen;
    }
    if (NoAnswer || Length == 0 || Length > 3)
        return KeyEnd;
    Word[Length] = 0;
    bool Answers = IsWordInAnyCase(Word, "Y") || IsWordInAnyCase(Word, "YES") || IsWordInAnyCase(Word, "N") ||
                   IsWordInAnyCase(Word, "NO");
    if (!Answers)
        return KeyEnd;
    return Word[0];
}

// Help and the version, asked for by the only argument: true when one was.
bool Answered(int argc, char *argv[], int *Status)
{
    SwitchType Switch = argc == 2 ? FindSwitch(argv[1]) : NoSwitch;
    const char *Text;
    if (Switch == HelpSwitch)
        Text = "Usage: yesno QUESTION\n"
               "Writes QUESTION? (Y/N): and waits for Y or N, which it echoes.\n"
               "A pipe or a file answers with a whole line: y, yes, n or no.\n"
               "\n"
               "Exit status: 0 for y or Y; 1 for n or N, for a line that is no answer,\n"
               "and when input ends; 128 + n when signal n ends it (130 for Ctrl-C).\n";
    else if (Switch == VersionSwitch)
        Text = "yesno " PANELMSG_VERSION "\n";
    else
        return false;
    *Status = PrintPlain(Text) == 0 ? 0 : 1;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *Question = argc > 1 ? argv[1] : "(null)";
    int Status;
    if (Answered(argc, argv, &Status))
        return Status;

    OpenKeyboard();
    // A question that could not be shown (standard output closed or full)
    // cannot be answered, and no answer is never a yes.
    if (AskQuestion(Question, "? (Y/N): ") != 0) {
        CloseKeyboard();
        return 1;
    }
    int Key = IsKeyboard() ? ReadKeyAnswer() : ReadLineAnswer();
    CloseKeyboard();

    // No answer is no yes; the line still ends.
    if (Key == KeyEnd) {
        EchoAnswer("\n");
        return 1;
    }
    const char Echo[] = {static_cast<char>(Key), '\n', 0};
    EchoAnswer(Echo);
    return Key == 'y' || Key == 'Y' ? 0 : 1;
}
