/*
 * Makes one label per design, in the order given, each handed to parent to destroy.
 */
#include "platform/Controls.h"

void CreateLabels(TWinControl* parent, std::span<const TLabelDesign> designs) {
    for (const TLabelDesign& design : designs) {
        Make<TLabel>(parent, design.Name, design.Caption, design.Position, design.Font);
    }
}
