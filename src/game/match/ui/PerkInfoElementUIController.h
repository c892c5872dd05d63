#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;

/// The value in one row of the info panel for a perk, an ability or a status.
class PerkInfoElementUIController : public PCGBehaviour {
public:
    /// Percent takes a fraction; both durations take seconds.
    enum class DisplayType { Normal, Percent, Seconds, Milliseconds };

    Ref<Label> valueText;
    DisplayType displayType = DisplayType::Normal;

    void Initialize(float value);

private:
    std::string Format(float value) const;
};

}  // namespace vm
