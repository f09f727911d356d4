/*
 * Builds the list of font folders, the one beside the program before the system's own.
 */
#include "fontfolders.h"

#include <windows.h>

#include "wide.h"

std::vector<std::string> FontFolders()
{
    std::vector<std::string> folders;
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that fills the buffer was cut short; the empty view then has no separator, so no
    // folder is added.
    const std::wstring_view program(path, n < MAX_PATH ? n : 0);
    if (const std::size_t cut = program.find_last_of(L"\\/"); cut != std::wstring_view::npos)
        folders.push_back(Narrow(program.substr(0, cut)) + "\\fonts");
    const UINT m = GetWindowsDirectoryW(path, MAX_PATH);
    if (m > 0 && m < MAX_PATH) folders.push_back(Narrow(std::wstring_view(path, m)) + "\\Fonts");
    return folders;
}
