// vantrix_soundgen: synthesises the instrument's built-in tables and sample banks.
//
//   vantrix_soundgen --tables DIR
//       writes DIR/SoundTables.h and DIR/SoundTables.cpp with every table sound as a const float
//       array (the build compiles them into vantrix_generated_tables).
//   vantrix_soundgen --wav DIR [--group NAME] [--bits 16|24] [--sound NAME]...
//       writes sounds as PCM files: the bank sounds of the group (all groups by default), or
//       exactly the sounds named, by registry name or file name (of any kind, e.g. to listen to a
//       table). A bank recording goes to DIR/<its exact file name> (WAV, or AIFF for ".aif"),
//       mono or stereo as it was made; any other sound to DIR/<name>.wav.
//   vantrix_soundgen --list
//       prints every sound with its group and kind.
//
// Files whose content is unchanged are not rewritten. Exit status 0 on success, 1 on any failure.

#include "soundgen/FileOutput.h"
#include "soundgen/SoundCheck.h"
#include "soundgen/SoundFile.h"
#include "soundgen/SoundRegistry.h"
#include "soundgen/TableSourceWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace vantrix::soundgen;

constexpr const char* kTableHeaderName = "SoundTables.h";
constexpr const char* kTableSourceName = "SoundTables.cpp";
constexpr int kDefaultWavBits = 24;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vantrix_soundgen: %s\n", message.c_str());
    return 1;
}

bool Render(const std::vector<const SoundRecipe*>& recipes, std::vector<RenderedSound>& rendered, std::string& error)
{
    for (const SoundRecipe* recipe : recipes)
    {
        RenderedSound sound { recipe, recipe->synthesise() };
        error = CheckSound(*recipe, sound.samples);
        if (!error.empty())
            return false;
        rendered.push_back(std::move(sound));
    }
    return true;
}

bool MakeDirectory(const std::string& dir, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    if (code)
        error = "cannot create " + dir + ": " + code.message();
    return !code;
}

int WriteTables(const std::string& dir)
{
    std::vector<RenderedSound> rendered;
    std::string error;
    if (!Render(SelectSounds("all", SoundOutput::Table), rendered, error) || !MakeDirectory(dir, error))
        return Fail(error);

    const std::filesystem::path base(dir);
    if (!WriteFileIfChanged((base / kTableHeaderName).string(), TableHeaderText(rendered)))
        return Fail("cannot write " + (base / kTableHeaderName).string());
    if (!WriteFileIfChanged((base / kTableSourceName).string(), TableSourceText(rendered, kTableHeaderName)))
        return Fail("cannot write " + (base / kTableSourceName).string());
    return 0;
}

int WriteWavs(const std::string& dir, const std::string& group, int bits, const std::vector<std::string>& names)
{
    if (bits != 16 && bits != 24)
        return Fail("--bits must be 16 or 24");

    std::vector<const SoundRecipe*> recipes;
    if (names.empty())
        recipes = SelectSounds(group, SoundOutput::Wav);
    for (const std::string& name : names)
    {
        const SoundRecipe* recipe = FindSoundByNameOrFile(name);
        if (recipe == nullptr)
            return Fail("no sound called " + name);
        recipes.push_back(recipe);
    }

    std::vector<RenderedSound> rendered;
    std::string error;
    if (!Render(recipes, rendered, error) || !MakeDirectory(dir, error))
        return Fail(error);

    for (const RenderedSound& sound : rendered)
    {
        const std::string path = (std::filesystem::path(dir) / FileNameOf(*sound.recipe)).string();
        const std::vector<std::uint8_t> image = EncodeSoundFile(*sound.recipe, sound.samples, bits);
        if (image.empty())
            return Fail(std::string("cannot encode ") + sound.recipe->name);
        if (!WriteFileIfChanged(path, image))
            return Fail("cannot write " + path);
    }
    return 0;
}

int List()
{
    for (const SoundRecipe& recipe : AllSounds())
        std::printf("%-24s %-8s %-6s %s\n", recipe.name, recipe.group,
                    recipe.output == SoundOutput::Table ? "table" : "wav", recipe.description);
    return 0;
}

int Usage()
{
    return Fail(
        "usage: vantrix_soundgen --tables DIR | --wav DIR [--group NAME] [--bits 16|24] [--sound NAME]... | --list");
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage();

    if (args[0] == "--list" && args.size() == 1)
        return List();
    if (args[0] == "--tables" && args.size() == 2)
        return WriteTables(args[1]);
    if (args[0] == "--wav" && args.size() >= 2)
    {
        std::string group = "all";
        int bits = kDefaultWavBits;
        std::vector<std::string> names;
        for (std::size_t i = 2; i < args.size(); i += 2)
        {
            if (i + 1 >= args.size())
                return Usage();
            if (args[i] == "--group")
                group = args[i + 1];
            else if (args[i] == "--bits")
                bits = std::atoi(args[i + 1].c_str());
            else if (args[i] == "--sound")
                names.push_back(args[i + 1]);
            else
                return Usage();
        }
        return WriteWavs(args[1], group, bits, names);
    }
    return Usage();
}
