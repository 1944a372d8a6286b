#include "processor/PartSampleSearch.h"

namespace vantrix
{
namespace
{

/** How many trailing components are tried. */
constexpr int kTailCandidates = 3;

bool IsSeparator(juce::juce_wchar c) noexcept
{
    return c == '\\' || c == '/';
}

juce::String WithBackslashes(const juce::String& path)
{
    return path.replaceCharacter('/', '\\');
}

} // namespace

juce::StringArray PartSampleCandidates(const juce::String& path, const juce::String& sampleFolderPath,
                                       const juce::String& patternsFolder)
{
    juce::StringArray candidates;
    if (path.isEmpty())
        return candidates;

    // The n-th separator from the end starts the last n components.
    int end = path.length();
    for (int n = 1; n <= kTailCandidates; ++n)
    {
        int separator = -1;
        for (int i = end - 1; i >= 0; --i)
            if (IsSeparator(path[i]))
            {
                separator = i;
                break;
            }
        if (separator < 0)
            break; // fewer than n separators: this and the longer tails are skipped
        const juce::String tail = path.substring(separator + 1);
        candidates.add(WithBackslashes(sampleFolderPath + tail));
        candidates.add(WithBackslashes(patternsFolder + "/" + tail));
        end = separator;
    }

    candidates.add(path);
    candidates.add(sampleFolderPath + path);
    candidates.add(patternsFolder + "/" + path);
    return candidates;
}

juce::String OpenablePath(const juce::String& candidate)
{
#if JUCE_WINDOWS
    return candidate;
#else
    return candidate.replaceCharacter('\\', '/');
#endif
}

} // namespace vantrix
