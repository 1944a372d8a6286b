// Prints the instrument's data folder, found the same way the instrument finds it, so scripts can
// put files there (scripts/run.sh copies the generated "Samples/909" files into it).
#include "files/DataFolder.h"

#include <cstdio>

int main()
{
    const std::string folder = vantrix::FindDataFolder();
    std::printf("%s\n", folder.c_str());
    return folder.empty() ? 1 : 0;
}
