// The key path of yesno: any bytes, arriving in any split, answer only when
// a lone y, Y, n or N key is among them.
//
// The input is the bytes typed, cut into chunks that arrive at once: 0xFE
// ends a chunk and the next follows shortly (within a key's gap), 0xFF ends
// one and the next follows after a pause (longer than the gap). yesno's loop
// is run on the real decoder, throwing away what is left of a chunk after
// each key as its discard of type-ahead does; its answer is compared with a
// separate reading of the same keystrokes.
#include "keys.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Chunk {
    std::string Bytes;
    bool AfterPause; // the gap before it is longer than KeyGapMs
};

std::vector<Chunk> Split(const uint8_t *Data, size_t Size)
{
    std::vector<Chunk> Chunks(1);
    for (size_t i = 0; i < Size; i++) {
        if (Data[i] == 0xFE || Data[i] == 0xFF)
            Chunks.push_back({"", Data[i] == 0xFF});
        else
            Chunks.back().Bytes += static_cast<char>(Data[i]);
    }
    return Chunks;
}

bool IsAnswer(int Key)
{
    return Key == 'y' || Key == 'Y' || Key == 'n' || Key == 'N';
}

// yesno's loop over the decoder. Returns the answer, or 0 for none.
int RunLoop(const std::vector<Chunk> &Chunks)
{
    KeyStateType State = {};
    bool InKey = false;
    for (const Chunk &C : Chunks) {
        if (InKey && C.AfterPause) {
            KeyTimeout(&State); // a key that produced no character
            InKey = false;
        }
        for (size_t i = 0; i < C.Bytes.size(); i++) {
            int32_t Key = KeyStep(&State, static_cast<unsigned char>(C.Bytes[i]));
            if (Key == KeyMore) {
                InKey = true;
                continue;
            }
            InKey = false;
            if (IsAnswer(Key))
                return Key;
            break; // the discard before the next read drops the rest of the chunk
        }
    }
    return 0;
}

bool IsContinuation(unsigned char B)
{
    return (B & 0xC0) == 0x80;
}

// Continuation bytes a lead byte asks for. Written apart from the console's
// own rule on purpose: this reading of the keystrokes is the oracle the
// decoder is checked against.
size_t Utf8Need(unsigned char Lead)
{
    return Lead >= 0xF0 && Lead <= 0xF4 ? 3 : Lead >= 0xE0 && Lead <= 0xEF ? 2 : Lead >= 0xC2 && Lead <= 0xDF ? 1 : 0;
}

// Where the key that starts at S[At] ends (one past it), reading S as the
// bytes that arrive without a pause. Returns S.size() + 1 when the key is
// still open at the end of S.
size_t KeyEnd(const std::string &S, size_t At)
{
    auto Byte = [&](size_t i) { return static_cast<unsigned char>(S[i]); };
    size_t Open = S.size() + 1;
    size_t i = At;
    auto Utf8From = [&](size_t Lead) -> size_t {
        size_t Need = Utf8Need(Byte(Lead));
        size_t j = Lead + 1;
        for (size_t k = 0; k < Need; k++, j++) {
            if (j >= S.size())
                return Open;
            if (!IsContinuation(Byte(j)))
                return j + 1; // the byte that broke it goes with it
        }
        return j;
    };
    if (Byte(i) != 0x1B)
        return Byte(i) >= 0x80 ? Utf8From(i) : i + 1;
    while (i < S.size() && Byte(i) == 0x1B)
        i++;
    if (i >= S.size())
        return Open;
    if (S[i] == '[') {
        for (i++; i < S.size() && Byte(i) >= 0x20 && Byte(i) <= 0x3F; i++) {
        }
        return i < S.size() ? i + 1 : Open;
    }
    if (S[i] == 'O')
        return i + 1 < S.size() ? i + 2 : Open;
    if (Byte(i) >= 0x80)
        return Utf8From(i);
    return i + 1;
}

// The answer as a person reading the keystrokes would give it: the first
// key that is a lone letter at the start of its chunk.
int Reference(const std::vector<Chunk> &Chunks)
{
    std::string Pending; // bytes of a key still open, with what followed it
    for (size_t c = 0; c < Chunks.size(); c++) {
        if (Chunks[c].AfterPause)
            Pending.clear(); // the open key ended at the pause
        if (Pending.empty()) {
            const std::string &S = Chunks[c].Bytes;
            if (S.empty())
                continue;
            if (S[0] != 0x1B && IsAnswer(S[0]))
                return S[0];
            if (KeyEnd(S, 0) > S.size())
                Pending = S;
            continue;
        }
        std::string Joined = Pending + Chunks[c].Bytes;
        Pending = KeyEnd(Joined, 0) > Joined.size() ? Joined : "";
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    std::vector<Chunk> Chunks = Split(Data, Size);
    int Got = RunLoop(Chunks);
    int Want = Reference(Chunks);
    if (Got != Want) {
        fprintf(stderr, "yesno's loop answered %d, the keystrokes say %d\n", Got, Want);
        abort();
    }
    return 0;
}
