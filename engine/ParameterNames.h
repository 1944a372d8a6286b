#pragma once

namespace vantrix
{

/** The engine's own display name of parameter `index` (0..165), as the LCD line and the
    automation menus show it. Unnamed indices and indices outside 0..165 give "" (never null).

    These names are the engine's and differ in places from the host parameter names: index 19
    belongs to the CP part although it reads "HC/MA level", and 111/112 belong to the MT and HT
    parts although they read "HT length" and "HC length". They are kept as users know them.

    Thread: any; the table is constant. */
const char* ParameterDisplayName(int index) noexcept;

} // namespace vantrix
