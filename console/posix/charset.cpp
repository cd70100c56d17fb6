// The terminal's encoding and its own code page, from the locale. The
// locale is loaded (setlocale), which costs time at every start, only when
// its name does not settle the question: a name that says its charset
// (fr_FR.ISO-8859-15) is that charset, installed or not.
#include "bytesets.h"
#include "chars.h"
#include "encode.h"
#include "platform.h"

#include <errno.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <iconv.h>
#include <langinfo.h>

extern char **environ;

namespace {

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

struct CharsetType {
    EncodingType Encoding;
    char Name[64];                // the charset, for a converted encoding
    const ByteCharsetType *Table; // the charset's table, when it has one: no converter then
    char OpenedName[64];          // the charset the converters are for, "" for none yet
    iconv_t To;                   // from code points (UTF-32LE), or NoConverter
    iconv_t From;                 // to code points
    bool Known;                   // Encoding holds for the locale named LocaleName
    char LocaleName[64];          // "" for no locale at all
};

CharsetType Charset = {EncodingUtf8, "", nullptr, "", NoConverter, NoConverter, false, ""};

// The value of the variable Entry of the environment sets when it is the
// one named Name ("NAME="), else nullptr.
const char *ValueOf(const char *Entry, const char *Name)
{
    for (; *Name != 0; Entry++, Name++)
        if (*Entry != *Name)
            return nullptr;
    return Entry;
}

// The locale's name for character types: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, or nullptr. The environment is read once
// for the three, the first setting of each counting, as getenv takes it.
const char *CtypeLocaleName(void)
{
    enum { Variables = 3 };
    static const char *const Names[Variables] = {"LC_ALL=", "LC_CTYPE=", "LANG="};
    const char *Values[Variables] = {nullptr, nullptr, nullptr};
    for (char **Entry = environ; Entry != nullptr && *Entry != nullptr; Entry++) {
        if (**Entry != 'L') // as each of the three starts: most are passed at one look
            continue;
        for (int i = 0; i < Variables; i++)
            if (Values[i] == nullptr)
                Values[i] = ValueOf(*Entry, Names[i]);
    }
    for (const char *Value : Values)
        if (Value != nullptr && *Value != 0)
            return Value;
    return nullptr;
}

// TRUE when Name starts with Prefix (upper case), in any case of its ASCII
// letters.
bool StartsInAnyCase(const char *Name, const char *Prefix)
{
    for (; *Prefix != 0; Name++, Prefix++)
        if (UpperAscii(*Name) != *Prefix)
            return false;
    return true;
}

bool IsUtf8Name(const char *Set)
{
    return StartsInAnyCase(Set, "UTF-8") || StartsInAnyCase(Set, "UTF8");
}

// The charset a locale's name gives after its dot (de_DE.ISO-8859-1@euro:
// ISO-8859-1), into Set; false when it gives none.
bool NamedCharset(const char *Name, char *Set, size_t Size)
{
    while (*Name != 0 && *Name != '.')
        Name++;
    if (*Name == 0)
        return false;
    const char *Start = Name + 1;
    size_t Length = 0;
    while (Start[Length] != 0 && Start[Length] != '@')
        Length++;
    if (Length == 0 || Length >= Size)
        return false;
    memcpy(Set, Start, Length);
    Set[Length] = 0;
    return true;
}

// Copies String into To, of Size bytes; false, copying nothing, when it
// does not fit.
bool CopyName(char *To, const char *String, size_t Size)
{
    size_t Length = strlen(String);
    if (Length >= Size)
        return false;
    memcpy(To, String, Length + 1);
    return true;
}

EncodingType Decide(const char *Name)
{
    if (Name == nullptr)
        return EncodingUtf8;
    if (strcmp(Name, "C") == 0 || strcmp(Name, "POSIX") == 0)
        return EncodingAscii;
    // A name that says its charset needs no locale data: the converters
    // work without it, installed or not.
    if (NamedCharset(Name, Charset.Name, sizeof Charset.Name))
        return IsUtf8Name(Charset.Name) ? EncodingUtf8 : EncodingConverted;
    // A locale not installed, whose name says no charset, says nothing about
    // the terminal, which is most likely UTF-8 like every terminal today.
    if (setlocale(LC_CTYPE, "") == nullptr)
        return EncodingUtf8;
    const char *Set = nl_langinfo(CODESET);
    if (strcmp(Set, "UTF-8") == 0)
        return EncodingUtf8;
    if (strcmp(Set, "ANSI_X3.4-1968") == 0)
        return EncodingAscii;
    if (!CopyName(Charset.Name, Set, sizeof Charset.Name))
        return EncodingAscii;
    return EncodingConverted;
}

// Opened once for each charset the run meets (a run meets one; the fuzz
// target, which changes the locale between inputs, several).
void OpenConverters(void)
{
    if (Charset.OpenedName[0] != 0 && strcmp(Charset.OpenedName, Charset.Name) == 0)
        return;
    const iconv_t Converters[] = {Charset.To, Charset.From};
    for (iconv_t Converter : Converters)
        if (Converter != NoConverter)
            iconv_close(Converter);
    (void)CopyName(Charset.OpenedName, Charset.Name, sizeof Charset.OpenedName); // the same size
    Charset.To = iconv_open(Charset.Name, "UTF-32LE");
    Charset.From = iconv_open("UTF-32LE", Charset.Name);
}

} // namespace

namespace {

// TRUE for a charset a terminal can take: each ASCII character its own
// byte, and no character beyond it sent with a control byte (a shift or an
// escape). UTF-16 and UTF-32 (a mark and wide units), UTF-7 ('+' as "+-")
// and the ISO-2022 charsets (escapes and shifts) are none.
bool IsTerminalCharset(void)
{
    for (uint32_t Char = 0x20; Char < 0x7F; Char++) {
        char Bytes[EncodedMax];
        if (EncodeToCodePage(Char, Bytes) != 1 || static_cast<unsigned char>(Bytes[0]) != Char)
            return false;
    }
    static const uint32_t Beyond[] = {0x00E9, 0x0416, 0x2550, 0x3042, 0xFF76};
    for (uint32_t Char : Beyond) {
        char Bytes[EncodedMax];
        int16_t Length = EncodeToCodePage(Char, Bytes);
        for (int16_t i = 0; i < Length; i++)
            if (IsAsciiControl(static_cast<unsigned char>(Bytes[i])))
                return false;
    }
    return true;
}

} // namespace

EncodingType ConsoleEncoding(void)
{
    // Asked for every line not in UTF-8: decided once for each locale name
    // (the fuzz target changes the locale between its inputs).
    const char *Name = CtypeLocaleName();
    const char *Key = Name != nullptr ? Name : "";
    if (Charset.Known && strcmp(Charset.LocaleName, Key) == 0)
        return Charset.Encoding;
    Charset.Known = CopyName(Charset.LocaleName, Key, sizeof Charset.LocaleName);
    Charset.Encoding = Decide(Name);
    // A charset of the tables needs no converter. One no converter knows
    // cannot be written, nor one no terminal takes: nothing above ASCII is
    // sent.
    Charset.Table = Charset.Encoding == EncodingConverted ? FindByteCharset(Charset.Name) : nullptr;
    if (Charset.Encoding == EncodingConverted && Charset.Table == nullptr) {
        OpenConverters();
        if (Charset.To == NoConverter || Charset.From == NoConverter || !IsTerminalCharset())
            Charset.Encoding = EncodingAscii;
    }
    return Charset.Encoding;
}

bool HasOwnCodePage(void)
{
    return ConsoleEncoding() == EncodingConverted;
}

uint32_t DecodeFromCodePage(const unsigned char *S, int32_t *Length)
{
    if (Charset.Table != nullptr) {
        *Length = 1;
        return DecodeByte(Charset.Table, S[0]);
    }
    OpenConverters();
    // A character takes as many bytes as the converter asks for, up to four.
    for (int32_t Taken = 1; Taken <= 4 && S[Taken - 1] != 0; Taken++) {
        unsigned char Code[4];
        char *In = reinterpret_cast<char *>(const_cast<unsigned char *>(S));
        size_t InLeft = static_cast<size_t>(Taken);
        char *Out = reinterpret_cast<char *>(Code);
        size_t OutLeft = sizeof Code;
        (void)iconv(Charset.From, nullptr, nullptr, nullptr, nullptr);
        size_t Done = iconv(Charset.From, &In, &InLeft, &Out, &OutLeft);
        if (Done != static_cast<size_t>(-1) && OutLeft == 0) {
            *Length = Taken;
            return static_cast<uint32_t>(Code[0]) | static_cast<uint32_t>(Code[1]) << 8 |
                   static_cast<uint32_t>(Code[2]) << 16 | static_cast<uint32_t>(Code[3]) << 24;
        }
        if (Done == static_cast<size_t>(-1) && errno != EINVAL)
            break; // not the start of a character
    }
    *Length = 1;
    return 0xFFFD;
}

int16_t EncodeToCodePage(uint32_t Char, char *Out)
{
    if (Charset.Table != nullptr && Char < 0x80) {
        Out[0] = static_cast<char>(Char);
        return 1;
    }
    if (Charset.Table != nullptr)
        return EncodeByte(Charset.Table, Char, Out);
    OpenConverters();
    unsigned char Code[4] = {static_cast<unsigned char>(Char), static_cast<unsigned char>(Char >> 8),
                             static_cast<unsigned char>(Char >> 16), static_cast<unsigned char>(Char >> 24)};
    char *In = reinterpret_cast<char *>(Code);
    size_t InLeft = sizeof Code;
    char *Next = Out;
    size_t OutLeft = EncodedMax;
    size_t Done = iconv(Charset.To, &In, &InLeft, &Next, &OutLeft);
    // What a converter holds back, waiting for a mark that may follow
    // (BIG5-HKSCS does with Ê), is flushed: each character stands alone.
    // Both calls count the characters they stood in for (//TRANSLIT, and
    // musl's iconv, stand in where glibc's fails).
    if (Done != static_cast<size_t>(-1)) {
        size_t Flushed = iconv(Charset.To, nullptr, nullptr, &Next, &OutLeft);
        Done = Flushed == static_cast<size_t>(-1) ? Flushed : Done + Flushed;
    }
    if (Done == static_cast<size_t>(-1) || Done > 0) { // failed, or stood in for it
        (void)iconv(Charset.To, nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    return static_cast<int16_t>(Next - Out);
}

bool HasEightBitControls(void)
{
    return true;
}

bool ArgumentsInCodePage(void)
{
    return true;
}
