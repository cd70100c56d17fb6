// The terminal's encoding, from the locale (POSIX).
#include "charset.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <strings.h>

namespace {

// The locale's name for character types: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, or nullptr.
const char *CtypeLocaleName(void)
{
    static const char *const Variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *Variable : Variables) {
        const char *Name = getenv(Variable);
        if (Name != nullptr && *Name != 0)
            return Name;
    }
    return nullptr;
}

bool NamesUtf8(const char *Name)
{
    const char *Dot = strchr(Name, '.');
    return Dot != nullptr && (strncasecmp(Dot + 1, "utf-8", 5) == 0 || strncasecmp(Dot + 1, "utf8", 4) == 0);
}

} // namespace

EncodingType LoadEncoding(void)
{
    const char *Name = CtypeLocaleName();
    if (Name == nullptr || NamesUtf8(Name))
        return EncodingUtf8;
    if (strcmp(Name, "C") == 0 || strcmp(Name, "POSIX") == 0)
        return EncodingAscii;
    // A locale that is not installed says nothing about the terminal, which
    // is most likely UTF-8 like every terminal today.
    if (setlocale(LC_CTYPE, "") == nullptr)
        return EncodingUtf8;
    const char *Set = nl_langinfo(CODESET);
    if (strcmp(Set, "UTF-8") == 0)
        return EncodingUtf8;
    if (strcmp(Set, "ANSI_X3.4-1968") == 0)
        return EncodingAscii;
    return EncodingConverted;
}
