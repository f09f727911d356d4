/* The start-up baseline: a program that shows one line and waits for a key. */
#include <unistd.h>

int main(void)
{
    char key;
    if (write(1, "ready\r\n", 7) != 7) return 1;
    return read(0, &key, 1) == 1 ? 0 : 1;
}
