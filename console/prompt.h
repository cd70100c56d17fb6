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

// Writes Question, then Tail. Returns 0, or -1 with errno set when standard
// output could not take them (closed, full): nobody may have seen the
// question.
int AskQuestion(const char *Question, const char *Tail);
// After AskQuestion failed with Error, once the keyboard is closed: a pipe
// whose reader is gone ends the program as a write to it would have by
// default (by SIGPIPE: 141 to the shell); any other failure returns.
void EndAfterFailedQuestion(int Error);
// Writes the echo of the answer (or the end of the line) to the same places.
void EchoAnswer(const char *Text);

// Writes Text, a message for the person, to standard output alone: shown
// and never obeyed where that is a terminal (or the console), as given to a
// file or a pipe. Returns 0, or -1 with errno set.
int PrintShown(const char *Text);

// Writes Text, the program's own (its usage, its version), to standard
// output as it is. Returns 0, or -1 with errno set.
int PrintPlain(const char *Text);

#endif
