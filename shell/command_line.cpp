// tanveron's command line, read by the C library's getopt_long from one table
// of options: the help and version texts, and the short usage for anything else.
#include "shell/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/install_layout.h"
#include "platform/os/locale.h"

namespace tv {

namespace {

#if !defined(TANVERON_VERSION) || !defined(TANVERON_BUG_ADDRESS) || !defined(TANVERON_HOME_PAGE)
#error "TANVERON_VERSION, TANVERON_BUG_ADDRESS and TANVERON_HOME_PAGE must be defined by the build"
#endif

constexpr const char* kProgram = "tanveron";

// The help, in three parts around the configured bin folder and the installed
// packet folder.
constexpr const char* kHelpText =
    "Usage: tanveron [-C DIR] [--line]\n"
    "  or:  tanveron --print [--json | --csv] FILE...\n"
    "  or:  tanveron --check [--json] FILE...\n"
    "  or:  tanveron [-C DIR] --save FILE [--dry-run]\n"
    "Fill in and save an application to join the Tanveron BBS network.\n"
    "\n"
    "  -C, --directory=DIR  work in DIR instead of the current folder\n"
    "      --line     ask one line at a time (numbered menus, one question a\n"
    "                 line, no cursor movement or colour); the input and output\n"
    "                 may be a pipe or a file, so a script can give the answers\n"
    "      --print    print the applications in the files named (.APP or .CFG\n"
    "                 files, or .ZIP and .ARJ archives holding them) and exit\n"
    "      --json     with --print, print them as a JSON array; with --check,\n"
    "                 the report as a JSON object\n"
    "      --csv      with --print, print them as CSV, a row each (the last\n"
    "                 field names the answers never answered)\n"
    "      --check    check the applications in the files named for what the\n"
    "                 coordinator would send back (questions not answered, a\n"
    "                 packet ID the save refuses, one ID in several\n"
    "                 applications, an archive named other than its ID or\n"
    "                 holding several) and exit\n"
    "      --save=FILE  save the application in FILE over the folder's answers,\n"
    "                 without the screens, and exit: FILE (read from where\n"
    "                 tanveron starts, before -C) is JSON as --print --json\n"
    "                 prints it, or an .APP or .CFG file; - reads standard\n"
    "                 input. What the closing box would say goes to standard\n"
    "                 output, every problem to standard error\n"
    "      --dry-run  with --save, check the answers and say what would be\n"
    "                 written, writing nothing\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version, copyright and licence and exit\n"
    "\n"
    "Run it in the folder where your answers are to be kept. The network's\n"
    "documents are read from that folder, or, when they are not there, from the\n"
    "installed packet folder (or TANVERON_PACKET when set). That folder and the\n"
    "helper programs (pkzip, tanveron-print) are found from the folder the\n"
    "program is in; where the system cannot tell it (no /proc), from the folder\n"
    "the build was configured to install it in, ";
constexpr const char* kHelpTextAfterConfigured =
    ".\n"
    "Installed packet folder: ";
constexpr const char* kHelpTextAfterPacket =
    "\n"
    "Files, all in the working folder:\n"
    "  HISTORY.TVR, NETRULES.TVR, HUB&NODE.TVR, CONFLIST.TVR  read by the pager\n"
    "  TANVERON.CFG   the saved answers, read at start and rewritten on a save\n"
    "  QWKID.APP      the application file, a copy of TANVERON.CFG named after\n"
    "                 the BBS's QWK packet id\n"
    "  QWKID.ZIP, QWKID.ARJ  the application file packed by pkzip or arj\n"
    "\n"
    "Environment:\n"
    "  TERM           the terminal type, for its colours and keys\n"
    "  TANVERON_PACKET  the folder of the network's documents, when they are\n"
    "                 not in the working folder\n"
    "  NO_COLOR       when set and not empty, show the screen without colour\n"
    "  TANVERON_PALETTE  terminal: on a terminal of 256 colours, the terminal's\n"
    "                 own 16 colours instead of the DOS screen's (VGA) palette\n"
    "  COLORTERM      truecolor or 24bit: that palette in direct colour\n"
    "  LC_ALL, LC_CTYPE, LANG  the first one set names the character set\n"
    "                 (UTF-8, CP437, or plain ASCII for any other)\n"
    "  ESCDELAY       milliseconds to wait after Esc for the rest of a key\n"
    "                 (default 25)\n"
    "  PATH           searched for pkzip, then arj, when saving; the pkzip that\n"
    "                 comes with tanveron is used when PATH has neither;\n"
    "                 --print and --check look for arj the same way\n"
    "\n"
    "Keys: arrows, Tab, Home, End and the highlighted letters move and choose;\n"
    "Enter chooses; Esc goes back. The mouse chooses menu items.\n"
    "\n"
    "Line mode: chosen by --line, and by itself on a terminal that cannot\n"
    "place the cursor (TERM=dumb, or no cursor addressing in terminfo). A menu\n"
    "takes a number, the letter in brackets, Enter for the item shown after\n"
    "\"Enter for\", or q (or Esc) to go back; an answer takes a line, an empty one\n"
    "keeps the value and - clears it; at -More- C, S or N. Ctrl+C asks the exit\n"
    "question; the end of the input before the end counts as a hang-up.\n"
    "\n"
    "Screen: 80 x 25, centred on a larger terminal; on a terminal of 24 rows\n"
    "80 x 24, without the status line (the pager shows 21 lines a page). A\n"
    "smaller terminal shows a notice until it is made at least 80 x 24.\n"
    "\n"
    "Exit status:\n"
    "  0  normal end, after --help or --version, after --save has made\n"
    "     the file to forward, and after --check found every application\n"
    "     good; in the line mode, an end at the exit question whose last save\n"
    "     made the file to forward\n"
    "  1  no terminal (standard input or output is not one), the terminal hung\n"
    "     up or the input ended before the end (the answers are kept in\n"
    "     TANVERON.SAV), another tanveron runs in the folder, or the help or\n"
    "     version text could not be written; with --save, the answers refused\n"
    "     (nothing is written then) or the file to forward not made; with\n"
    "     --print or --check, a file not read; with --check, an application\n"
    "     that would be sent back\n"
    "  2  an unknown option or an argument on the command line\n"
    "  3  line mode: an end at the exit question without a save that made the\n"
    "     file to forward\n"
    "  8  out of memory\n"
    "  128+N  ended by signal N (the terminal is restored first)\n"
    "\n"
    "Manual: man tanveron\n"
    "Report bugs to: " TANVERON_BUG_ADDRESS
    "\n"
    "tanveron home page: <" TANVERON_HOME_PAGE ">\n";

constexpr const char* kVersionText = "tanveron " TANVERON_VERSION
                                     "\n"
                                     "Copyright (C) 2026 the tanveron authors\n"
                                     "License: MIT <https://opensource.org/licenses/MIT>\n"
                                     "This is free software: you are free to change and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n";

int UsageError(std::FILE* err, const std::string& problem) {
    std::fprintf(err,
                 "%s: %s\n"
                 "Usage: %s [-C DIR] [--line] | --print [--json | --csv] FILE...\n"
                 "       | --check [--json] FILE...\n"
                 "       | [-C DIR] --save FILE [--dry-run] | --help | --version\n"
                 "Try '%s --help' for more information.\n",
                 kProgram, PrintableName(problem).c_str(), kProgram, kProgram);
    return kExitUsage;
}

// Writes the text whole; a full disk or a closed pipe is reported and ends the
// program with status 1, as a GNU program does.
int Print(std::FILE* out, std::FILE* err, const std::string& text) {
    std::fputs(text.c_str(), out);
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    const int error = errno;
    std::fprintf(err, "%s: write error: %s\n", kProgram, std::strerror(error));
    return kExitWriteError;
}

std::string HelpText() {
    const ProgramPlace place = RunningProgramPlace();
    std::string folder = PrintableName(InstalledPacketFolder(place.folder));
    if (place.configured) folder += "\n  (from the configured folder: this system cannot tell the program's)";
    return kHelpText + PrintableName(ConfiguredProgramFolder()) + kHelpTextAfterConfigured + folder +
           kHelpTextAfterPacket;
}

// The text an option asks to be shown before the program ends; the first one
// asked for wins.
enum class Shown { Nothing, Help, Version };

// What the options have asked for so far.
struct Asked {
    CommandLine line;
    Shown shown = Shown::Nothing;
};

// What an option does, given its argument (empty for an option without one):
// an empty text, or the problem for a usage error.
using ApplyOption = std::string (*)(Asked& asked, std::string_view argument);

struct OptionRule {
    const char* name;    // the long name, after "--"
    char letter;         // the short name, after "-"; 0 for none
    bool takesArgument;  // a required argument: "--name=ARG", "--name ARG", "-xARG", "-x ARG"
    ApplyOption apply;
};

void Show(Asked& asked, Shown text) {
    if (asked.shown == Shown::Nothing) asked.shown = text;
}

std::string TakeDirectory(Asked& asked, std::string_view folder) {
    if (folder.empty()) return "the folder of -C must not be empty";
    asked.line.directory = std::string(folder);
    return {};
}

std::string TakeSave(Asked& asked, std::string_view file) {
    if (asked.line.save) return "--save takes one file";
    if (file.empty()) return "the file of --save must not be empty";
    asked.line.save = std::string(file);
    return {};
}

// Every option, one entry each.
// clang-format off
constexpr OptionRule kOptions[] = {
    {"directory", 'C', true, [](Asked& a, std::string_view folder) { return TakeDirectory(a, folder); }},
    {"print", 0, false, [](Asked& a, std::string_view) { a.line.print = true; return std::string(); }},
    {"json", 0, false, [](Asked& a, std::string_view) { a.line.json = true; return std::string(); }},
    {"csv", 0, false, [](Asked& a, std::string_view) { a.line.csv = true; return std::string(); }},
    {"check", 0, false, [](Asked& a, std::string_view) { a.line.check = true; return std::string(); }},
    {"save", 0, true, [](Asked& a, std::string_view file) { return TakeSave(a, file); }},
    {"dry-run", 0, false, [](Asked& a, std::string_view) { a.line.dryRun = true; return std::string(); }},
    {"line", 0, false, [](Asked& a, std::string_view) { a.line.lineMode = true; return std::string(); }},
    {"help", 'h', false, [](Asked& a, std::string_view) { Show(a, Shown::Help); return std::string(); }},
    {"version", 'V', false, [](Asked& a, std::string_view) { Show(a, Shown::Version); return std::string(); }},
};
// clang-format on

// getopt_long's code for an option: its letter, or a number past every
// character for one with a long name only.
constexpr int kLongOnlyBase = 0x100;
int CodeOf(std::size_t index) {
    return kOptions[index].letter != 0 ? kOptions[index].letter : kLongOnlyBase + static_cast<int>(index);
}

const OptionRule* RuleOf(int code) {
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        if (CodeOf(i) == code) return &kOptions[i];
    return nullptr;
}

// "-": the other arguments come back in order as code 1 (files stay where
// they are, whatever POSIXLY_CORRECT says); ":": a missing argument comes
// back as ':', and getopt_long writes no message of its own.
std::string ShortOptions() {
    std::string letters = "-:";
    for (const OptionRule& rule : kOptions) {
        if (rule.letter == 0) continue;
        letters += rule.letter;
        if (rule.takesArgument) letters += ':';
    }
    return letters;
}

std::vector<option> LongOptions() {
    std::vector<option> options;
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        options.push_back(
            {kOptions[i].name, kOptions[i].takesArgument ? required_argument : no_argument, nullptr, CodeOf(i)});
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// The usage error for what getopt_long refused: code ':' (a missing argument,
// in the argument it ended) or '?' (an argument given to an option that takes
// none, which only a long name can be given; an unknown long name; an unknown
// letter).
std::string Refused(int code, int optionCode, std::string_view lastArgument) {
    const OptionRule* rule = RuleOf(optionCode);
    if (code == ':') {
        if (lastArgument.starts_with("--")) return "option '--" + std::string(rule->name) + "' requires an argument";
        return "option requires an argument -- '" + std::string(1, rule->letter) + "'";
    }
    if (rule) return "option '--" + std::string(rule->name) + "' doesn't allow an argument";
    if (optionCode == 0) return "unrecognized option '" + std::string(lastArgument) + "'";
    return "invalid option -- '" + std::string(1, static_cast<char>(optionCode)) + "'";
}

// --save reads its one file and does nothing else; --dry-run goes with it.
std::string CheckSave(const Asked& asked, const std::vector<std::string>& files) {
    if (asked.line.dryRun && !asked.line.save) return "--dry-run goes with --save";
    if (!asked.line.save) return {};
    if (asked.line.print) return "--save and --print cannot be combined";
    if (asked.line.lineMode) return "--save and --line cannot be combined";
    if (!files.empty()) return "unexpected argument '" + files.front() + "'";
    return {};
}

// --json and --csv print without --check; --check goes with --json alone.
std::string CheckReading(Asked& asked) {
    CommandLine& line = asked.line;
    if (line.json && line.csv) return "--json and --csv cannot be combined";
    if (!line.check) {
        line.print = line.print || line.json || line.csv;
        return {};
    }
    if (line.print) return "--check and --print cannot be combined";
    if (line.csv) return "--csv goes with --print, not --check";
    if (line.save) return "--save and --check cannot be combined";
    if (line.lineMode) return "--check and --line cannot be combined";
    return {};
}

// --print reads its files and runs no screens: --line does not go with it.
std::string CheckPrint(const Asked& asked) {
    if (asked.line.print && asked.line.lineMode) return "--print and --line cannot be combined";
    return {};
}

// Files go with --print and --check only, and each needs at least one.
std::string CheckFiles(Asked& asked, std::vector<std::string>& files) {
    if (std::string problem = CheckReading(asked); !problem.empty()) return problem;
    if (std::string problem = CheckSave(asked, files); !problem.empty()) return problem;
    if (std::string problem = CheckPrint(asked); !problem.empty()) return problem;
    const bool reads = asked.line.print || asked.line.check;
    if (asked.shown != Shown::Nothing && !reads && files.empty()) return {};
    if (reads) {
        if (files.empty() && asked.shown == Shown::Nothing)
            return std::string(asked.line.check ? "--check" : "--print") + " needs at least one file";
        asked.line.files = std::move(files);
        return {};
    }
    if (!files.empty()) return "unexpected argument '" + files.front() + "'";
    return {};
}

// What the arguments ask for; the problem of the first usage error, if any.
std::string ReadOptions(const std::vector<std::string_view>& args, Asked& asked) {
    std::vector<std::string> words = {kProgram};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const std::string shortOptions = ShortOptions();
    const std::vector<option> longOptions = LongOptions();

    std::vector<std::string> files;
    opterr = 0;
    optind = 0;  // 0: getopt_long starts afresh, whatever an earlier call left
    for (;;) {
        const int code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            files.emplace_back(optarg);
            continue;
        }
        if (code == '?' || code == ':') return Refused(code, optopt, argv[optind - 1]);
        const OptionRule& rule = *RuleOf(code);
        std::string problem = rule.apply(asked, rule.takesArgument ? std::string_view(optarg) : std::string_view());
        if (!problem.empty()) return problem;
    }
    // Whatever follows "--".
    for (int i = optind; i < argc; ++i) files.emplace_back(argv[i]);
    return CheckFiles(asked, files);
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err) {
    Asked asked;
    if (std::string problem = ReadOptions(args, asked); !problem.empty()) {
        asked.line.exitNow = UsageError(err, problem);
        return std::move(asked.line);
    }
    if (asked.shown == Shown::Help) asked.line.exitNow = Print(out, err, HelpText());
    if (asked.shown == Shown::Version) asked.line.exitNow = Print(out, err, kVersionText);
    return std::move(asked.line);
}

CommandLine ReadCommandLine(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return ReadCommandLine(args, stdout, stderr);
}

}  // namespace tv
