// yesno: asks a question, takes only Y or N, and answers through the exit
// status: 0 for yes, 1 for no.
#include "keybd.h"

#include <cstdint>
#include <cstdio>

int main(int argc, char *argv[])
{
    const char *Question = argc > 1 ? argv[1] : "(null)";
    int Key;

    kbopen();
    kbresumetext(Question, "? (Y/N): ");
    printf("%s? (Y/N): ", Question);
    // A question that could not be shown (standard output closed or full)
    // cannot be answered, and no answer is never a yes.
    if (fflush(stdout) != 0) {
        kbclose();
        return 1;
    }
    do {
        kbflush();
        Key = getch();
    } while (Key != 'y' && Key != 'Y' && Key != 'n' && Key != 'N' && Key != KeyEnd);
    kbclose();

    // Input that ends before an answer is no yes; the line still ends.
    if (Key == KeyEnd) {
        printf("\n");
        return 1;
    }
    printf("%c\n", Key);
    return Key == 'y' || Key == 'Y' ? 0 : 1;
}
