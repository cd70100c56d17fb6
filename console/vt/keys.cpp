#include "keys.h"

#include "chars.h"

namespace {

enum : int16_t { AtStart = 0, AfterEsc, InCsi, InSs3, InUtf8 };

int16_t Finish(KeyStateType *State, int16_t Key)
{
    State->Stage = AtStart;
    State->Remaining = 0;
    return Key;
}

int16_t StartUtf8(KeyStateType *State, unsigned char Lead)
{
    int16_t Need = static_cast<int16_t>(Utf8SequenceLength(Lead) - 1);
    if (Need <= 0) // a stray continuation byte or a byte no UTF-8 starts with
        return Finish(State, KeyNone);
    State->Stage = InUtf8;
    State->Remaining = Need;
    return KeyMore;
}

} // namespace

int16_t KeyStep(KeyStateType *State, unsigned char Byte)
{
    switch (State->Stage) {
    case AtStart:
        if (Byte == 0x1B) {
            State->Stage = AfterEsc;
            return KeyMore;
        }
        if (Byte >= 0x80)
            return StartUtf8(State, Byte);
        return Finish(State, Byte);
    case AfterEsc:
        if (Byte == '[') {
            State->Stage = InCsi;
            return KeyMore;
        }
        if (Byte == 'O') {
            State->Stage = InSs3;
            return KeyMore;
        }
        if (Byte == 0x1B) // ESC ESC [ A and the like: Alt with a cursor key
            return KeyMore;
        if (Byte >= 0x80) // Alt with a non-ASCII key
            return StartUtf8(State, Byte);
        return Finish(State, KeyNone); // Alt with a key
    case InCsi:
        // Parameters and intermediates run on to a final byte; any other
        // byte ends the sequence as well, taken as part of it.
        if (Byte >= 0x20 && Byte <= 0x3F)
            return KeyMore;
        return Finish(State, KeyNone);
    case InSs3:
        return Finish(State, KeyNone);
    default: // InUtf8
        if ((Byte & 0xC0) == 0x80 && --State->Remaining > 0)
            return KeyMore;
        // A byte that cannot continue the character ends it and goes with it.
        return Finish(State, KeyNone);
    }
}

int16_t KeyTimeout(KeyStateType *State)
{
    return Finish(State, KeyNone);
}
