// Holds a write lock of the kind apt and dpkg take (fcntl, F_SETLK) on the file named by its
// argument, says "locked" on its standard output, and keeps the lock until its standard input
// ends. Exit status 1 when the file cannot be opened or locked.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    const int fd = open(argv[1], O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return 1;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0)
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {}
    return 0;
}
