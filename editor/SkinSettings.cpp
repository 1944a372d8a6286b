/*
 * Gives the process one SkinSettings, created on first call, and cuts extensions: "My.Skin.ini"
 * becomes "My.Skin".
 */
#include "editor/SkinSettings.h"

namespace vantrix
{

SkinSettings& ProcessSkinSettings()
{
    static SkinSettings settings;
    return settings;
}

std::string SkinDisplayNameOf(const std::string& skinFileName)
{
    const std::size_t dot = skinFileName.rfind('.');
    return dot == std::string::npos ? skinFileName : skinFileName.substr(0, dot);
}

} // namespace vantrix
