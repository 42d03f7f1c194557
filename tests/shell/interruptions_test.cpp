// Ctrl+C and requests to end: Ctrl+C anywhere leads to the exit question (the
// answer being typed not kept); a hang-up or a termination request keeps the
// changed answers in TANVERON.SAV, which the next start offers back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "record/config_file.h"
#include "shell/startup.h"
#include "tests/support/child_process.h"
#include "tests/support/keys.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::Keys;

const char* const kQuestion = "Save information to TANVERON.CFG? ";
const char* const kRestoreQuestion = "Restore answers from an interrupted run? ";

struct Outcome {
    bool returned = false;  // RunProgram returned (else it waits for a key, or ended by a request)
    int endSignal = 0;      // the request it ended by
};

Outcome RunWith(test::TestApp& t, const Keys& keys) {
    for (std::uint16_t k : keys.codes) t.input.Key(k);
    Outcome run;
    run.returned = t.RunScreen([&] { run.endSignal = RunFullScreenProgram(t.ui).endSignal; }) && run.endSignal == 0;
    return run;
}

std::string ShownText(const test::TestApp& t) { return t.Dump(); }

AppRecord Saved(const char* name = kConfigName) {
    AppRecord record;
    LoadDefaults(record);
    ReadConfig(record, name);
    return record;
}

TEST(Interruptions, CtrlCFromAnyScreenBringsUpTheExitQuestion) {
    struct Case {
        const char* where;
        Keys before;  // the keys that lead to the screen
    } cases[] = {
        {"the main menu", {}},
        {"the form menu", {"g"}},
        {"an input line", {"g", "o", "s", "Half a na"}},
        {"the pager's More prompt", {"h"}},
        {"a pick list", {"g", "y", "m"}},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        std::string history;
        for (int i = 0; i < 40; ++i) history += "line\r\n";
        folder.Write("HISTORY.TVR", history);
        test::TestApp t;
        for (std::uint16_t k : c.before.codes) t.input.Key(k);
        t.input.Interrupt();
        const Outcome run = RunWith(t, {});
        EXPECT_FALSE(run.returned) << c.where;
        EXPECT_NE(ShownText(t).find(kQuestion), std::string::npos) << c.where << ":\n" << ShownText(t);
        EXPECT_EQ(ShownText(t).find("==>"), std::string::npos) << c.where << ": the screens under it are gone";
    }
}

TEST(Interruptions, AfterCtrlCYesSavesWithoutTheAnswerBeingTypedAndNoSavesNothing) {
    for (bool yes : {true, false}) {
        test::ScratchFolder folder;
        test::TestApp t;
        // A name answered, then Ctrl+C in the middle of the city.
        for (std::uint16_t k : Keys{"g", "o", "s", "Jo Sysop", keys::kEnter, "c", "Akr"}.codes) t.input.Key(k);
        t.input.Interrupt();
        t.input.Key(yes ? 'y' : 'n');
        t.input.Key('x');  // dismisses the box after the save
        const Outcome run = RunWith(t, {});
        EXPECT_TRUE(run.returned) << yes;
        if (yes) {
            const AppRecord saved = Saved();
            EXPECT_EQ(saved.sysopName, "Jo Sysop");
            EXPECT_EQ(saved.city, std::string(15, '\xB1')) << "the answer being typed is not kept";
        } else {
            EXPECT_FALSE(std::filesystem::exists("TANVERON.CFG"));
        }
    }
}

TEST(Interruptions, CtrlCAtTheExitQuestionEndsTheProgram) {
    test::ScratchFolder folder;
    test::TestApp t;
    t.input.Key(keys::kEscape);
    t.input.Interrupt();
    const Outcome run = RunWith(t, {});
    EXPECT_EQ(run.endSignal, SIGINT);
    EXPECT_FALSE(std::filesystem::exists("TANVERON.SAV")) << "an interrupt keeps nothing";
}

TEST(Interruptions, HangUpOrTerminationKeepsChangedAnswersOnly) {
    struct Case {
        const char* name;
        int signal;
        bool edit;
        bool kept;
    } cases[] = {
        {"hang-up after an edit", SIGHUP, true, true},
        {"termination after an edit", SIGTERM, true, true},
        {"hang-up with nothing changed", SIGHUP, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        AppRecord old;
        LoadDefaults(old);
        old.sysopName = "Old Name";
        ASSERT_TRUE(WriteConfig(old));
        const std::string oldFile = folder.Read("TANVERON.CFG");
        test::TestApp t;
        if (c.edit) {
            for (std::uint16_t k : Keys{"g", "o", "c", "Akron", keys::kEnter}.codes) t.input.Key(k);
        }
        t.input.End(c.signal);
        const Outcome run = RunWith(t, {});
        EXPECT_EQ(run.endSignal, c.signal);
        EXPECT_EQ(folder.Read("TANVERON.CFG"), oldFile) << "TANVERON.CFG is never touched";
        EXPECT_EQ(std::filesystem::exists("TANVERON.SAV"), c.kept);
        if (c.kept) {
            const AppRecord kept = Saved(kInterruptedName);
            EXPECT_EQ(kept.city, "Akron");
            EXPECT_EQ(kept.sysopName, "Old Name");
        }
    }
}

TEST(Interruptions, NextStartOffersTheKeptAnswersAndRemovesThemEitherWay) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Y" : "N");
        test::ScratchFolder folder;
        AppRecord saved, kept;
        LoadDefaults(saved);
        LoadDefaults(kept);
        saved.city = "Paris";
        kept.city = "Akron";
        ASSERT_TRUE(WriteConfig(saved));
        ASSERT_TRUE(WriteConfig(kept, kInterruptedName));
        test::TestApp t;
        EXPECT_FALSE(RunWith(t, {}).returned);
        EXPECT_NE(ShownText(t).find(kRestoreQuestion), std::string::npos) << ShownText(t);
        EXPECT_TRUE(t.Matches("restore_question"));

        test::TestApp answered;
        // The answer, then the operator's form to see the city, then out.
        const Outcome run = RunWith(answered, {yes ? "y" : "n", "g", "o"});
        EXPECT_FALSE(run.returned);
        EXPECT_NE(ShownText(answered).find(yes ? "Akron" : "Paris"), std::string::npos) << ShownText(answered);
        EXPECT_EQ(ShownText(answered).find(kRestoreQuestion), std::string::npos) << "the question's box is gone";
        EXPECT_FALSE(std::filesystem::exists("TANVERON.SAV"));
        EXPECT_EQ(Saved().city, "Paris") << "only the next save writes them to TANVERON.CFG";
    }
}

// Only a regular TANVERON.SAV of the folder with the shape of the file the
// program writes is offered; anything else of that name is neither offered
// nor removed.
TEST(Interruptions, OnlyTheProgramsOwnKeptAnswersAreOffered) {
    struct Case {
        const char* name;
        void (*make)(const test::ScratchFolder&);
    } cases[] = {
        {"a FIFO", [](const test::ScratchFolder&) { ::mkfifo("TANVERON.SAV", 0600); }},
        {"random bytes",
         [](const test::ScratchFolder& f) {
             f.Write("TANVERON.SAV", std::string("\x1A\x00\xFF\r\r\n\n", 7) + std::string(3000, '\xB1'));
         }},
        {"a short file", [](const test::ScratchFolder& f) { f.Write("TANVERON.SAV", "*\r\n*\r\n"); }},
        {"a link to an application elsewhere",
         [](const test::ScratchFolder&) {
             AppRecord outside;
             LoadDefaults(outside);
             outside.city = "Outside";
             WriteConfig(outside, "elsewhere.cfg");
             std::filesystem::create_symlink("elsewhere.cfg", "TANVERON.SAV");
         }},
        {"a folder", [](const test::ScratchFolder&) { std::filesystem::create_directory("TANVERON.SAV"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        c.make(folder);
        test::TestApp t;
        EXPECT_FALSE(RunWith(t, {"g", "o"}).returned);  // at the operator's form, not hung
        EXPECT_EQ(ShownText(t).find(kRestoreQuestion), std::string::npos) << ShownText(t);
        EXPECT_EQ(ShownText(t).find("Outside"), std::string::npos) << "nothing of it is taken";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("TANVERON.SAV"))) << "left as it is";
    }
}

// A regular TANVERON.SAV beside a tanveron.sav that links to a file elsewhere:
// the regular one is offered and removed, and the next hang-up puts a regular
// file in the link's place, never writing where it points.
TEST(Interruptions, AKeptAnswersLinkIsReplacedNeverWrittenThrough) {
    test::ScratchFolder folder;
    AppRecord kept;
    LoadDefaults(kept);
    kept.city = "Akron";
    ASSERT_TRUE(WriteConfig(kept, "TANVERON.SAV"));
    folder.Write("outside.txt", "not the program's");
    std::filesystem::create_symlink("outside.txt", "tanveron.sav");

    test::TestApp t;
    for (std::uint16_t k : Keys{"y", "g", "o", "s", "Jo Sysop", keys::kEnter}.codes) t.input.Key(k);
    t.input.End(SIGHUP);
    EXPECT_EQ(RunWith(t, {}).endSignal, SIGHUP);
    EXPECT_EQ(folder.Read("outside.txt"), "not the program's");
    EXPECT_EQ(test::FolderEntries(folder.Path()), (std::set<std::string>{"outside.txt", "tanveron.sav"}));
    EXPECT_FALSE(std::filesystem::is_symlink("tanveron.sav"));
    const AppRecord again = Saved("tanveron.sav");
    EXPECT_EQ(again.city, "Akron");
    EXPECT_EQ(again.sysopName, "Jo Sysop");
}

}  // namespace
}  // namespace tv
