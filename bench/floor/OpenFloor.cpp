// The least a fresh process does to open a course and keep it: it maps the
// project file, splits it into its records at each line that starts with
// "*ELE" and keeps a copy of every record in memory. The open benchmark
// judges the program's open against this floor: `cat` keeps nothing, and no
// open that holds the course in memory can come near it.
//
//   lxr_open_floor <project>    exits 0 when the file held a record

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0)
        return 1;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED)
        return 1;
    const char* const begin = static_cast<const char*>(map);
    const char* const end = begin + size;
    std::vector<std::string> records;
    const char* record = begin;
    for (const char* line = begin; line < end;) {
        const void* feed = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
        line = feed ? static_cast<const char*>(feed) + 1 : end;
        if (end - line >= 4 && std::memcmp(line, "*ELE", 4) == 0) {
            records.emplace_back(record, line);
            record = line;
        }
    }
    records.emplace_back(record, end);
    // Like the program's open, the process ends with the course in memory.
    return records.size() > 1 ? 0 : 1;
}
