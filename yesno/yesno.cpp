// yesno: asks a question, takes only Y or N, and answers through the exit
// status: 0 for yes, 1 for no.
#include "keybd.h"
#include "prompt.h"

int main(int argc, char *argv[])
{
    const char *Question = argc > 1 ? argv[1] : "(null)";
    int Key;

    kbopen();
    // A question that could not be shown (standard output closed or full)
    // cannot be answered, and no answer is never a yes.
    if (kbprompt(Question, "? (Y/N): ") != 0) {
        kbclose();
        return 1;
    }
    do {
        kbflush();
        Key = getch();
    } while (Key != 'y' && Key != 'Y' && Key != 'n' && Key != 'N' && Key != KeyEnd);
    // The rest of a paste, and keys typed while this one was handled, go
    // nowhere: not to the shell after us either.
    kbflush();
    kbclose();

    // Input that ends before an answer is no yes; the line still ends.
    if (Key == KeyEnd) {
        kbecho("\n");
        return 1;
    }
    const char Echo[] = {static_cast<char>(Key), '\n', 0};
    kbecho(Echo);
    return Key == 'y' || Key == 'Y' ? 0 : 1;
}
