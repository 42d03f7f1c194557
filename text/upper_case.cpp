// Upper-casing: only the 26 letters change, so a percent sign, a tilde or a
// colour tag in an answer stays as typed.
#include "text/upper_case.h"

#include "text/text_limits.h"

namespace tv {

std::string UpperCase(std::string_view text) {
    std::string result(text.substr(0, kLineMax));
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    }
    return result;
}

}  // namespace tv
