#pragma once

#include <juce_core/juce_core.h>

namespace vantrix
{

/*  Where a kit sample is looked for. A kit saved on another computer (often with Windows
    separators) names samples by paths that do not exist here, so a path is tried by its last one,
    two and three components under this computer's sample folder and patterns folder before it is
    tried as given:

      for n = 1, 2, 3 (skipped when the path has fewer than n separators, "\" or "/"), with the
      tail being the text after the n-th separator from the end:
        1. sample folder path + tail,
        2. patterns folder + "/" + tail,
      each with every "/" turned into "\";
      then, without turning separators: the path itself, sample folder path + path, patterns
      folder + "/" + path.

    The candidates are written the way a kit stores them ("\" separators). OpenablePath gives the
    form the file system here opens: everywhere but Windows, "\" is read as "/". */

/** The candidate paths for `path`, in the order they are tried; none for an empty path.
    `sampleFolderPath` ends in a separator; `patternsFolder` does not. Any thread. */
juce::StringArray PartSampleCandidates(const juce::String& path, const juce::String& sampleFolderPath,
                                       const juce::String& patternsFolder);

/** `candidate` as this system's file functions read it. */
juce::String OpenablePath(const juce::String& candidate);

} // namespace vantrix
