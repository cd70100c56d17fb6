// The keyboard: single keys from the person's terminal (posix/keybd.cpp,
// windows/keybd.cpp; keys split from a terminal's bytes by vt/keys.cpp;
// the rest of a paste thrown away by core/drain.cpp). getch is the
// operation the programs were written against; the rest are this
// console's own.
//
// On the person's terminal, OpenKeyboard() turns echo and line editing off
// and every way out of the program gives the terminal back as it was: a
// normal end, and every signal whose default action ends it (which then
// ends it as it would have, so the shell sees 128 + the signal's number;
// only SIGKILL and the signals the C library keeps for itself cannot be
// caught). The terminal is touched only while this process is in its
// foreground: started in the background, it waits stopped for fg. A stop
// gives the terminal back, and a continue in the foreground takes it
// again, writing the question again on a line of its own, when the shell's
// mode is there. The Windows console does the same with its input mode,
// and ends with 130 at Ctrl-C or Ctrl-Break.
#ifndef CONSOLE_KEYBD_H
#define CONSOLE_KEYBD_H

#include <stdint.h>

enum : int {
    KeyEnd = -1,      // input ended, or could not be read
    KeyTimedOut = -2, // the time given ran out first
    KeyResumed = -3   // a stop ended meanwhile, and the question was asked again
};

// Prepares the person's terminal, when one is at hand, for single keys.
// Returns 0, or -1 with errno set when its mode could not be changed.
int OpenKeyboard(void);
// Gives the terminal its mode back; harmless when there is nothing to undo.
void CloseKeyboard(void);
// TRUE when a person at hand answers with keys (core/platform.h says when);
// FALSE when standard input answers with a line.
bool IsKeyboard(void);
// Throws away every key waiting to be read (on a terminal only: a pipe or a
// file holds no type-ahead).
void DiscardTypeAhead(void);
// After the answer: throws away the keys waiting and those that go on
// arriving, until the input has been quiet for a moment (the rest of a
// paste that comes in pieces; bounded at about a second), and an Enter
// pressed within about half a second of the answer (the habit of line
// prompts), which belongs to it.
void DrainKeys(void);
// Without a person at hand: one line of standard input, read up to its end
// and never further (a file is read ahead and given back), a byte-order
// mark at its start skipped and a UTF-16 one read as such. It answers when
// it is y, yes, n or no in any case (other keys set: one of them alone),
// blanks and a carriage return around it ignored: its first letter, as
// typed. Any other line, one longer than
// MostAnswerLine (read no further), the end of input, and a standard input
// that cannot be read without stopping the job, are KeyEnd.
enum : int { MostAnswerLine = 4096 };
int ReadAnswerLine(void);
// ReadAnswerLine, waiting no longer than *MsLeft for the line, which it
// lessens by the time it waited: KeyTimedOut when it runs out first (what
// came of the line by then is gone).
int ReadAnswerLineWithin(int32_t *MsLeft);
// Waits for the person's next key and returns its character (beyond
// ASCII its code point), 0 for a key that has none, or KeyEnd (the
// terminal hung up, or nobody is at hand).
int getch(void);

// The two keys that answer (core/answerkeys.cpp): Y and N, or those set,
// each in either case where it has one.
enum AnswerType { NotAnAnswer, AnswerYes, AnswerNo };
enum : int { KeyTextMax = 20 }; // room for a key's bytes in any charset, and a NUL
// Takes the keys from Text, as the command line gives it (the console's
// charset; UTF-8 on Windows): exactly two characters the console shows,
// neither a blank nor a control, and not the same in any case; the first
// answers yes. Returns null, or why Text cannot be the keys (words to
// follow the option's name).
const char *SetAnswerKeys(const char *Text);
// What comes after the question: "? (Y/N): ", or the keys as given.
const char *AnswerTail(void);
// Which answer Key (getch's, or an answer line's) gives.
AnswerType AnswerOf(int Key);
// The key that says no, as given (n without keys set): what a time run out
// without a default answers.
int NoKey(void);
// Key as typed, in the command line's form, NUL-terminated, into Out (room
// for KeyTextMax bytes).
void KeyAsTyped(int Key, char *Out);
// The answer a line gives, from Word, the line without the blanks around
// it (bytes as read, or UTF-8 where the line is UTF-16): y, yes, n or no
// in any case with the keys Y and N, else one of the keys alone; its first
// character, or KeyEnd.
int AnswerOfLine(const char *Word);
// getch, waiting no longer than *MsLeft, which it lessens by the time it
// waited: KeyTimedOut when it runs out first; KeyResumed when a stop ended
// meanwhile and the question was asked again.
int ReadKeyWithin(int32_t *MsLeft);

#endif
