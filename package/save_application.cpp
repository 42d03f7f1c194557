// Saving the application: write TANVERON.CFG, copy it to the application file
// named after the QWK packet id, pack that with PKZIP or ARJ when one is on the
// PATH, and tell the operator which file to forward.
//
// The box says only what is so: the application file counts as made when it
// is a regular file of this folder holding exactly what TANVERON.CFG holds, and
// as packed when the archiver ended with status 0 and the archive, a regular
// file of this folder, holds it. A packet id that is not a DOS base name is
// never put into a command line, and the save's own command lines are run as
// they stand: an id is a name, not a text to expand.
#include "package/save_application.h"

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "dos/command.h"
#include "package/archive_contents.h"
#include "platform/ascii_case.h"
#include "platform/host_files.h"
#include "record/config_file.h"
#include "tui/boxes.h"
#include "tui/line_input.h"

namespace tv {

namespace {

constexpr int kTextColumn = 18;
constexpr Colours kNotice{Colour::Yellow, Colour::Red};
constexpr Rect kWritingBox{26, 5, 24, 3};
constexpr std::size_t kBaseNameMax = 8;

// The working values of one save.
struct SaveNames {
    std::string appFileName;
    std::string archiveName;
    std::string archiveCommand;
    std::string copyCommand;
    std::optional<ArchiveFormat> archiver;  // the archiver found, if any
};

// What the save made, as the box tells it.
enum class Outcome {
    Packed,     // the archive holds the application file
    Copied,     // no archiver: the application file is the file to forward
    NotPacked,  // the application file is made, the archive is not
    NotMade,    // there is no application file of this save
};

// The devices of DOS: a file cannot have one of these names, whatever its
// extension.
constexpr std::array<std::string_view, 12> kDeviceNames = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                           "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool IsNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_{}~`").find(c) != std::string_view::npos;
}

// The id names the application file and the archive, so it must be a DOS base
// name: 1 to 8 letters, digits and the punctuation a DOS file name may hold.
// That leaves out blanks, paths, redirections and the archivers' wildcards
// ("ARJ m [AB].ARJ [AB].APP" would move A.APP and B.APP of the folder into the
// archive), and with them the shade mask of an id never answered. Nor may it
// begin like an option ("-") or a list of files ("@" for PKZIP, "!" for ARJ).
bool IsDosBaseName(std::string_view id) {
    if (id.empty() || id.size() > kBaseNameMax) return false;
    if (std::string_view("-@!").find(id.front()) != std::string_view::npos) return false;
    for (char c : id)
        if (!IsNameCharacter(c)) return false;
    for (std::string_view device : kDeviceNames)
        if (EqualsIgnoringCase(id, device)) return false;
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// An entry of this folder that is a file itself, not a link, a folder or a device.
bool IsRegularEntry(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name the save may write: nothing of that name yet, or a regular file. A
// link, a folder or a device of that name is never written through or into.
bool MayWrite(std::string_view dosName) {
    const auto host = FindHostName(dosName);
    return !host || IsRegularEntry(*host);
}

bool HoldsExactly(std::string_view dosName, const std::string& contents) {
    const auto host = FindHostName(dosName);
    if (!host || !IsRegularEntry(*host)) return false;
    const auto bytes = ReadWholeFile(*host);
    return bytes && *bytes == contents;
}

// While the archiver runs, the files it creates get no permission that
// TANVERON.CFG does not have.
class NarrowedUmask {
public:
    explicit NarrowedUmask(mode_t fileMode) : previous_(::umask(0)) {
        ::umask(previous_ | (0666 & ~fileMode));
    }
    ~NarrowedUmask() { ::umask(previous_); }
    NarrowedUmask(const NarrowedUmask&) = delete;
    NarrowedUmask& operator=(const NarrowedUmask&) = delete;

private:
    mode_t previous_;
};

// The runner's messages, at the cursor as a command interpreter shows them.
void ShowMessage(Screen& screen, std::string_view message) {
    screen.PrintRaw(message);
    screen.PrintRaw("\r\n");
    screen.PresentIfDue();
}

bool FoundOnPath(Screen& screen, const Environment& env, std::string_view program) {
    const PathSearch search = FindOnPath(env, program);
    if (search.pathUnset) ShowMessage(screen, "Path not found.");
    return search.found;
}

void ChooseArchiver(Services& ui, const std::string& id, SaveNames& names) {
    if (FoundOnPath(ui.screen, ui.env, "PKZIP.EXE")) {
        names.archiver = ArchiveFormat::Zip;
        names.archiveName = id + ".ZIP";
        names.archiveCommand = "PKZIP -mex " + names.archiveName + " " + names.appFileName + " >NUL";
    } else if (FoundOnPath(ui.screen, ui.env, "ARJ.EXE")) {
        names.archiver = ArchiveFormat::Arj;
        names.archiveName = id + ".ARJ";
        names.archiveCommand = "ARJ m " + names.archiveName + " " + names.appFileName + " >NUL";
    }
}

// While a program runs, Ctrl+C is a key, not the end of the program.
class InterruptsCaught {
public:
    explicit InterruptsCaught(Keyboard& keyboard) : keyboard_(keyboard) { keyboard_.CatchInterrupt(true); }
    ~InterruptsCaught() { keyboard_.CatchInterrupt(false); }
    InterruptsCaught(const InterruptsCaught&) = delete;
    InterruptsCaught& operator=(const InterruptsCaught&) = delete;

private:
    Keyboard& keyboard_;
};

// Runs one of the save's command lines as it stands (it is not expanded: the
// fixed parts hold nothing the expansion would change, and the id must reach
// the program as it is). Esc or Ctrl+C ends a program it started.
CommandResult RunAndRedetect(Services& ui, const std::string& commandLine) {
    Screen& screen = ui.screen;
    CommandResult result;
    {
        const InterruptsCaught caught(ui.keyboard);
        result = RunParsedCommand(
            screen, ui.env, ParseCommandLine(commandLine),
            [&screen](CommandProblem problem, const ParsedCommand& command) {
                if (problem == CommandProblem::CannotRedirect) {
                    ShowMessage(screen, "Unable to redirect.");
                } else if (problem == CommandProblem::CannotRun) {
                    ShowMessage(screen, "Unable to run " + command.CommandLine());
                }
            },
            [&ui] { return ui.keyboard.CancelRequested(); });
    }
    screen.DetectDisplay();
    return result;
}

// The copy, checked: true when the application file now holds exactly what
// TANVERON.CFG holds.
bool MakeApplicationFile(Services& ui, const SaveNames& names, const std::string& config) {
    if (!MayWrite(names.appFileName)) return false;
    return RunAndRedetect(ui, names.copyCommand).Succeeded() && HoldsExactly(names.appFileName, config);
}

// The archiver, checked: true when it ended well and the archive holds the
// application file as it was made. A newly made archive is no more readable
// than TANVERON.CFG. Stopped with Esc or Ctrl+C, packing has failed.
bool PackApplicationFile(Services& ui, const SaveNames& names, const std::string& config, mode_t configMode) {
    if (!MayWrite(names.archiveName)) return false;
    const bool existed = FindHostName(names.archiveName).has_value();
    CommandResult run;
    {
        const NarrowedUmask narrowed(configMode);
        run = RunAndRedetect(ui, names.archiveCommand);
    }
    if (run.cancelled) ShowMessage(ui.screen, "Packing failed.");
    const auto host = FindHostName(names.archiveName);
    if (!host || !IsRegularEntry(*host)) return false;
    struct stat st {};
    if (!existed && ::stat(host->c_str(), &st) == 0) ::chmod(host->c_str(), st.st_mode & 07777 & (configMode | ~0666u));
    return run.Succeeded() && ArchiveHolds(*names.archiver, *host, names.appFileName, config);
}

Outcome MakeAndPack(Services& ui, const SaveNames& names) {
    const auto configHost = FindHostName(kConfigName);
    struct stat st {};
    const auto config = configHost ? ReadWholeFile(*configHost) : std::nullopt;
    if (!config || ::stat(configHost->c_str(), &st) != 0) return Outcome::NotMade;
    const mode_t configMode = st.st_mode & 0777;

    if (!MakeApplicationFile(ui, names, *config)) return Outcome::NotMade;
    if (!names.archiver) return Outcome::Copied;
    if (PackApplicationFile(ui, names, *config, configMode)) return Outcome::Packed;
    // A failed move may have taken the application file with it.
    if (HoldsExactly(names.appFileName, *config) || MakeApplicationFile(ui, names, *config)) return Outcome::NotPacked;
    return Outcome::NotMade;
}

void DrawWritingNotice(Screen& s) {
    s.DrawBox(kWritingBox, BoxStyle::Single, {Colour::BrightGreen, Colour::Blue});
    s.FillRect({50, 6, 2, 3}, kShadowFill, kShadowColours);
    s.FillRect({28, 8, 24, 1}, kShadowFill, kShadowColours);
    s.SetColour({Colour::BrightWhite, Colour::Blue});
    s.Locate(28, 6);
    s.PrintText("Writing TANVERON.CFG");
    s.PrintRaw("\r\n");
    s.ResetColour();
}

// Printed where the notice left the cursor, in the notice's colours.
void ShowWriteError(Screen& s) {
    s.PrintText("Error writing TANVERON.CFG");
    s.PrintRaw("\r\n");
    s.ResetColour();
}

void DrawConfirmationBox(Screen& s) {
    s.DrawBox({16, 6, 48, 9}, BoxStyle::Single, kNotice);
    // The bottom shadow ends two columns short of the right one.
    s.FillRect({18, 15, 46, 1}, kShadowFill, kShadowColours);
    s.FillRect({64, 7, 2, 9}, kShadowFill, kShadowColours);
    // The top edge of the writing box is the only part the new box leaves.
    s.FillRect({16, 5, 40, 1}, "\xB0", {Colour::White, Colour::Black});
}

// A piece of a line of the box: fixed text, or a file name, which is shown
// exactly as it is.
struct Piece {
    Piece(const char* fixed) : text(fixed) {}  // NOLINT(google-explicit-constructor): pieces read as text
    Piece(std::string_view t, bool n) : text(t), isName(n) {}
    std::string_view text;
    bool isName = false;
};

Piece Name(std::string_view name) { return {name, true}; }

void PrintLine(Screen& s, int row, std::initializer_list<Piece> pieces) {
    s.Locate(kTextColumn, row);
    for (const Piece& piece : pieces) {
        if (piece.isName)
            PrintAsTyped(s, piece.text);
        else
            s.PrintText(piece.text);
    }
    s.PrintRaw("\r\n");
    s.ResetColour();
}

void PrintNotice(Screen& s, Outcome outcome, const std::string& id, const SaveNames& names) {
    switch (outcome) {
        case Outcome::Packed:
            PrintLine(s, 7, {"Your application information has been saved."});
            PrintLine(s, 8, {"A file named ", Name(names.archiveName), " was created and"});
            PrintLine(s, 9, {"contains ", Name(id), ".APP.  Please forward"});
            PrintLine(s, 10, {"this file per instructions contained in the"});
            PrintLine(s, 11, {"Official Tanveron Information Packet."});
            return;
        case Outcome::Copied:
            PrintLine(s, 7, {"Your application information has been saved."});
            PrintLine(s, 8, {"A file named ", Name(id), ".APP was created"});
            PrintLine(s, 9, {"which contains contains your application. "});
            PrintLine(s, 10, {"Please this file per instructions contained"});
            PrintLine(s, 11, {"in the Official Tanveron Information Packet."});
            return;
        case Outcome::NotPacked:
            PrintLine(s, 7, {"Your application information has been saved."});
            PrintLine(s, 8, {"A file named ", Name(names.appFileName), " was created, but it"});
            PrintLine(s, 9, {"could not be packed into ", Name(names.archiveName), ". Please"});
            PrintLine(s, 10, {"forward ", Name(names.appFileName), " per instructions in the"});
            PrintLine(s, 11, {"Official Tanveron Information Packet."});
            return;
        case Outcome::NotMade:
            PrintLine(s, 7, {"Your answers have been saved in TANVERON.CFG,"});
            PrintLine(s, 8, {"but the application file ", Name(names.appFileName), " could"});
            PrintLine(s, 9, {"not be made, so there is no file to forward."});
            PrintLine(s, 10, {"Please check the disk and this folder, then"});
            PrintLine(s, 11, {"save again."});
            return;
    }
}

void PrintUnusableIdNotice(Screen& s) {
    PrintLine(s, 7, {"Your answers have been saved in TANVERON.CFG,"});
    PrintLine(s, 8, {"but no application file was made: the .QWK"});
    PrintLine(s, 9, {"packet ID must be 1 to 8 letters, digits or"});
    PrintLine(s, 10, {"DOS punctuation. Please change it in the"});
    PrintLine(s, 11, {"System Information form and save again."});
}

// Shows the box with one of the notices and waits for a keystroke.
template <typename PrintText>
void Confirm(Services& ui, PrintText printNotice) {
    Screen& s = ui.screen;
    DrawConfirmationBox(s);
    s.SetColour(kNotice);
    printNotice(s);
    PrintLine(s, 13, {"        Press any key to continue."});
    s.PrintRaw("\n");
    ui.keyboard.PauseForKey();
}

// Writes TANVERON.CFG under its notice; false (with the error shown) when it
// could not be written.
bool WriteConfigWithNotice(Services& ui, const AppRecord& record) {
    DrawWritingNotice(ui.screen);
    if (!WriteConfig(record)) {
        ShowWriteError(ui.screen);
        return false;
    }
    ui.screen.Delay(5);
    return true;
}

void SaveAndConfirm(Services& ui, const AppRecord& record) {
    if (!WriteConfigWithNotice(ui, record)) {
        // Keep the error in view until the operator has seen it.
        ui.keyboard.PauseForKey();
        return;
    }
    const std::string& id = record.qwkId;
    if (!IsDosBaseName(id)) {
        Confirm(ui, PrintUnusableIdNotice);
        return;
    }

    SaveNames names;
    names.appFileName = id + ".APP";
    ChooseArchiver(ui, id, names);
    names.copyCommand = std::string("COPY ") + kConfigName + " " + id + ".APP >NUL";
    const Outcome outcome = MakeAndPack(ui, names);
    Confirm(ui, [&](Screen& s) { PrintNotice(s, outcome, id, names); });
}

}  // namespace

void SaveApplication(Services& ui, const AppRecord& record) {
    const InterruptsEnd duringTheSave(ui.keyboard);  // Ctrl+C now ends the program
    {
        const ScreenSnapshot beforeSave(ui.screen);
        SaveAndConfirm(ui, record);
        // A short wait, in which a key ends it early.
        ui.keyboard.WaitForKey(10);
    }
    ui.screen.SetColour({Colour::White, Colour::Black});
}

}  // namespace tv
