/*
 * Preloaded into a program under test: raises the signal SHIM_SIGNAL right
 * after its SHIM_CALL-th call of tcsetattr returns, the moment a terminal's
 * mode has just changed, so that a test can see what a signal then leaves.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>

int tcsetattr(int Fd, int Action, const struct termios *Mode)
{
    static int Calls;
    int (*Real)(int, int, const struct termios *);
    void *Symbol = dlsym(RTLD_NEXT, "tcsetattr");
    memcpy(&Real, &Symbol, sizeof Real); /* a function's address as dlsym gives it */
    int Result = Real(Fd, Action, Mode);
    const char *Call = getenv("SHIM_CALL"), *Signal = getenv("SHIM_SIGNAL");
    if (Call != NULL && Signal != NULL && ++Calls == atoi(Call))
        raise(atoi(Signal));
    return Result;
}
