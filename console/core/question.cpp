// Where the question and its answer go, and what a failure means: the same
// on every platform.
#include "prompt.h"

#include "chars.h"
#include "keybd.h"
#include "platform.h"

#include <errno.h>
#include <string.h>

namespace {

struct QuestionType {
    bool Found;  // standard output's place is known
    bool Person; // and the person's console too, for a question
    QuestionPlacesType Places;
    ReaderSawType Reader; // what the reader of standard output did with it
    int64_t AskedMs;      // when the question began to go out
};

QuestionType Question;

// The places a question goes (Asking), or a message (standard output's
// alone: no terminal is opened for a person who is not asked).
void FindPlaces(bool Asking)
{
    if (!Question.Found || (Asking && !Question.Person))
        FindQuestionPlaces(&Question.Places, Asking);
    Question.Found = true;
    Question.Person = Question.Person || Asking;
}

} // namespace

int AskQuestion(const char *Text, const char *Tail)
{
    Question.AskedMs = ClockMs();
    FindPlaces(true);
    StartQuestion();
    int Result;
    if (Question.Places.StdoutIsConsole)
        Result = ShowOnConsole(false, Text, Tail, true);
    else
        Result = WriteToStdout(Text, Tail, true, &Question.Reader);
    // A copy nobody may see changes nothing about the status.
    if (Result == 0 && Question.Places.Mirror && Question.Reader != ReaderShowed) {
        int Saved = errno;
        (void)ShowOnConsole(true, Text, Tail, true);
        errno = Saved;
    }
    return Result;
}

int32_t MsSinceAsked(void)
{
    int64_t Since = ClockMs() - Question.AskedMs;
    return static_cast<int32_t>(Since < INT32_MAX ? Since : INT32_MAX);
}

void EchoAnswer(const char *Text)
{
    FindPlaces(true);
    // An echo that cannot be written changes nothing: the answer stands.
    if (Question.Places.Mirror && Question.Reader == ReaderTookThem) {
        // The key to the reader, the copy's row written again over the
        // reader's with the key, and the line end from the reader alone:
        // where the reader showed the question, all of it shows once.
        char Key[32];
        size_t Length = strlen(Text);
        if (Length > 0 && Text[Length - 1] == '\n')
            Length--;
        size_t Kept = Length < sizeof Key ? Length : sizeof Key - 1;
        memcpy(Key, Text, Kept);
        Key[Kept] = 0;
        (void)WriteToStdout(Key, "", false, nullptr);
        (void)ShowOnConsole(true, Key, "", true);
        (void)WriteToStdout(Text + Length, "", false, nullptr);
        return;
    }
    // The copy goes first: a reader of standard output that writes to the
    // same terminal once it has the line must find the question's line
    // ended.
    if (Question.Places.Mirror && Question.Reader != ReaderShowed)
        (void)ShowOnConsole(true, Text, "", true);
    if (Question.Places.StdoutIsConsole)
        (void)ShowOnConsole(false, Text, "", true);
    else
        (void)WriteToStdout(Text, "", false, nullptr);
}

void ShowCountdown(const char *Text, bool Again, int32_t *MsLeft)
{
    FindPlaces(true);
    // Where the person answers: their own terminal when standard output is
    // not it, else standard output, the console they see.
    if (!IsKeyboard())
        return;
    DeadlineType Deadline = DeadlineIn(*MsLeft);
    if (Question.Places.Mirror)
        ShowInPlace(true, Text, Again);
    else if (Question.Places.StdoutIsConsole)
        ShowInPlace(false, Text, Again);
    *MsLeft = MsUntil(Deadline);
}

void EndAfterFailedQuestion(int Error)
{
    if (Error == EPIPE)
        EndAsBrokenPipe();
}

bool StdoutIsTheConsole(void)
{
    FindPlaces(false);
    return Question.Places.StdoutIsConsole;
}

int PrintPlain(const char *Text)
{
    return WriteToStdout(Text, "", false, nullptr);
}

int PrintShown(const char *Text)
{
    FindPlaces(false);
    if (Question.Places.StdoutIsConsole)
        return ShowOnConsole(false, Text, "", false);
    return WriteToStdout(Text, "", false, nullptr);
}

void PrintReason(const char *const *Parts, int Count)
{
    char Line[512];
    int Used = 0;
    for (int i = 0; i < Count; i++)
        for (const char *Part = Parts[i]; *Part != 0 && Used < static_cast<int>(sizeof Line) - 2; Part++)
            Line[Used++] = *Part;
    Line[Used++] = '\n';
    Line[Used] = 0;
    // A reason that cannot be written changes nothing: the status says it.
    int Saved = errno;
    (void)WriteToStderr(Line);
    errno = Saved;
}

const char *NumberText(int32_t Number, char *Out)
{
    Out[PutDecimal(Number > 0 ? static_cast<uint32_t>(Number) : 0, Out)] = 0;
    return Out;
}

void ShownAsAscii(const char *Arg, char *Out, int Size)
{
    int Used = 0;
    for (; *Arg != 0 && Used < Size - 1; Arg++)
        Out[Used++] = *Arg >= ' ' && *Arg <= '~' ? *Arg : '?';
    Out[Used] = 0;
}
