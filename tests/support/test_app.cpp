// Helpers for screen tests.
#include "tests/support/test_app.h"

namespace tv::test {

std::string TestApp::Text(int column, int row, int width) const {
    std::string s;
    for (int c = column; c < column + width && c <= kColumns; ++c) s.push_back(static_cast<char>(Char(c, row)));
    return s;
}

std::string TestApp::Row(int row) const { return Text(1, row, kColumns); }

std::string TestApp::Dump() const {
    std::string s;
    for (int r = 1; r <= Grid().rows; ++r) s += Row(r) + "\n";
    return s;
}

}  // namespace tv::test
