// The application record: its nineteen fields in the configuration file's order,
// the shade-mask defaults, and the reader and writer of TANVERON.CFG (a box of
// eleven header lines, one line per field, a closing line of asterisks).
#include "record/app_record.h"

#include "record/app.h"

namespace tv {

namespace {

constexpr const char* kConfigName = "Tanveron.CFG";
constexpr int kHeaderLines = 11;
constexpr std::size_t kSpareIndex = 16;  // line 28 is always written empty

std::string Shades(std::size_t count) { return std::string(count, '\xB1'); }

const std::string& BorderLine() {
    static const std::string line(78, '*');
    return line;
}

std::string BoxLine(const std::string& text) {
    std::string line = "*" + text;
    line.resize(77, ' ');
    return line + "*";
}

const std::array<std::string, kHeaderLines>& HeaderLines() {
    static const std::array<std::string, kHeaderLines> lines = {
        BorderLine(),
        BoxLine(""),
        BoxLine("      Tanveron Application Information supplied by TANVERON.EXE v1.04"),
        BoxLine(""),
        BoxLine(" Please forward this information (file) to the Tanveron Admin Staff or"),
        BoxLine(" excite your modem with a call to Lanternfield where you may attach this"),
        BoxLine(" file to a message TO: RB Tolvane."),
        BoxLine(""),
        BoxLine(" Thank you very much for your interest in Tanveron(tm)."),
        BoxLine(""),
        BorderLine(),
    };
    return lines;
}

void ShowReadError(App& app) {
    Screen& s = app.screen;
    s.SetColour(12, 0);
    s.Locate(16, 12);
    s.PrintText("Error reading TANVERON.CFG - Restoring default values.");
    s.PrintRaw("\r\n");
    s.ResetColour();
    s.Delay(55);
}

// Printed where the notice left the cursor, in the notice's colours.
void ShowWriteError(App& app) {
    Screen& s = app.screen;
    s.PrintText("Error writing TANVERON.CFG");
    s.PrintRaw("\r\n");
    s.ResetColour();
}

void DrawWritingNotice(App& app) {
    Screen& s = app.screen;
    s.DrawBox(1, 10, 1, 3, 24, 26, 5);
    s.FillRect(8, 0, "\xB0", 3, 2, 50, 6);
    s.FillRect(8, 0, "\xB0", 1, 24, 28, 8);
    s.SetColour(15, 1);
    s.Locate(28, 6);
    s.PrintText("Writing TANVERON.CFG");
    s.PrintRaw("\r\n");
    s.ResetColour();
}

// The 31 lines; the field values go to the file exactly as they stand, so that
// every answer reads back as it was typed.
void WriteAllLines(App& app, TextFile& file) {
    for (const std::string& line : HeaderLines()) WriteLine(app.env, file, line, kWriteLineMax);
    const auto fields = app.record.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        WriteLineAsTyped(file, i == kSpareIndex ? std::string() : *fields[i], kWriteLineMax);
    WriteLine(app.env, file, BorderLine(), kWriteLineMax);
}

}  // namespace

std::array<std::string*, 19> AppRecord::Fields() {
    return {&SysopName, &VoicePhone, &BirthDate,    &StreetAddress, &City,        &State,     &ZipCode,
            &BbsName,   &BbsPhone,   &ModemSpeed,   &Verification,  &Access,      &QwkId,     &OnlineSince,
            &UserCount, &HubSystem,  &Spare,        &Features1,     &Features2};
}

void LoadDefaults(AppRecord& record) {
    const std::string phone = Shades(3) + "-" + Shades(3) + "-" + Shades(4);
    const std::string date = Shades(2) + "/" + Shades(2) + "/" + Shades(2);
    record.SysopName = Shades(17);
    record.VoicePhone = phone;
    record.BirthDate = date;
    record.StreetAddress = Shades(25);
    record.City = Shades(15);
    record.State = Shades(2);
    record.ZipCode = Shades(5) + "-" + Shades(4);
    record.BbsName = Shades(21);
    record.BbsPhone = phone;
    record.ModemSpeed = Shades(2);
    record.Verification = Shades(3);
    record.Access = Shades(2);
    record.QwkId = Shades(8);
    record.OnlineSince = date;
    record.UserCount = Shades(4);
    record.HubSystem = Shades(19);
    record.Spare.clear();
    record.Features1 = Shades(54);
    record.Features2 = Shades(54);
}

// Lines 12 to 30 of whatever text file bears the name; the header and the
// closing line are read past unexamined and nothing after line 31 is read.
void LoadConfig(App& app) {
    app.ConfigName = kConfigName;
    if (!FileExists(app.env, app.ConfigName)) return;
    TextFile& file = app.ConfigFile;
    if (!OpenTextFile(app.env, file, app.ConfigName, "r")) {
        ShowReadError(app);
        return;
    }
    std::string skipped;
    for (int i = 0; i < kHeaderLines; ++i) ReadLine(file, skipped);
    for (std::string* field : app.record.Fields()) ReadLine(file, *field);
    ReadLine(file, skipped);
    CloseTextFile(file);
}

bool WriteConfig(App& app) {
    if (app.ConfigName.empty()) app.ConfigName = kConfigName;
    app.SavedScreen = app.screen.SaveScreen();
    DrawWritingNotice(app);
    TextFile& file = app.ConfigFile;
    if (!OpenTextFile(app.env, file, app.ConfigName, "w")) {
        ShowWriteError(app);
        return false;
    }
    WriteAllLines(app, file);
    if (!CloseTextFile(file)) {
        ShowWriteError(app);
        return false;
    }
    app.screen.Delay(5);
    return true;
}

}  // namespace tv
