#include <langinfo.h>
#include <strings.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "capabilities.h"

namespace {
bool IsUtf8(const char* codeset) { return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0; }

// The locale's name as the environment gives it, the first that is set.
std::string LocaleName()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// A locale that is not installed: its name still tells UTF-8 (".UTF-8",
// ".utf8"), as the terminal was set up for it.
bool NamesUtf8(const std::string& locale)
{
    std::size_t dot = locale.find('.');
    if (dot == std::string::npos) return false;
    std::string codeset = locale.substr(dot + 1);
    return IsUtf8(codeset.substr(0, codeset.find('@')).c_str());
}
}  // namespace

LocaleCharset ReadLocaleCharset()
{
    LocaleCharset charset;
    // A locale named UTF-8, the usual case, is known without loading it:
    // start-up stays instant.
    if (NamesUtf8(LocaleName())) {
        charset.utf8 = true;
        return charset;
    }
    // Only for the look-up: the programs work on bytes, and a locale's
    // idea of letters must not change what they do.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = current ? current : "C";
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        charset.utf8 = IsUtf8(nl_langinfo(CODESET));
    } else {
        charset.utf8 = NamesUtf8(LocaleName());
        std::setlocale(LC_CTYPE, "C");
    }
    for (int b = 0; b < 256 && !charset.utf8; ++b) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        std::size_t n = std::wcrtomb(bytes, wchar_t(Cp437ToUnicode(std::uint8_t(b))), &state);
        charset.byteOf[b] = n == 1 ? std::int16_t(std::uint8_t(bytes[0])) : std::int16_t(-1);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return charset;
}
