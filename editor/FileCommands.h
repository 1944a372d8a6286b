#pragma once

#include "engine/EngineTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

namespace vantrix
{

class PluginEditor;
class VersionCheck;

/*  The editor's file commands: the choosers of the option and pattern menus and what each chosen
    file does. Every chooser is asynchronous: at most one is open per editor, it belongs to the
    editor (closing the editor closes it as if cancelled, and its callback never runs), and its
    callback holds the editor through a safe pointer. Loads decode the chosen files into fresh
    memory first and change the instrument only when that worked; a failure says so on the LCD
    line and changes nothing. */

/** `path` with `extension` (".vtx") appended unless it already ends with it in any letter case. */
juce::String WithExtensionAppended(const juce::String& path, const juce::String& extension);

/** `path` with its final extension (if any, after the last separator) replaced by `extension`
    (".vtp"); `path` + `extension` when it has none. */
juce::String WithExtensionReplaced(const juce::String& path, const juce::String& extension);

/** The command of the sample chooser (not a menu id). */
static constexpr int kSampleChooserCommand = 200;

/** The longest path, in bytes, a file command hands on; longer ones are refused. */
static constexpr int kMaxCommandPathBytes = 1023;

/** A file's path when a file command can use it (not empty, at most kMaxCommandPathBytes). */
bool IsUsableCommandPath(const juce::File& file);

/** A file chooser's preview that loads each highlighted file at once. */
class FilePreview final : public juce::FilePreviewComponent
{
public:
    using Loader = std::function<void(const juce::File&)>;
    FilePreview() = default;
    void SetLoader(Loader onHighlight) { loader = std::move(onHighlight); }

    /** Called by the chooser for the file highlighted now; a folder or nothing loads nothing. */
    void selectedFileChanged(const juce::File& file) override;

private:
    Loader loader;
};

/** What the menus and file commands keep per editor. */
struct EditorCommandState
{
    EditorCommandState();
    ~EditorCommandState();

    /** The file last chosen in a chooser or from the patch list. */
    juce::File lastChosenFile;
    /** Each part's kit sample path as the machine menu last saw it. */
    std::array<juce::String, kNumParts> partSamplePaths;
    /** The preview components of the choosers that have one. */
    FilePreview patchPreview, patternPreview, kitPreview, samplePreview;
    /** The chooser open now (at most one), and the command it belongs to. */
    std::unique_ptr<juce::FileChooser> chooser;
    int chooserCommand = 0;
    /** The part the sample chooser loads into first. */
    int samplePart = 0;
    /** The pattern the open chooser's previews load into (the current one when it opened) and
        the snapshot it took then (PatternSnapshot::serial). */
    int previewPattern = 0;
    std::uint64_t previewSnapshot = 0;
    /** True while this editor holds the process's one sample chooser. */
    bool holdsSampleChooser = false;
    std::unique_ptr<VersionCheck> versionCheck;
};

/** True while any editor of the process has a sample chooser open. */
bool IsSampleChooserOpen() noexcept;

} // namespace vantrix
