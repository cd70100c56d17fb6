// Runs a fuzz target over files, as the fuzzer would, without the fuzzer:
// the seed corpus kept in the repository replayed as a regression test.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

// Weak, so a target that does not define it still links; its address is then null, which main
// tests before calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *, char ***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size);

int main(int argc, char *argv[])
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    int Count = 0;
    for (int i = 1; i < argc; i++) {
        std::vector<std::string> Files;
        struct stat Info;
        if (stat(argv[i], &Info) == 0 && S_ISDIR(Info.st_mode)) {
            DIR *Dir = opendir(argv[i]);
            // Names starting with a dot are skipped, which drops "." and ".." along with hidden
            // files. Subdirectories are not descended into.
            for (dirent *Entry; (Entry = readdir(Dir)) != nullptr;)
                if (Entry->d_name[0] != '.')
                    Files.push_back(std::string(argv[i]) + "/" + Entry->d_name);
            closedir(Dir);
        } else {
            Files.push_back(argv[i]);
        }
        for (const std::string &File : Files) {
            std::ifstream In(File, std::ios::binary);
            // The extra parentheses keep this from parsing as a function declaration. Binary mode
            // and stream iterators keep zero bytes and line ends as stored.
            std::string Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(Data.data()), Data.size());
            Count++;
        }
    }
    fprintf(stderr, "replayed %d inputs\n", Count);
    // A run that replayed nothing fails, so an empty corpus directory cannot pass as a success.
    return Count > 0 ? 0 : 1;
}
