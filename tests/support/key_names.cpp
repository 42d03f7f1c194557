// Readable names of DOS key codes, for test failure messages.
#include "tests/support/key_names.h"

#include <cstdio>

#include "platform/term/key_decoder.h"

namespace tv::test {

std::string KeyName(std::uint16_t code) {
    struct Named {
        std::uint16_t code;
        const char* name;
    };
    // clang-format off
    static const Named kNames[] = {
        {keys::kUp, "Up"},         {keys::kDown, "Down"},       {keys::kLeft, "Left"},     {keys::kRight, "Right"},
        {keys::kHome, "Home"},     {keys::kEnd, "End"},         {keys::kPageUp, "PgUp"},   {keys::kPageDown, "PgDn"},
        {keys::kInsert, "Ins"},    {keys::kDelete, "Del"},      {keys::kShiftTab, "Shift-Tab"},
        {keys::kEscape, "Esc"},    {keys::kEnter, "Enter"},     {keys::kBackspace, "Backspace"},
        {keys::kTab, "Tab"},       {keys::kF11, "F11"},         {keys::kF12, "F12"},
    };
    // clang-format on
    for (const Named& n : kNames)
        if (n.code == code) return n.name;
    if (code >= 0x3B00 && code <= 0x4400 && (code & 0xFF) == 0) return "F" + std::to_string((code >> 8) - 0x3A);
    char buffer[16];
    if (code >= 0x20 && code < 0x7F) std::snprintf(buffer, sizeof buffer, "'%c'", static_cast<char>(code));
    else std::snprintf(buffer, sizeof buffer, "0x%04X", code);
    return buffer;
}

}  // namespace tv::test
