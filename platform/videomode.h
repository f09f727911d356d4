#pragma once
// Video BIOS 0Fh: the mode and the screen columns of the console in use.

void GetVideoMode(int& mode, int& columns);
