// yesno: asks a question, takes only Y or N, and answers through the exit
// status: 0 for yes, 1 for no.
#include "args.h"
#include "keybd.h"
#include "prompt.h"

#include <errno.h>

namespace {

bool IsAnswer(int Key)
{
    return Key == 'y' || Key == 'Y' || Key == 'n' || Key == 'N';
}

// A person at the keyboard: the first Y or N pressed while the question
// waits.
int ReadKeyAnswer(void)
{
    int Key;
    do {
        DiscardTypeAhead();
        Key = getch();
    } while (!IsAnswer(Key) && Key != KeyEnd);
    return Key;
}

// Help and the version, asked for by the only argument: true when one was.
bool Answered(int argc, char *argv[], int *Status)
{
    SwitchType Switch = argc == 2 ? FindSwitch(argv[1]) : NoSwitch;
    const char *Text;
    if (Switch == HelpSwitch)
        Text = "Usage: yesno QUESTION\n"
               "Writes QUESTION? (Y/N): and waits for Y or N, which it echoes.\n"
               "A person at the terminal answers with a key; with nobody at one (cron,\n"
               "setsid, a background job) a whole line of standard input answers:\n"
               "y, yes, n or no.\n"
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
        int Error = errno;
        CloseKeyboard();
        EndAfterFailedQuestion(Error);
        return 1;
    }
    // A person at hand answers with a key; nobody, with a line of standard
    // input (keybd.h says when).
    int Key = IsKeyboard() ? ReadKeyAnswer() : ReadAnswerLine();

    // No answer is no yes; the line still ends. The echo goes at once; what
    // is left of a paste, or the Enter after the letter, goes nowhere, not
    // to the shell after us.
    const char Echo[] = {static_cast<char>(Key), '\n', 0};
    EchoAnswer(Key == KeyEnd ? "\n" : Echo);
    DrainKeys();
    CloseKeyboard();
    return Key == 'y' || Key == 'Y' ? 0 : 1;
}
