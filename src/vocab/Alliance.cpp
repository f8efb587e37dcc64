/*
 * Turns a colour into its fixed English name.
 */
#include "vocab/Alliance.h"

namespace PlayScene {

const char* AllianceName(Alliance alliance) {
    switch (alliance) {
        case Alliance::Red:
            return "Red";
        case Alliance::Blue:
            return "Blue";
        case Alliance::Green:
            return "Green";
        case Alliance::Yellow:
            return "Yellow";
        case Alliance::Purple:
            return "Purple";
        case Alliance::Turquoise:
            return "Turquoise";
        case Alliance::Neutral:
            return "Neutral";
    }
    // Reached by a value cast from outside the enum, such as 7; without a default, compilers can
    // warn of an enumerator left out above.
    return nullptr;
}

}  // namespace PlayScene
