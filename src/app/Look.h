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

// The version the windows show is the project's (0.7, from project() in CMakeLists.txt, as
// SUMAREL_VERSION). The version block of the Windows program file (resources/sumarel.rc) holds
// 0.5.0.0: the two differ on purpose and neither follows the other.
inline constexpr char CaptionText[] = "Sumarel v" SUMAREL_VERSION;
inline constexpr char VersionText[] = "Verze " SUMAREL_VERSION;

inline constexpr char NoticeText[] = "Šířeno zdarma pod licencí MIT.";
inline constexpr char DateText[] = "1.8.2011";
inline constexpr char LogoResource[] = "logo.jpg";
