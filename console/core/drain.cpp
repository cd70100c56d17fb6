// What is left of a paste, and the Enter of a line prompt's habit, after
// the answer: the same on every platform.
#include "keybd.h"

#include "platform.h"

namespace {

// Keys that keep coming after the answer are the rest of a paste, which
// over ssh arrives in pieces a few milliseconds apart: they are thrown away
// until the input has been quiet this long, or for this long in all.
enum : int {
    QuietGapMs = 50,
    DrainMostMs = 1000,
    // An Enter this soon after the answer belongs to it: people used to
    // line prompts press one 80 to 300 ms after the letter.
    EnterAfterMs = 500
};

} // namespace

void DrainKeys(void)
{
    if (!IsKeyboard())
        return;
    DeadlineType Drained = DeadlineIn(DrainMostMs), Enter = DeadlineIn(EnterAfterMs);
    // The first key after the answer: an Enter is the habit's, and the
    // wait is over; nothing yet, and one may still come; anything else is
    // the rest of a paste, thrown away until the input is quiet.
    int First = ReadKeyFor(QuietGapMs);
    if (First == '\r' || First == '\n' || First == KeyEnd)
        return;
    if (First == KeyTimedOut) {
        (void)TakeEnter(MsUntil(Enter));
        return;
    }
    for (;;) {
        DiscardTypeAhead();
        int Left = MsUntil(Drained);
        if (Left == 0 || !KeysArriveWithin(Left < QuietGapMs ? Left : QuietGapMs))
            break;
    }
    if (!HasPassed(Enter))
        (void)TakeEnter(MsUntil(Enter));
}
