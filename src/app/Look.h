#pragma once

#include "platform/Graphics.h"

// What the program's three windows share of their look beside the platform's colours: the blues
// of headings and field labels, and the fonts and notice line that recur in every window.

inline constexpr TColor LightBlue{62, 168, 255};
inline constexpr TColor PaleBlue{128, 198, 255};

inline constexpr TFont HeadingFont{19, true, LightBlue};
inline constexpr TFont SectionFont{11, true, PaleBlue};
inline constexpr TFont VersionFont{13, false, clWhite};
inline constexpr TFont FieldLabelFont{13, false, PaleBlue};
// Below the smallest size of the face: it shows at that size.
inline constexpr TFont NoticeFont{5, false, clWhite};

inline constexpr char NoticeText[] = "Šířeno zdarma pod licencí MIT.";
inline constexpr char VersionText[] = "Verze 0.7";
inline constexpr char DateText[] = "1.8.2011";
inline constexpr char LogoResource[] = "logo.jpg";
