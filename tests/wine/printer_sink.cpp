// A printer command for the tests under Wine: copies its standard input
// byte for byte into the file named by its one argument. Built by the
// cross build, so that the test can give it a name with blanks.
#include <cstdio>

#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    _setmode(_fileno(stdin), _O_BINARY);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        if (std::fwrite(buffer, 1, n, out) != n) return 1;
    return std::fclose(out) == 0 ? 0 : 1;
}
