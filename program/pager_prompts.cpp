// The answers to the pager's More prompt.
#include "program/pager_prompts.h"

namespace tv {

MoreAnswer MoreAnswerFor(std::uint16_t key) {
    switch (key) {
        case 'S':
        case 's':
            return MoreAnswer::Stop;
        case 'N':
        case 'n':
            return MoreAnswer::NonStop;
        default:
            return MoreAnswer::Continue;
    }
}

}  // namespace tv
