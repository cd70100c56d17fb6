// The question a program asks, and the answer it echoes, where the person
// answering sees them (core/question.cpp, over the platform's prompt.cpp).
//
// Standard output gets them, the question shown and never obeyed even in a
// file or a pipe. When a person answers at a terminal and standard output
// is not that terminal (a log, a pipe), that terminal gets them as well,
// unless standard output is a pipe whose reader shows them there itself
// (tee, cat): the terminal is asked where its cursor is before the question
// goes to the pipe and again once the reader has taken it, and a cursor that
// moved says so. A terminal that does not answer gets the copy. What goes to
// a terminal is shown and never obeyed, by the text rules of chars.h in the
// locale's encoding, and the cursor is shown there, to answer at. The
// Windows console takes the place of the terminal, in wide characters.
#ifndef CONSOLE_PROMPT_H
#define CONSOLE_PROMPT_H

#include <stdint.h>

// Writes Question, then Tail. Returns 0, or -1 with errno set when standard
// output could not take them (closed, full): nobody may have seen the
// question.
int AskQuestion(const char *Question, const char *Tail);
// Milliseconds since AskQuestion began to write the question: a time given
// for the answer runs from then, whatever finding the question's places
// took.
int32_t MsSinceAsked(void);
// After AskQuestion failed with Error, once the keyboard is closed: a pipe
// whose reader is gone ends the program as a write to it would have by
// default (by SIGPIPE: 141 to the shell); any other failure returns.
void EndAfterFailedQuestion(int Error);
// Writes the echo of the answer (or the end of the line) to the same places.
void EchoAnswer(const char *Text);
// Shows Text (the seconds left, "[9]") after the question, where the person
// answering sees it and nowhere else (never in a file or a pipe), over the
// one shown before; "" erases it, leaving the cursor where the echo goes.
// Again: the question was written anew since (after a stop), and Text
// goes after it. Nothing is shown where the terminal cannot erase it, nor
// where it does not fit whole after the question. The time it took (the
// terminal asked where the question ends) is taken off *MsLeft.
void ShowCountdown(const char *Text, bool Again, int32_t *MsLeft);

// Writes Text, a message for the person, to standard output alone: shown
// and never obeyed where that is a terminal (or the console), as given to a
// file or a pipe. Returns 0, or -1 with errno set.
int PrintShown(const char *Text);

// TRUE when standard output is the console the person sees (a terminal,
// the Windows console); FALSE for a file, a pipe, or nothing.
bool StdoutIsTheConsole(void);

// Writes Text, the program's own (its usage, its version), to standard
// output as it is. Returns 0, or -1 with errno set.
int PrintPlain(const char *Text);

// Writes the Count parts of a line, the program's own word on why it did
// nothing, to standard error, which no rule of the programs' output
// covers. What of it came from outside goes through ShownAsAscii first.
void PrintReason(const char *const *Parts, int Count);
// Number (a count, not negative) in decimal into Out (room for 11 bytes);
// returns Out.
const char *NumberText(int32_t Number, char *Out);
// Arg as plain printable ASCII into Out (Size bytes, NUL included): every
// other byte as '?', cut to fit, so that no terminal obeys it.
void ShownAsAscii(const char *Arg, char *Out, int Size);

#endif
