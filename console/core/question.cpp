// Where the question and its answer go, and what a failure means: the same
// on every platform.
#include "prompt.h"

#include "platform.h"

#include <errno.h>

namespace {

struct QuestionType {
    bool Found;
    QuestionPlacesType Places;
    bool ReaderShows; // the reader of standard output showed the question
};

QuestionType Question;

void FindPlaces(void)
{
    if (!Question.Found)
        FindQuestionPlaces(&Question.Places);
    Question.Found = true;
}

} // namespace

int AskQuestion(const char *Text, const char *Tail)
{
    FindPlaces();
    StartQuestion();
    int Result;
    if (Question.Places.StdoutIsConsole)
        Result = ShowOnConsole(false, Text, Tail, true);
    else
        Result = WriteToStdout(Text, Tail, true, &Question.ReaderShows);
    // A copy nobody may see changes nothing about the status.
    if (Result == 0 && Question.Places.Mirror && !Question.ReaderShows) {
        int Saved = errno;
        (void)ShowOnConsole(true, Text, Tail, true);
        errno = Saved;
    }
    return Result;
}

void EchoAnswer(const char *Text)
{
    FindPlaces();
    // An echo that cannot be written changes nothing: the answer stands.
    // The copy goes first: a reader of standard output that writes to the
    // same terminal once it has the line must find the question's line
    // ended.
    if (Question.Places.Mirror && !Question.ReaderShows)
        (void)ShowOnConsole(true, Text, "", true);
    if (Question.Places.StdoutIsConsole)
        (void)ShowOnConsole(false, Text, "", true);
    else
        (void)WriteToStdout(Text, "", false, nullptr);
}

void EndAfterFailedQuestion(int Error)
{
    if (Error == EPIPE)
        EndAsBrokenPipe();
}

int PrintPlain(const char *Text)
{
    return WriteToStdout(Text, "", false, nullptr);
}

int PrintShown(const char *Text)
{
    FindPlaces();
    if (Question.Places.StdoutIsConsole)
        return ShowOnConsole(false, Text, "", false);
    return WriteToStdout(Text, "", false, nullptr);
}
