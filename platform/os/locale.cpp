// The locale's character set, asked of the host's locale database.
#include "platform/os/locale.h"

#include <langinfo.h>
#include <locale.h>

#include "platform/charset/printed_text.h"
#include "platform/charset/text_profile.h"

namespace tv {

std::string LocaleCodeset(const Environment& env) {
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = env.Get(variable).value_or("");
        if (!name.empty()) break;
    }
    if (name.empty()) name = "C";
    const char* current = setlocale(LC_CTYPE, nullptr);
    std::string previous = current ? current : "C";
    std::string codeset;
    if (setlocale(LC_CTYPE, name.c_str()) != nullptr) {
        codeset = nl_langinfo(CODESET);
    } else if (auto dot = name.find('.'); dot != std::string::npos) {
        codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    }
    setlocale(LC_CTYPE, previous.c_str());
    return codeset;
}

OutputProfile LocaleTextProfile(const Environment& env) {
    return TextProfile(env.Get("TERM").value_or(""), LocaleCodeset(env));
}

std::string PrintableName(std::string_view utf8) {
    return PrintableText(utf8, LocaleTextProfile(Environment::FromProcess(0, nullptr)));
}

}  // namespace tv
