#include "keys.h"

#include "chars.h"
#include "platform.h"

namespace {

enum : int16_t { AtStart = 0, AfterEsc, InCsi, InSs3, InUtf8 };

int32_t Finish(KeyStateType *State, int32_t Key)
{
    State->Stage = AtStart;
    State->Remaining = 0;
    State->Alt = false;
    return Key;
}

int32_t StartUtf8(KeyStateType *State, unsigned char Lead, bool Alt)
{
    int16_t Need = static_cast<int16_t>(Utf8SequenceLength(Lead) - 1);
    if (Need <= 0) // a stray continuation byte or a byte no UTF-8 starts with
        return Finish(State, KeyNone);
    State->Stage = InUtf8;
    State->Remaining = Need;
    State->Char = static_cast<uint32_t>(Lead & (0x3F >> Need));
    State->Alt = Alt;
    return KeyMore;
}

// A byte of the console's code page: the character it is alone, or none.
int32_t CodePageKey(KeyStateType *State, unsigned char Byte)
{
    const unsigned char Bytes[2] = {Byte, 0};
    int32_t Length = 0;
    uint32_t Char = DecodeFromCodePage(Bytes, &Length);
    return Finish(State, Char == 0xFFFD || IsAsciiControl(Char) || (Char >= 0x80 && Char < 0xA0)
                             ? KeyNone
                             : static_cast<int32_t>(Char));
}

} // namespace

int32_t KeyStep(KeyStateType *State, unsigned char Byte)
{
    switch (State->Stage) {
    case AtStart:
        if (Byte == 0x1B) {
            State->Stage = AfterEsc;
            return KeyMore;
        }
        if (Byte >= 0x80 && State->CodePage)
            return CodePageKey(State, Byte);
        if (Byte >= 0x80)
            return StartUtf8(State, Byte, false);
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
        if (Byte >= 0x80 && State->CodePage) // Alt with a non-ASCII key
            return Finish(State, KeyNone);
        if (Byte >= 0x80)
            return StartUtf8(State, Byte, true);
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
        // A byte that cannot continue the character ends it and goes with it.
        if ((Byte & 0xC0) != 0x80)
            return Finish(State, KeyNone);
        State->Char = State->Char << 6 | (Byte & 0x3Fu);
        if (--State->Remaining > 0)
            return KeyMore;
        // An overlong form, a surrogate, a C1 control or Alt with the key
        // is no character typed.
        bool Typed = !State->Alt && State->Char >= 0xA0 && State->Char <= 0x10FFFF && !IsSurrogate(State->Char);
        return Finish(State, Typed ? static_cast<int32_t>(State->Char) : KeyNone);
    }
}

int32_t KeyTimeout(KeyStateType *State)
{
    return Finish(State, KeyNone);
}
