/*
 * Opens descriptors and classifies failures: OpeningResult reads what the failed open left in
 * _doserrno and errno, so call it directly afterwards.
 */
#include "platform/windows/descriptors.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "result.h"
#include "wide.h"

int OpeningResult(int fallback)
{
    unsigned long dos = _doserrno;
    if (dos >= ERROR_FILE_NOT_FOUND && dos <= ERROR_ACCESS_DENIED) return int(dos);
    return ResultOf(fileErrors, errno, fallback);
}

int OpenDescriptor(std::string_view path, int flags)
{
    // A code left by an earlier failure would mislead OpeningResult.
    _doserrno = 0;
    return _wopen(Wide(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
