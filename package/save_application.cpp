// Saving the application: write TANVERON.CFG, copy it to the application file
// named after the QWK packet id, pack that with PKZIP or ARJ when one is on the
// PATH, and tell the operator which file to forward. A packet id that is not a
// plain file name of this folder is never put into a command line.
#include "package/save_application.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "dos/command.h"
#include "record/app.h"
#include "record/app_record.h"

namespace tv {

namespace {

constexpr int kTextColumn = 18;

// The working values of one save.
struct SaveNames {
    std::string AppFileName;
    std::string ArchiveName;
    std::string ArchiveCommand;
    std::string CopyCommand;
    bool ArchiverFound = false;
};

// The id makes a file name in the current folder and a word of a command line,
// so it may hold nothing that a path, the command runner or the text expansion
// would read as something else, nor look like an archiver's option. The
// archivers also expand wildcards themselves ("ARJ m *.ARJ *.APP" moves every
// .APP file of the folder into the archive and deletes it) and read a word
// starting with "@" (PKZIP) or "!" (ARJ) as a list of the files to pack.
bool IsPlainFileName(std::string_view id) {
    if (id.empty() || id == "." || id == "..") return false;
    if (std::string_view("-@!").find(id.front()) != std::string_view::npos) return false;
    for (char ch : id) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
        if (std::string_view(" /\\:><|%~*?").find(ch) != std::string_view::npos) return false;
    }
    return true;
}

void ChooseArchiver(App& app, SaveNames& names) {
    const std::string& id = app.record.QwkId;
    if (FindOnPath(app.screen, app.env, "PKZIP.EXE")) {
        names.ArchiverFound = true;
        names.ArchiveName = id + ".ZIP";
        names.ArchiveCommand = "PKZIP -mex " + names.ArchiveName + " " + names.AppFileName + " >NUL";
    } else if (FindOnPath(app.screen, app.env, "ARJ.EXE")) {
        names.ArchiverFound = true;
        names.ArchiveName = id + ".ARJ";
        names.ArchiveCommand = "ARJ m " + names.ArchiveName + " " + names.AppFileName + " >NUL";
    }
}

void RunAndRedetect(App& app, const std::string& commandLine) {
    RunCommand(app.screen, app.env, commandLine, 0);
    app.screen.DetectDisplay();
}

void DrawConfirmationBox(Screen& s) {
    s.DrawBox(1, 14, 4, 9, 48, 16, 6);
    s.FillRect(8, 0, "\xB0", 1, 46, 18, 15);
    s.FillRect(8, 0, "\xB0", 9, 2, 64, 7);
    // The top edge of the writing box is the only part the new box leaves.
    s.FillRect(7, 0, "\xB0", 1, 40, 16, 5);
}

void PrintLine(Screen& s, int row, std::initializer_list<std::string_view> pieces) {
    s.Locate(kTextColumn, row);
    for (std::string_view piece : pieces) s.PrintText(piece);
    s.PrintRaw("\r\n");
    s.ResetColour();
}

void PrintArchivedNotice(Screen& s, const App& app, const SaveNames& names) {
    PrintLine(s, 7, {"Your application information has been saved."});
    PrintLine(s, 8, {"A file named ", names.ArchiveName, " was created and"});
    PrintLine(s, 9, {"contains ", app.record.QwkId, ".APP.  Please forward"});
    PrintLine(s, 10, {"this file per instructions contained in the"});
    PrintLine(s, 11, {"Official Tanveron Information Packet."});
}

void PrintCopiedNotice(Screen& s, const App& app) {
    PrintLine(s, 7, {"Your application information has been saved."});
    PrintLine(s, 8, {"A file named ", app.record.QwkId, ".APP was created"});
    PrintLine(s, 9, {"which contains contains your application. "});
    PrintLine(s, 10, {"Please this file per instructions contained"});
    PrintLine(s, 11, {"in the Official Tanveron Information Packet."});
}

void PrintUnusableIdNotice(Screen& s) {
    PrintLine(s, 7, {"Your answers have been saved in TANVERON.CFG,"});
    PrintLine(s, 8, {"but no application file was made: your BBS's"});
    PrintLine(s, 9, {".QWK packet ID cannot be used as a file name."});
    PrintLine(s, 10, {"Please change it in the System Information"});
    PrintLine(s, 11, {"form and save again."});
}

// Shows the box with one of the notices and waits for a keystroke.
template <typename PrintNotice>
void Confirm(App& app, PrintNotice printNotice) {
    Screen& s = app.screen;
    DrawConfirmationBox(s);
    s.SetColour(14, 4);
    printNotice(s);
    PrintLine(s, 13, {"        Press any key to continue."});
    s.PrintRaw("\n");
    app.keyboard.PauseForKey();
}

// The short wait, then the screen as it was at the call.
void Finish(App& app) {
    app.keyboard.WaitForKey(10);
    app.screen.RestoreScreen(app.SavedScreen);
    app.screen.SetColour(7, 0);
}

}  // namespace

void SaveApplication(App& app) {
    if (!WriteConfig(app)) {
        // Keep the error in view until the operator has seen it.
        app.keyboard.PauseForKey();
        Finish(app);
        return;
    }
    if (!IsPlainFileName(app.record.QwkId)) {
        Confirm(app, PrintUnusableIdNotice);
        Finish(app);
        return;
    }

    SaveNames names;
    names.AppFileName = app.record.QwkId + ".APP";
    ChooseArchiver(app, names);
    names.CopyCommand = "COPY " + app.ConfigName + " " + app.record.QwkId + ".APP >NUL";
    RunAndRedetect(app, names.CopyCommand);
    if (names.ArchiverFound) RunAndRedetect(app, names.ArchiveCommand);

    if (names.ArchiverFound) {
        Confirm(app, [&](Screen& s) { PrintArchivedNotice(s, app, names); });
    } else {
        Confirm(app, [&](Screen& s) { PrintCopiedNotice(s, app); });
    }
    Finish(app);
}

}  // namespace tv
