// What each platform gives the core: primitives only, each in the file of
// the same name in posix/ and in windows/. The policy over them (when to
// send, what a failure means, where the question goes) is the core's.
#ifndef CONSOLE_PLATFORM_H
#define CONSOLE_PLATFORM_H

#include "args.h"

#include <stddef.h>
#include <stdint.h>

// The console's size in cells; 0 by 0 when it does not say (a file, a pipe,
// no console), which is taken as 80 by 25.
struct ConsoleSizeType {
    int16_t Cols, Rows;
};

// out.cpp: the console the picture goes to. Opened by the first question
// about its size and kept until closed, so that a question and the flush
// that follows see the same console.
void OpenConsole(ConsoleSizeType *Size);
// Sends the whole picture, placed for the console's size, in one write.
// Returns 0, or -1 with errno set when the console could not take it all.
int SendPicture(void);
void CloseConsole(void);
// TRUE when the console shows Char (a terminal, in its charset; the
// Windows console, in a cell of its own).
bool ConsoleShowsChar(uint32_t Char);

// keybd.cpp: who answers a question, found once. A person is at hand when
// the process has a controlling terminal, in its foreground or not (on
// Windows, at the console that is standard input): then keys are read
// there, and standard input is not read at all. Without one, standard
// input answers with lines; nobody, when the person's terminal cannot be
// had (a group in the background that nothing can bring to the
// foreground).
enum AnswererType : int16_t { PersonAnswers, InputAnswers, NobodyAnswers };
AnswererType FindAnswerer(void);
// The question goes out now: what the person typed until now was typed
// ahead and is thrown away (the console looks 20 ms for keys still on
// their way first); keys that come from now on count, the first discard
// after it keeping them (the rule is the same on every platform).
void StartQuestion(void);

// clock.cpp: milliseconds on a clock that only goes forward, for waits: 64
// bits, so that no uptime wraps it (32 would after 24.9 days).
int64_t ClockMs(void);

// When a wait ends, on that clock: the one form every wait's bound takes.
struct DeadlineType {
    int64_t AtMs;
};
inline DeadlineType DeadlineIn(int64_t Ms)
{
    return DeadlineType{ClockMs() + Ms};
}
// The milliseconds left until Deadline, as a poll takes them: 0 once it has
// passed.
inline int MsUntil(DeadlineType Deadline)
{
    int64_t Left = Deadline.AtMs - ClockMs();
    return Left <= 0 ? 0 : Left > INT32_MAX ? INT32_MAX : static_cast<int>(Left);
}
inline bool HasPassed(DeadlineType Deadline)
{
    return ClockMs() >= Deadline.AtMs;
}
// TRUE when a key arrives within Ms; FALSE too when the terminal hangs up.
bool KeysArriveWithin(int Ms);
// getch, its key's first byte waited for no longer than TimeoutMs (-1: no
// limit): or KeyTimedOut, or KeyResumed (keybd.h).
int ReadKeyFor(int TimeoutMs);
// Waits up to Ms for the person's next key and takes it when it is Enter
// alone, leaving any other for the next reader. TRUE when it took one.
bool TakeEnter(int Ms);
// Standard input, read for answers given as lines: up to Size bytes into
// Buf, 0 at its end, -1 on an error.
int32_t ReadInput(char *Buf, int32_t Size);
// TRUE when standard input has something to read (bytes, or its end)
// within Ms; a file always has.
bool InputArrivesWithin(int Ms);
// Where standard input is read next, from its start, or -1 when it cannot
// be told (a pipe, a terminal); SeekInput(Position) moves it there.
int64_t InputPosition(void);
void SeekInput(int64_t Position);

// charset.cpp: the console's own code page, where it has one: a legacy
// charset (ISO-8859-x, KOI8-R, EUC-JP on a terminal; 850, 866, 1252 on
// Windows), not UTF-8 and not plain ASCII.
bool HasOwnCodePage(void);
// Decodes the character at S (NUL-terminated, S[0] above 0x7F) in it: its
// code point, U+FFFD for bytes it has no character for; *Length bytes
// taken, at least 1.
uint32_t DecodeFromCodePage(const unsigned char *S, int32_t *Length);
// Encodes Char in it into Out (room for EncodedMax bytes): the bytes
// written, 0 when it has no form for Char.
int16_t EncodeToCodePage(uint32_t Char, char *Out);
// TRUE where the command line's text is in the console's own code page,
// when it has one (a terminal's locale); FALSE where it is UTF-8 always
// (Windows, whose arguments arrive in UTF-16).
bool ArgumentsInCodePage(void);
// TRUE where bytes 0x80-0x9F are C1 controls to the console, whatever its
// code page says (a terminal in 8-bit mode); the Windows console shows
// them as its code page's characters.
bool HasEightBitControls(void);

// file.cpp: a descriptor for reading the file Name (UTF-8) as its bytes, or
// -1 with errno set.
int OpenFileForReading(const char *Name);
// A descriptor of its own for reading standard input as its bytes, or -1
// with errno set (standard input closed).
int OpenStandardInput(void);
// Reads up to Size bytes into Buf: the bytes read, 0 at the end, or -1 with
// errno set.
int32_t ReadFromFile(int Fd, char *Buf, int32_t Size);
void CloseFile(int Fd);
// TRUE when Fd reads what a person types: a terminal, the console.
bool IsTypedInput(int Fd);
// TRUE for the platform's own way to ask for help, which no file can be
// named (/? on Windows; none elsewhere).
bool IsPlatformHelp(const char *Arg);
// PlatformRules (args.h): whose rules the programs live by here.

// prompt.cpp: the places a question can be shown in.
struct QuestionPlacesType {
    bool StdoutIsConsole; // standard output is the console the person sees
    bool Mirror;          // the console the person answers at, when standard output is not it
};
// Asking: the person's console too, for a question; else standard
// output's place alone, for a message (Mirror FALSE).
void FindQuestionPlaces(QuestionPlacesType *Places, bool Asking);
// Writes Text, then Tail, to standard output, which is no console the
// person sees (on Windows in the console's code page, as the command line
// arrives in UTF-16): as given, or when Shown with every character a
// terminal would obey as the glyph ShowOnConsole shows for it, so that no
// reader of the output or of a log obeys it either. When its reader may
// show them on the person's console, *Reader tells what it did.
// Returns 0, or -1 with errno set (EPIPE: the reader is gone).
enum ReaderSawType : int8_t {
    ReaderHolds,  // it keeps them, or nothing tells: the console gets a copy
    ReaderShowed, // it showed them on the person's console: no copy
    // It took them at once, on a console that cannot say where its cursor
    // is: the copy goes over the row from its start, where it lands on
    // the reader's own if the reader showed it, and the echo goes to the
    // reader first.
    ReaderTookThem
};
int WriteToStdout(const char *Text, const char *Tail, bool Shown, ReaderSawType *Reader);
// After a question that could not be written to a pipe with no reader,
// once the keyboard is closed: ends the program as that write would have
// ended it by default (SIGPIPE on POSIX, status 141 to the shell); returns
// when it would not have (the signal ignored, or no such signal).
void EndAsBrokenPipe(void);
// Shows Text, then Tail (which may be empty), on standard output's console
// (Mirror false) or the person's, by the text rules of chars.h, with the
// cursor shown when ShowCursor. Returns 0, or -1 with errno set.
int ShowOnConsole(bool Mirror, const char *Text, const char *Tail, bool ShowCursor);
// Text (ASCII, our own) at the cursor of that console, over what the last
// call showed there, which "" erases; Again forgets the last (it was on a
// line the question has since been written after). Does nothing where the
// console cannot go back (a terminal without cursor addressing).
void ShowInPlace(bool Mirror, const char *Text, bool Again);
// Writes Text, the program's own, to standard error as it is. Returns 0, or
// -1 with errno set.
int WriteToStderr(const char *Text);

#endif
