// How the program's questions are answered.
#include "program/questions.h"

namespace tv {

std::optional<bool> YesOrNo(std::uint16_t key) {
    if (key == 'y' || key == 'Y') return true;
    if (key == 'n' || key == 'N') return false;
    return std::nullopt;
}

}  // namespace tv
