#include "platform/Controls.h"

void CreateLabels(TWinControl* parent, std::span<const TLabelDesign> designs) {
    for (const TLabelDesign& design : designs) {
        auto* label = new TLabel(parent, design.Name, design.Caption, design.Position);
        SetFont(*label, design.Font);
    }
}
