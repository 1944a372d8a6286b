/*
 * Checks patch files. Saving writes the current pattern as a .vtx pattern file, and next to it a
 * .vtp parameter text, a .pcm kit and a .pcf automation file with the same base name. Opening
 * reads them back into the current pattern of an EnginePatchTarget. PatchWorld sets up a temporary
 * folder and an engine with pattern 7 queued, where each saved part differs from a fresh
 * instrument. Snapshot flattens all that an operation may change into bytes, so a failed open can
 * be shown to change nothing. The cases cover naming rules, automation moved to the current
 * pattern, partial or missing members, a full automation table and failed writes.
 */
#include "files/PatchFiles.h"

#include "engine/AutomationTable.h"
#include "engine/ParameterTable.h"
#include "engine/PatternOperations.h"
#include "files/ParameterTextFile.h"
#include "tests/files/EnginePatchTarget.h"
#include "tests/files/TempFolder.h"
#include "tests/support/PlatformText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace vantrix;
using vantrix::testing::EnginePatchTarget;
using vantrix::testing::TempFolder;

namespace
{

namespace fs = std::filesystem;

// Reading in binary mode keeps platform line ends as written, so they can be compared with
// WithPlatformLineEnds.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** A temporary folder and an engine-backed target with pattern 7 current and filled in: steps,
    header, kit, parameters and automation all differ from a fresh instrument. */
struct PatchWorld
{
    TempFolder folder;
    EnginePatchTarget target;
    // The reference must be declared after target because it is bound to target's engine. Edits
    // made through it are what SavePatch and OpenPatch see.
    Synth808& engine = *target.engine;

    static constexpr int kSavedPattern = 7;

    PatchWorld()
    {
        // Patch operations act on the queued pattern, as the later cases that queue pattern 3, 4
        // or 100 rely on.
        engine.QueuePattern(kSavedPattern);
        PatternRecord& record = engine.PatternStore[kSavedPattern];
        record.length = 12;
        record.shuffle = 33;
        record.prescale = 1;
        // Twelve steps, with lanes set to (step*5+lane*3)%7; for example, step 2, lane 1 gives
        // 13%7=6.
        for (int step = 0; step < 12; ++step)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                record.steps[step].lanes[lane] = static_cast<uint8_t>((step * 5 + lane * 3) % 7);
        for (int part = 0; part < kNumParts; ++part)
            std::snprintf(engine.KitPaths[kSavedPattern][part], kPathSlotSize, "Kits/Set B/%d.wav", part);
        for (int i = 0; i < kNumParameters; ++i)
            target.hostValues[static_cast<std::size_t>(i)] = 0.01f + 0.005f * static_cast<float>(i);
        // The arguments are parameter, pattern, step and value. They match the "28 7 0 0.250000"
        // line the save writes to the .pcf.
        SetAutomation(engine.Automation, 28, kSavedPattern, 0, 0.25f);
        SetAutomation(engine.Automation, 34, kSavedPattern, 5, 0.75f);
        // This entry in pattern 2 lets later cases show that opening pattern 7 leaves other
        // patterns' automation alone.
        SetAutomation(engine.Automation, 6, 2, 3, 0.5f); // another pattern's entry
    }

    std::string Path(const std::string& relative) const { return folder.Path() + "/" + relative; }

    /** Number of used entries of `pattern` in the table. */
    int AutomationCount(int pattern) const
    {
        int count = 0;
        // Only slots below count with a parameter of 0 or more are counted, so cleared slots are
        // skipped.
        for (int i = 0; i < engine.Automation.count; ++i)
            if (engine.Automation.entries[i].parameter >= 0 && engine.Automation.entries[i].pattern == pattern)
                ++count;
        return count;
    }
};

/** Everything a patch operation may change, for before/after comparison. */
struct Snapshot
{
    explicit Snapshot(const EnginePatchTarget& target)
    {
        const Synth808& e = *target.engine;
        // Whole arrays are copied as raw bytes, so any change in any pattern, slot or path shows
        // up, not only changes to pattern 7.
        Append(&e.PatternStore, sizeof(e.PatternStore));
        Append(&e.Automation, sizeof(e.Automation));
        Append(&e.KitPaths, sizeof(e.KitPaths));
        Append(&e.PatternParameters, sizeof(e.PatternParameters));
        for (const ParameterSlot& slot : e.Parameters)
            Append(&slot.target, sizeof(slot.target));
        Append(target.hostValues.data(), sizeof(float) * target.hostValues.size());
        for (const std::string& name : target.patternNames)
            bytes.insert(bytes.end(), name.begin(), name.end());
        // Kit loads are kept apart from the bytes, so an open that loaded a kit without changing
        // any path still counts as a change.
        kitLoads = target.kitLoads;
    }

    bool operator==(const Snapshot& other) const { return bytes == other.bytes && kitLoads == other.kitLoads; }

    std::vector<uint8_t> bytes;
    int kitLoads = 0;

private:
    void Append(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

struct PatchCase
{
    const char* name;
    std::function<void(PatchWorld&)> run;
};

} // namespace

TEST(PatchFiles, BaseNameIsCutAtTheExtensionAtTheEndOnly)
{
    EXPECT_EQ(PatchBaseName("/music/song.vtx", ".vtx"), "/music/song");
    EXPECT_EQ(PatchBaseName("/music/SONG.VTX", ".vtx"), "/music/SONG");
    EXPECT_EQ(PatchBaseName("/music/old.vtx/song.vtx", ".vtx"), "/music/old.vtx/song");
    EXPECT_EQ(PatchBaseName("/music/old.vtx/song", ".vtx"), "/music/old.vtx/song");
    EXPECT_EQ(PatchBaseName("/music/song.vtx.bak", ".vtx"), "/music/song.vtx.bak");
    EXPECT_EQ(PatchBaseName("C:\\Kits\\808.pcm", ".pcm"), "C:\\Kits\\808");
    EXPECT_EQ(PatchBaseName("", ".vtx"), "");
}

TEST(PatchFiles, SavesAndOpensAsThePatchRulesSay)
{
    const PatchCase cases[] = {
        { "saving to song.vtx writes song.vtx, song.vtp, song.pcm and song.pcf",
          [](PatchWorld& w) {
              // SavePatch returns true only when all four member files were written.
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              for (const char* member : { "song.vtx", "song.vtp", "song.pcm", "song.pcf" })
                  EXPECT_TRUE(fs::is_regular_file(w.Path(member))) << member;
              // A successful save records the full path of the .vtx as the current pattern's name.
              EXPECT_EQ(w.target.patternNames[PatchWorld::kSavedPattern], w.Path("song.vtx"));
              EXPECT_EQ(ReadWholeFile(w.Path("song.pcf")),
                        test::WithPlatformLineEnds("2\n28 7 0 0.250000\n34 7 5 0.750000\n"));
              EXPECT_EQ(ReadWholeFile(w.Path("song.pcm"))
                            .rfind(test::WithPlatformLineEnds("\"Kits/Set B/0.wav\"\n\"Kits/Set B/1.wav\"\n"), 0),
                        0u);
          } },
        { "a pattern without automation (cleared) saves a .pcf holding the single line 0",
          [](PatchWorld& w) {
              // With no automation in the pattern, the .pcf still exists and holds just the count
              // 0.
              ClearPatternAutomation(w.engine.Automation, PatchWorld::kSavedPattern);
              ASSERT_TRUE(SavePatch(w.Path("quiet.vtx"), w.target));
              EXPECT_EQ(ReadWholeFile(w.Path("quiet.pcf")), test::WithPlatformLineEnds("0\n"));
          } },
        { "opening restores steps, kit, automation and every parameter but the master volume",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              const Snapshot saved(w.target);
              const PatternRecord savedRecord = w.engine.PatternStore[PatchWorld::kSavedPattern];
              const ParameterValues savedValues = w.target.hostValues;

              // Every saved part is changed before the open: steps reset, one kit path replaced,
              // all host values set to 0.9, and the automation replaced.
              InitPattern(w.engine.PatternStore[PatchWorld::kSavedPattern]);
              std::strcpy(w.engine.KitPaths[PatchWorld::kSavedPattern][3], "other.wav");
              for (float& value : w.target.hostValues)
                  value = 0.9f;
              ClearPatternAutomation(w.engine.Automation, PatchWorld::kSavedPattern);
              SetAutomation(w.engine.Automation, 50, PatchWorld::kSavedPattern, 9, 0.1f);

              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_EQ(
                  std::memcmp(&w.engine.PatternStore[PatchWorld::kSavedPattern], &savedRecord, sizeof(PatternRecord)),
                  0);
              EXPECT_STREQ(w.engine.KitPaths[PatchWorld::kSavedPattern][3], "Kits/Set B/3.wav");
              // The master volume keeps the 0.9 set before the open, while every other parameter
              // returns to its saved value.
              for (int i = 0; i < kNumParameters; ++i)
                  EXPECT_NEAR(w.target.hostValues[static_cast<std::size_t>(i)],
                              i == ParamMasterVolume ? 0.9f : savedValues[static_cast<std::size_t>(i)], 1e-7)
                      << i;
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 28, PatchWorld::kSavedPattern, 0), 0.25f);
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 34, PatchWorld::kSavedPattern, 5), 0.75f);
              // Entry 50, added after the save, is gone: opening replaces the current pattern's
              // automation instead of merging with it.
              EXPECT_EQ(GetAutomation(w.engine.Automation, 50, PatchWorld::kSavedPattern, 9), kNoAutomation);
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 6, 2, 3), 0.5f);
              // The kit is loaded exactly once per open.
              EXPECT_EQ(w.target.kitLoads, 1);
          } },
        { "a missing .pcf removes the current pattern's automation and no other",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              // Without a .pcf, the open still succeeds, and pattern 7's automation is cleared.
              fs::remove(w.Path("song.pcf"));
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_EQ(w.AutomationCount(PatchWorld::kSavedPattern), 0);
              EXPECT_EQ(w.AutomationCount(2), 1);
          } },
        { "automation saved from pattern 7 and opened while pattern 3 is current lands in pattern 3",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              // Queuing pattern 3 makes it the target of the open. The pattern number stored in
              // each .pcf line is ignored.
              w.engine.QueuePattern(3);
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 28, 3, 0), 0.25f);
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 34, 3, 5), 0.75f);
              EXPECT_EQ(w.AutomationCount(3), 2);
              // Copying into pattern 3 does not remove pattern 7's own two entries.
              EXPECT_EQ(w.AutomationCount(PatchWorld::kSavedPattern), 2); // the source is untouched
              EXPECT_EQ(w.target.patternNames[3], w.Path("song.vtx"));
          } },
        { "a .pcf announcing 10 entries but holding 4 lines loads 4",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              // The count says 10, but reading stops at the end of the file after four entries.
              w.folder.Write("song.pcf", "10\n1 7 0 0.1\n2 7 1 0.2\n3 7 2 0.3\n4 7 3 0.4\n");
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_EQ(w.AutomationCount(PatchWorld::kSavedPattern), 4);
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 4, PatchWorld::kSavedPattern, 3), 0.4f);
          } },
        { "a malformed automation line is skipped, the others kept",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              // Of the four lines, one has no value, one names parameter 999 and one names step
              // 40. Only "4 7 3 0.4" is kept.
              w.folder.Write("song.pcf", "4\n1 7 0\n999 7 1 0.2\n3 7 40 0.3\n4 7 3 0.4\n");
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_EQ(w.AutomationCount(PatchWorld::kSavedPattern), 1);
              EXPECT_FLOAT_EQ(GetAutomation(w.engine.Automation, 4, PatchWorld::kSavedPattern, 3), 0.4f);
          } },
        { "with the table full and none free every line is dropped",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              ClearAutomationTable(w.engine.Automation);
              // Fills the table to capacity. Each (parameter, step) pair is used once per pattern,
              // starting at pattern 1; for example, i = kNumParameters gives parameter 0, pattern
              // 1, step 1.
              for (int i = 0; i < kAutomationCapacity; ++i)
                  SetAutomation(w.engine.Automation, i % kNumParameters, 1 + i / (kNumParameters * kMaxSteps),
                                (i / kNumParameters) % kMaxSteps, 0.5f);
              ASSERT_EQ(w.engine.Automation.count, kAutomationCapacity);
              const AutomationTable full = w.engine.Automation;
              w.engine.QueuePattern(100);
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_EQ(w.AutomationCount(100), 0);
              // The full table is unchanged byte for byte: no entry is removed to make room for
              // the file's lines.
              EXPECT_EQ(std::memcmp(&w.engine.Automation, &full, sizeof(full)), 0);
          } },
        { "loading a kit changes neither the steps nor the automation of the current pattern",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              // Steps, automation, one kit path and two host values are changed after the save, to
              // see which of them a kit load restores.
              ClearPatternSteps(w.engine.PatternStore[PatchWorld::kSavedPattern]);
              SetAutomation(w.engine.Automation, 90, PatchWorld::kSavedPattern, 30, 0.6f);
              std::strcpy(w.engine.KitPaths[PatchWorld::kSavedPattern][0], "other.wav");
              w.target.hostValues[6] = 0.9f;
              w.target.hostValues[ParamMasterVolume] = 0.9f;
              const PatternRecord steps = w.engine.PatternStore[PatchWorld::kSavedPattern];
              const AutomationTable automation = w.engine.Automation;

              // LoadKitAndParameters takes the .pcm and reads the .vtp with the same base name.
              ASSERT_TRUE(LoadKitAndParameters(w.Path("song.pcm"), w.target));
              EXPECT_EQ(std::memcmp(&w.engine.PatternStore[PatchWorld::kSavedPattern], &steps, sizeof(steps)), 0);
              EXPECT_EQ(std::memcmp(&w.engine.Automation, &automation, sizeof(automation)), 0);
              EXPECT_STREQ(w.engine.KitPaths[PatchWorld::kSavedPattern][0], "Kits/Set B/0.wav");
              // Parameter 6 is restored to its saved 0.01+0.005*6 = 0.04.
              EXPECT_NEAR(w.target.hostValues[6], 0.01f + 0.005f * 6, 1e-7);
              EXPECT_EQ(w.target.hostValues[ParamMasterVolume], 0.9f);
              // Loading a kit does not rename the pattern.
              EXPECT_EQ(w.target.patternNames[PatchWorld::kSavedPattern], w.Path("song.vtx"));
          } },
        { "a path without .vtx is itself the pattern file; the others append their extension",
          [](PatchWorld& w) {
              // A path without .vtx gets .vtx added like the other members. No file named plainly
              // "take" is written.
              ASSERT_TRUE(SavePatch(w.Path("take"), w.target));
              for (const char* member : { "take.vtx", "take.vtp", "take.pcm", "take.pcf" })
                  EXPECT_TRUE(fs::is_regular_file(w.Path(member))) << member;
              EXPECT_FALSE(fs::exists(w.Path("take")));
              // Opening the plain path "take" reads that file itself as the pattern file, and
              // finds the other members by adding their extensions to "take".
              fs::copy_file(w.Path("take.vtx"), w.Path("take"));
              w.engine.QueuePattern(4);
              ASSERT_TRUE(OpenPatch(w.Path("take"), w.target));
              EXPECT_EQ(w.engine.PatternStore[4].length, 12);
              EXPECT_STREQ(w.engine.KitPaths[4][10], "Kits/Set B/10.wav");
              EXPECT_EQ(w.AutomationCount(4), 2);
          } },
        { "a .vtx inside a folder name is not the extension",
          [](PatchWorld& w) {
              // The ".vtx" in the folder name is not cut off, so members go next to song.vtx and
              // not beside the folder.
              fs::create_directories(w.Path("old.vtx"));
              ASSERT_TRUE(SavePatch(w.Path("old.vtx/song.vtx"), w.target));
              EXPECT_TRUE(fs::is_regular_file(w.Path("old.vtx/song.vtp")));
              EXPECT_FALSE(fs::exists(w.Path("old.vtp")));
              ASSERT_TRUE(OpenPatch(w.Path("old.vtx/song.vtx"), w.target));
          } },
        { "the extension in capitals names the same patch",
          [](PatchWorld& w) {
              // The extension is matched without regard to letter case. The base name is LOUD, and
              // the members get lower-case extensions.
              ASSERT_TRUE(SavePatch(w.Path("LOUD.VTX"), w.target));
              EXPECT_TRUE(fs::is_regular_file(w.Path("LOUD.vtp")));
              EXPECT_FALSE(fs::exists(w.Path("LOUD.VTX.vtp")));
          } },
        { "missing kit and parameter files keep the kit and reset the parameters",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              fs::remove(w.Path("song.pcm"));
              fs::remove(w.Path("song.vtp"));
              // This kit path is changed after the save. With the .pcm gone, it must still hold
              // "kept.wav" after the open.
              std::strcpy(w.engine.KitPaths[PatchWorld::kSavedPattern][2], "kept.wav");
              w.target.hostValues[ParamMasterVolume] = 0.2f;
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_STREQ(w.engine.KitPaths[PatchWorld::kSavedPattern][2], "kept.wav");
              // No kit is loaded when the .pcm is missing.
              EXPECT_EQ(w.target.kitLoads, 0);
              // With the .vtp gone, every parameter but the master volume goes back to its initial
              // value instead of keeping the value it had before the open.
              for (int i = 0; i < kNumParameters; ++i)
                  EXPECT_EQ(w.target.hostValues[static_cast<std::size_t>(i)],
                            i == ParamMasterVolume ? 0.2f : kInitialParameterValues[static_cast<std::size_t>(i)])
                      << i;
          } },
        { "a parameter file of junk resets the parameters and sets nothing",
          [](PatchWorld& w) {
              ASSERT_TRUE(SavePatch(w.Path("song.vtx"), w.target));
              // Twelve bytes that include a lone quote and a NUL. No entry is parsed, the open
              // still succeeds, and the parameters are reset.
              w.folder.Write("song.vtp", std::string("\x01\x02\"\xff\x00garbage", 12));
              ASSERT_TRUE(OpenPatch(w.Path("song.vtx"), w.target));
              EXPECT_EQ(w.target.hostValues[6], kInitialParameterValues[6]);
          } },
    };
    for (const PatchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh world, so no case sees files or engine state left by another.
        PatchWorld world;
        c.run(world);
    }
}

TEST(PatchFiles, APatchThatCannotBeReadChangesNothing)
{
    const struct
    {
        const char* name;
        const char* chosen; // the path handed to OpenPatch, relative to the folder
        const char* vtx;    // contents of that file, or nullptr for none
    } cases[] = {
        { "no such file", "gone.vtx", nullptr },
        { "a folder", "folder.vtx", nullptr },
        { "an empty pattern file", "empty.vtx", "" },
        { "a pattern file of text", "text.vtx", "this is no pattern\n" },
        { "a pattern file of binary junk", "junk.vtx", "\x7f\x45\x4c\x46\x02\x01" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PatchWorld w;
        // This folder is what the "a folder" case opens. In the other cases it is not used.
        fs::create_directories(w.Path("folder.vtx"));
        // Copies the other members to the chosen base name, so only the pattern file can make the
        // open fail.
        const std::string base = PatchBaseName(c.chosen, ".vtx");
        // The other members are there and readable: only the pattern file is at fault.
        ASSERT_TRUE(SavePatch(w.Path("source.vtx"), w.target));
        for (const char* extension : { ".vtp", ".pcm", ".pcf" })
            fs::copy_file(w.Path(std::string("source") + extension), w.Path(base + extension),
                          fs::copy_options::overwrite_existing);
        if (c.vtx != nullptr)
            w.folder.Write(c.chosen, c.vtx);

        const Snapshot before(w.target);
        EXPECT_FALSE(OpenPatch(w.Path(c.chosen), w.target));
        // A failed open changes no byte of the snapshot and loads no kit.
        EXPECT_TRUE(Snapshot(w.target) == before);
    }

    // A kit load whose kit file is missing or not a kit changes nothing either, even with its
    // parameter file present.
    for (const char* kit : { "nokit.pcm", "junkkit.pcm" })
    {
        SCOPED_TRACE(kit);
        PatchWorld w;
        ASSERT_TRUE(SavePatch(w.Path("source.vtx"), w.target));
        // The parameter file sits beside the kit name, so a change would show if parameters were
        // applied despite the failed kit.
        fs::copy_file(w.Path("source.vtp"), w.Path(PatchBaseName(kit, ".pcm") + ".vtp"));
        // nokit.pcm is never written, so that case tests a missing kit file.
        if (std::string(kit) == "junkkit.pcm")
            w.folder.Write(kit, "no quotes at all\n");
        const Snapshot before(w.target);
        EXPECT_FALSE(LoadKitAndParameters(w.Path(kit), w.target));
        EXPECT_TRUE(Snapshot(w.target) == before);
    }
}

TEST(PatchFiles, SavingReportsFailureWhenAnyMemberCannotBeWritten)
{
    for (const char* blocked : { ".vtx", ".vtp", ".pcm", ".pcf" })
    {
        SCOPED_TRACE(blocked);
        PatchWorld w;
        // A folder in the place of one member makes only that member's write fail.
        fs::create_directories(w.Path(std::string("song") + blocked)); // a folder where the file goes
        EXPECT_FALSE(SavePatch(w.Path("song.vtx"), w.target));
        // The other members are still written.
        for (const char* member : { ".vtx", ".vtp", ".pcm", ".pcf" })
            if (std::string(member) != blocked)
                EXPECT_TRUE(fs::is_regular_file(w.Path(std::string("song") + member))) << member;
        // The pattern takes the name only when its own file was written.
        EXPECT_EQ(w.target.patternNames[PatchWorld::kSavedPattern].empty(), std::string(blocked) == ".vtx");
    }

    PatchWorld w;
    // A quote in a kit path makes the .pcm unwritable, so the save reports failure.
    std::strcpy(w.engine.KitPaths[PatchWorld::kSavedPattern][5], "quote\"d.wav");
    EXPECT_FALSE(SavePatch(w.Path("song.vtx"), w.target));
    // No .pcm is created at all, not even a partial one.
    EXPECT_FALSE(fs::exists(w.Path("song.pcm")));
    // A target folder that does not exist makes the save report failure.
    EXPECT_FALSE(SavePatch(w.Path("no/such/folder/song.vtx"), w.target));
}
