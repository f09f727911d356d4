#pragma once
// Video BIOS 0Fh: the mode and the screen columns of the console in use.

void GetVideoMode(int& mode, int& columns);

// The columns reported without any console: COLUMNS when it holds a
// positive number, else 80.
int ColumnsWithoutConsole();
