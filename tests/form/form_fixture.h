// Shared by the form tests: a program with the default record on a shaded
// background, and key scripts written as text runs and single key codes.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "record/app_record.h"
#include "tests/support/keys.h"
#include "tests/support/test_app.h"

namespace tv::test {

struct FormApp : TestApp {
    FormApp() {
        LoadDefaults(record);
        ui.screen.ClearScreen(test::Pc(7, 0));
        ui.screen.FillRect({1, 4, 80, 21}, "\xB1", test::Pc(7, 0));
    }
    void Script(const Keys& keys) {
        for (std::uint16_t c : keys.codes) input.Key(c);
    }
    // The record's fields, for comparing whole records.
    std::vector<std::string> Fields() {
        std::vector<std::string> v;
        for (std::string* f : record.Fields()) v.push_back(*f);
        return v;
    }

    AppRecord record;
};

}  // namespace tv::test
