#include "bytesets.h"

#include "chars.h"

namespace {

const ByteCharsetType ByteCharsets[] = {
#include "charsets.inc"
};

// TRUE when Name is Table's name, compared in upper case and without the
// '-', '_' and '.' that locales write in their charsets' names or not, and
// without what follows "//" (//TRANSLIT asks a converter to stand in for
// what the charset lacks, which the tables do with '?').
bool NameMatches(const char *Name, const char *Table)
{
    for (;; Name++) {
        if (*Name == '-' || *Name == '_' || *Name == '.')
            continue;
        char Letter = Name[0] == '/' && Name[1] == '/' ? '\0' : UpperAscii(*Name);
        if (Letter != *Table)
            return false;
        if (*Table == 0)
            return true;
        Table++;
    }
}

} // namespace

const ByteCharsetType *FindByteCharset(const char *Name)
{
    for (const ByteCharsetType &Set : ByteCharsets)
        for (const char *Table : Set.Names)
            if (Table[0] != 0 && NameMatches(Name, Table))
                return &Set;
    return nullptr;
}

uint32_t DecodeByte(const ByteCharsetType *Set, unsigned char Byte)
{
    uint32_t Char = Set->High[Byte - 0x80];
    return Char != 0 ? Char : 0xFFFD;
}

int16_t EncodeByte(const ByteCharsetType *Set, uint32_t Char, char *Out)
{
    // A frame the charset lacks is asked for cell by cell: refused at once.
    if (Char > Set->Highest)
        return 0;
    for (int16_t i = 0; i < 128; i++)
        if (Set->High[i] == Char) {
            Out[0] = static_cast<char>(0x80 + i);
            return 1;
        }
    return 0;
}
