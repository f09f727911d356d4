/*
 * Takes the column count from the environment, with 80 as the fallback.
 */
#include "videomode.h"

#include <charconv>
#include <string>

#include "system.h"

int ColumnsWithoutConsole()
{
    std::string text = EnvValue("COLUMNS");
    int columns = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    // Trailing text disqualifies the value: "132x" gives 80.
    bool number = error == std::errc() && end == text.data() + text.size();
    return number && columns > 0 ? columns : 80;
}
