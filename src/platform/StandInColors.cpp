#include "platform/Graphics.h"

// Stand-ins for the Windows system colours of the same names, as a classic desktop shows them, for
// the backends whose toolkit has no such colours.
const TColor clWindowFrame{100, 100, 100};
const TColor clMenuHighlight{51, 153, 255};
