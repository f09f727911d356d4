#include "config.h"

constexpr ShortString<4> ModeNames[ModeCount] = {
    MakeShortString<4>("MONO"), MakeShortString<4>("CGA"), MakeShortString<4>("EGA"),
    MakeShortString<4>("VGA"), MakeShortString<4>("C132"),
};

constexpr ShortString<12> ColorNames[ColorCount] = {
    MakeShortString<12>("Black"),     MakeShortString<12>("Blue"),
    MakeShortString<12>("Green"),     MakeShortString<12>("Cyan"),
    MakeShortString<12>("Red"),       MakeShortString<12>("Magenta"),
    MakeShortString<12>("Brown"),     MakeShortString<12>("LightGray"),
    MakeShortString<12>("DarkGray"),  MakeShortString<12>("LightBlue"),
    MakeShortString<12>("LightGreen"), MakeShortString<12>("Lightcyan"),
    MakeShortString<12>("LightRed"),  MakeShortString<12>("LightMagenta"),
    MakeShortString<12>("Yellow"),    MakeShortString<12>("White"),
};

constexpr ShortString<12> ConfigMarker = MakeShortString<12>("OrvConfigure");
