// What is left of a paste, and the Enter of a line prompt's habit, after
// the answer: the same on every platform.
#include "keybd.h"

#include "platform.h"

namespace {

// Keys that keep coming after the answer are the rest of a paste, which
// over ssh arrives in pieces a few milliseconds apart: they are thrown away
// until the input has been quiet this long, or for this long in all.
const long QuietGapMs = 50;
const long DrainMostMs = 1000;
// An Enter this soon after the answer belongs to it: people used to line
// prompts press one 80 to 300 ms after the letter.
const long EnterAfterMs = 500;

} // namespace

void DrainKeys(void)
{
    if (!IsKeyboard())
        return;
    long Start = ClockMs();
    for (;;) {
        DiscardTypeAhead();
        long Left = Start + DrainMostMs - ClockMs();
        if (Left <= 0 || !KeysArriveWithin(static_cast<int>(Left < QuietGapMs ? Left : QuietGapMs)))
            break;
    }
    long Left = Start + EnterAfterMs - ClockMs();
    if (Left > 0)
        (void)TakeEnter(static_cast<int>(Left));
}
