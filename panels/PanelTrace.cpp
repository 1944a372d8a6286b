#include "panels/PanelTrace.h"

#include <cstdarg>
#include <cstdio>

namespace vantrix
{

namespace
{
/** The longest line written, with its terminating zero; longer ones are cut. */
constexpr int kMaxLineBytes = 512;
} // namespace

void PanelTrace(const char* format, ...)
{
    char line[kMaxLineBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);

    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace vantrix
